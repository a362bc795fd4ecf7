// Skyvane: desktop weather for up to five US locations.

#include <QApplication>
#include <QWidget>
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
    QWidget window;
    window.setWindowTitle(QStringLiteral("Skyvane"));
    window.resize(800, 590);
    window.show();
    return app.exec();
}
