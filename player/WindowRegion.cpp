/*
 * Computes the window's outline as a QRegion in whole pixels. MakeWindowRegion scales the lengths
 * to the screen and passes them to RoundRectRegion, which works out the span of each row and joins
 * equal neighbouring rows.
 */
#include "player/WindowRegion.h"

#include "core/Numbers.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>

QRegion RoundRectRegion(int left, int top, int right, int bottom, int ellipseW, int ellipseH)
{
    QRegion region;
    if (right <= left || bottom <= top)
        return region;
    // The corner ellipse is never wider or taller than the rectangle, so opposite corners cannot
    // overlap.
    const double rx = std::min(ellipseW, right - left) / 2.0;
    const double ry = std::min(ellipseH, bottom - top) / 2.0;
    // Rows with the same span are merged into one rectangle.
    int spanLeft = 0, spanRight = 0, spanTop = top;
    auto flush = [&](int rowEnd) {
        if (spanRight > spanLeft && rowEnd > spanTop)
            region += QRect(spanLeft, spanTop, spanRight - spanLeft, rowEnd - spanTop);
    };
    for (int y = top; y < bottom; ++y) {
        const double centre = y + 0.5;
        double depth = 0.0; // how far into a corner's ellipse band the row's centre lies
        if (ry > 0 && centre < top + ry)
            depth = top + ry - centre;
        else if (ry > 0 && centre > bottom - ry)
            depth = centre - (bottom - ry);
        double inset = 0.0;
        if (depth > 0.0) {
            const double t = std::min(1.0, depth / ry);
            // With rx 55 and ry 48 the top row lies 47.5 deep, so t is about 0.99 and the inset
            // about 47.08. From left 0 to right 800 the row then covers pixels 47 to 752.
            inset = rx - rx * std::sqrt(1.0 - t * t);
        }
        // A pixel belongs to the row when its centre lies within the row's span.
        const int xl = int(std::ceil(left + inset - 0.5));
        const int xr = int(std::floor(right - inset - 0.5)) + 1;
        // A changed span closes the rectangle above it; the last one is closed after the loop.
        if (y == top || xl != spanLeft || xr != spanRight) {
            flush(y);
            spanLeft = xl;
            spanRight = xr;
            spanTop = y;
        }
    }
    flush(bottom);
    return region;
}

double ScreenTwipsPerPixel()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchX() : 96.0;
    return dpi > 0 ? 1440.0 / dpi : 15.0;
}

QRegion MakeWindowRegion(int Width, int Height, float ScaleX, float ScaleY, std::int16_t OffsetX,
                         std::int16_t OffsetY, double twipsPerPixelX, double twipsPerPixelY)
{
    // Lengths are given for 15 twips per pixel: 800 at 7.5 twips per pixel becomes 1600. The
    // offsets are not scaled.
    auto across = [&](double length) {
        return int(RoundHalfEven(length * double(ScaleX) * 15.0 / twipsPerPixelX));
    };
    auto down = [&](double length) {
        return int(RoundHalfEven(length * double(ScaleY) * 15.0 / twipsPerPixelY));
    };
    return RoundRectRegion(OffsetX, OffsetY + down(-2), OffsetX + across(Width),
                           OffsetY + down(Height), across(110), down(96));
}
