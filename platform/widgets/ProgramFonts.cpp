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

void LoadFontsOnce()
{
    if (g_tried)
        return;
    g_tried = true;
    for (const QString &file : TahomaFiles)
        if (QFontDatabase::addApplicationFont(file) >= 0)
            g_loaded = true;
    if (!g_loaded)
        QFont::insertSubstitutions(QStringLiteral("Tahoma"),
                                   {QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("Liberation Sans Narrow")});
}

} // namespace

void LoadProgramFonts()
{
    QApplication::setFont(ProgramFont());
}

QFont ProgramFont()
{
    LoadFontsOnce();
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    return font;
}

bool TahomaLoaded()
{
    LoadFontsOnce();
    return g_loaded;
}
