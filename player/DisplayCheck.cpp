#include "player/DisplayCheck.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

double DesktopDotsPerInch()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 96.0;
    return screen->logicalDotsPerInchX() * screen->devicePixelRatio();
}

bool IsSmallFonts()
{
    // Products of binary fractions (1.25 x 96) are exact; round off anything finer.
    return std::lround(DesktopDotsPerInch()) == 96;
}
