// skyvane-artwork: draws every picture and the alert sound that the install folder holds, into
// the given data folder (icons/, backgrounds/, wav/), and lists what it wrote.
//
//   skyvane-artwork <data folder>

#include "BandArt.h"
#include "ButtonArt.h"
#include "Output.h"
#include "SkyArt.h"
#include "TrayArt.h"

#include <QGuiApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    // Fonts need a GUI application, but nothing here opens a window.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: skyvane-artwork <data folder>\n");
        return 2;
    }
    Output out(QString::fromLocal8Bit(argv[1]));
    DrawButtons(out);
    DrawSkyIcons(out);
    DrawTrayIcons(out);
    DrawBands(out);
    out.Wav(QStringLiteral("wav/warning.wav"));

    for (const QString &line : out.written())
        std::printf("%s\n", qPrintable(line));
    for (const QString &failed : out.failures())
        std::fprintf(stderr, "skyvane-artwork: could not write %s\n", qPrintable(failed));
    return out.ok() ? 0 : 1;
}
