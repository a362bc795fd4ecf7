// Skyvane: desktop weather for up to five US locations.

#include "core/WeatherState.h"
#include "data/Resources.h"
#include "player/AppFolder.h"
#include "player/MainForm.h"
#include "player/WindowRegion.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    // Without a display Qt would abort; say so plainly instead.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        std::fprintf(stderr, "skyvane: no display found (DISPLAY is not set); "
                             "start it from a desktop session.\n");
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("skyvane"));
    // Closing the main window only hides it; the program ends by its own Exit.
    QApplication::setQuitOnLastWindowClosed(false);

    State().AppPath = DefaultAppPath();
    if (!PrepareAppFolder(State().AppPath)) {
        std::fprintf(stderr, "skyvane: cannot create %s\n", qPrintable(State().AppPath));
        return 1;
    }
    // The pictures and the sound, where an installer would have put them.
    LayOutResources(State().AppPath);

    MainForm &form = MainForm::Instance();
    form.ApplyWindowRegion(MakeWindowRegion(800, 590, 1, 1, 0, 0));
    form.show();
    return app.exec();
}
