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

// The face of the letters the Tahoma-metric font lacks (ō and the ʻokina of Hawaiian names
// among them), from fonts-dejavu-core, rather than whatever face the desktop would pick.
const QString FallbackFamily = QStringLiteral("DejaVu Sans");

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
    if (g_loaded)
        QFont::insertSubstitution(QStringLiteral("Tahoma"), FallbackFamily);
    else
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
