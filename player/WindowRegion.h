#pragma once
// The main window's outline: a rectangle with rounded corners, built row by row the way a
// rounded-rectangle region covers whole pixels.

#include <QRegion>
#include <cstdint>

// Pixels of a rounded rectangle from (left, top) to (right, bottom), right and bottom
// excluded, whose corners are quarters of an ellipse ellipseW x ellipseH.
QRegion RoundRectRegion(int left, int top, int right, int bottom, int ellipseW, int ellipseH);

// The screen's twips per pixel (15 at 96 dots per inch).
double ScreenTwipsPerPixel();

// The window's rounded region: a rectangle from (OffsetX, OffsetY - 2) of Width x Height
// (each length scaled by ScaleX or ScaleY and by the screen's resolution, rounded half to
// even), with corner ellipses 110 x 96 scaled the same way. Start-up makes it with 800, 590,
// 1, 1, 0, 0: the rectangle (0, -2)-(800, 590), which flattens the top corners a little and
// leaves the right 24 pixels of the 824-pixel client area outside.
QRegion MakeWindowRegion(int Width, int Height, float ScaleX, float ScaleY, std::int16_t OffsetX,
                         std::int16_t OffsetY, double twipsPerPixelX = ScreenTwipsPerPixel(),
                         double twipsPerPixelY = ScreenTwipsPerPixel());
