/*
 * Centres a window by halving both sizes: a screen 1080 high and a window 600 high give Top 240.
 */
#include "core/WindowPlacement.h"

WindowPlacement CentredPlacement(double screenWidth, double screenHeight, double windowWidth,
                                 double windowHeight)
{
    WindowPlacement placement;
    // The default, true, would stand for no stored position.
    placement.Centred = false;
    placement.Top = screenHeight / 2 - windowHeight / 2;
    placement.Left = screenWidth / 2 - windowWidth / 2;
    return placement;
}
