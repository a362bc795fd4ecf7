#include "platform/widgets/ProgramFonts.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QStringList>

namespace {

const QStringList TahomaFiles = {
    QStringLiteral("/usr/share/wine/fonts/tahoma.ttf"),
    QStringLiteral("/usr/share/wine/fonts/tahomabd.ttf"),
};

bool g_loaded = false;
bool g_tried = false;

} // namespace

void LoadProgramFonts()
{
    if (!g_tried) {
        g_tried = true;
        for (const QString &file : TahomaFiles)
            if (QFontDatabase::addApplicationFont(file) >= 0)
                g_loaded = true;
        if (!g_loaded)
            QFont::insertSubstitutions(QStringLiteral("Tahoma"),
                                       {QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("Liberation Sans Narrow")});
    }
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    QApplication::setFont(font);
}

bool TahomaLoaded()
{
    return g_loaded;
}
