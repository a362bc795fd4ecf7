// Skyvane: desktop weather for up to five US locations.

#include "platform/ActionQueue.h"
#include "platform/SingleInstance.h"
#include "platform/widgets/PaintThreads.h"
#include "platform/widgets/ProgramFonts.h"
#include "player/MainForm.h"
#include "player/MainFormServices.h"
#include "player/StartUp.h"
#include "player/WindowHooks.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    // Without a display Qt would abort; say so plainly instead.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        std::fprintf(stderr, "skyvane: no display found (DISPLAY is not set); "
                             "start it from a desktop session.\n");
        return 2;
    }
    // The program places its windows itself (the ticker docked at a screen edge, the main
    // window where it was left); a Wayland client cannot, so a session that also offers X
    // (XWayland) is used through X unless the user chose a platform.
    if (!qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("skyvane"));
    LoadProgramFonts();
    KeepPaintThreads();
    // Closing the main window only hides it; the program lives on in the tray and the ticker.
    QApplication::setQuitOnLastWindowClosed(false);
    InstallWindowHooks();

    SingleInstance instance;
    QObject::connect(&instance, &SingleInstance::activationRequested,
                     [] { RunAction(nullptr, [] { MainForm::Instance().BringToFront(); }); });

    MainFormServices services(instance);
    ProgramServices() = &services;
    // The start-up is the program's first action: a click or a tick that comes while it waits
    // for a download runs once it has ended.
    RunAction(nullptr, [&services] { Form_Load(services); });
    // The main window is the start window: it shows once its load handler has run.
    MainForm::Instance().show();
    return app.exec();
}
