/*
 * Supplies the button tables, zoom steps and scroll positions of the map and radar view as plain
 * results that the caller applies. Nothing here keeps state between calls. Both recentrings first
 * check the view, then work out the location's pixel in the unzoomed picture and step back by half
 * of the picture area visible at the current zoom. Their results pass through one rounding helper
 * that rejects values an int cannot hold.
 */
#include "player/MapZoom.h"

#include "core/Numbers.h"
#include "core/RuntimeError.h"

#include <climits>
#include <cmath>

namespace {

// A button whose visibility stays as it is.
ButtonSetting Keep(const QString &enabled, const QString &picture)
{
    // The empty second field stands for unchanged visibility. The caller passes the complete
    // picture name, including the "d" of a disabled one, unlike Hidden below.
    return {enabled, QString(), picture + QStringLiteral(".gif")};
}

ButtonSetting Hidden(const QString &base)
{
    return {QStringLiteral("False"), QStringLiteral("False"), base + QStringLiteral("d.gif")};
}

const QString On = QStringLiteral("True");
const QString Off = QStringLiteral("False");

// Half the view's size, the cx and cy of both recentrings.
double HalfView(int image, int view)
{
    // Works out to view / 2: an image of 800 and a view of 600 give 400 - 100 = 300. Dividing by
    // 2.0 keeps the half pixel of odd sizes.
    return image / 2.0 - (image - view) / 2.0;
}

void CheckView(const ViewGeometry &view)
{
    if (view.ImageWidth <= 0 || view.ImageHeight <= 0)
        throw RuntimeError(QStringLiteral("the view holds no picture"));
    // Written as a negated comparison so that NaN is rejected along with zero and negative
    // factors.
    if (!(view.Zoom > 0.0) || !std::isfinite(view.Zoom))
        throw RuntimeError(QStringLiteral("division by zero: zoom %1").arg(view.Zoom));
}

// The nearest whole number, halves to even, as a scroll value.
int ScrollValue(double value)
{
    const double rounded = RoundHalfEven(value);
    // Must come before the cast, because converting a double outside the int range is undefined
    // behaviour in C++.
    if (!std::isfinite(rounded) || rounded < INT_MIN || rounded > INT_MAX)
        throw RuntimeError(QStringLiteral("scroll position out of range"));
    return int(rounded);
}

} // namespace

ViewButtonSettings LocalViewButtons()
{
    // Reset is not listed, so it keeps the state it had; the national table below does set it.
    return {{ViewButton::Local, Hidden(QStringLiteral("local"))},
            {ViewButton::National, ButtonOn(QStringLiteral("national"))},
            {ViewButton::ZoomIn, Keep(On, QStringLiteral("zoomin"))},
            {ViewButton::ZoomOut, Keep(Off, QStringLiteral("zoomoutd"))},
            {ViewButton::AreaZoom, Keep(On, QStringLiteral("zmarea"))}};
}

ViewButtonSettings NationalViewButtons()
{
    return {{ViewButton::Local, ButtonOn(QStringLiteral("local"))},
            {ViewButton::National, Hidden(QStringLiteral("national"))},
            {ViewButton::ZoomIn, ButtonOff(QStringLiteral("zoomin"))},
            {ViewButton::ZoomOut, ButtonOff(QStringLiteral("zoomout"))},
            {ViewButton::AreaZoom, ButtonOff(QStringLiteral("zmarea"))},
            {ViewButton::Reset, ButtonOff(QStringLiteral("reset"))}};
}

ViewButtonSettings AreaZoomButtons()
{
    return {{ViewButton::ZoomIn, ButtonOff(QStringLiteral("zoomin"))},
            {ViewButton::ZoomOut, ButtonOff(QStringLiteral("zoomout"))},
            {ViewButton::AreaZoom, ButtonOff(QStringLiteral("zmarea"))},
            {ViewButton::Reset, ButtonOn(QStringLiteral("reset"))}};
}

ViewButtonSettings ZoomInButtons()
{
    // ZoomIn is left out because zooming in has no upper limit that would disable it.
    return {{ViewButton::ZoomOut, ButtonOn(QStringLiteral("zoomout"))},
            {ViewButton::AreaZoom, ButtonOn(QStringLiteral("zmarea"))},
            {ViewButton::Reset, ButtonOn(QStringLiteral("reset"))}};
}

ViewButtonSettings ZoomOutButtons()
{
    return {{ViewButton::AreaZoom, ButtonOn(QStringLiteral("zmarea"))}};
}

ViewButtonSettings LowerZoomLimitButtons()
{
    return {{ViewButton::ZoomOut, ButtonOff(QStringLiteral("zoomout"))},
            {ViewButton::Reset, ButtonOff(QStringLiteral("reset"))}};
}

ViewButtonSettings ResetButtons()
{
    return {{ViewButton::ZoomIn, ButtonOn(QStringLiteral("zoomin"))},
            {ViewButton::ZoomOut, ButtonOff(QStringLiteral("zoomout"))},
            {ViewButton::AreaZoom, ButtonOn(QStringLiteral("zmarea"))},
            {ViewButton::Reset, ButtonOff(QStringLiteral("reset"))}};
}

double ZoomedIn(double zoom)
{
    return zoom * ZoomInStep;
}

double ZoomedOut(double zoom)
{
    // The steps are not exact inverses: 1.0 zoomed in and out again gives about 0.99, which
    // AtLowerZoomLimit catches so that the view can return to NoZoom.
    return zoom * ZoomOutStep;
}

bool AtLowerZoomLimit(double zoom)
{
    return zoom <= NoZoom;
}

ScrollPosition NexradCentre(const ViewGeometry &view, double longitude, double latitude,
                            double nexradLongitude, double nexradLatitude)
{
    CheckView(view);
    const double cx = HalfView(view.ImageWidth, view.ViewWidth);
    const double cy = HalfView(view.ImageHeight, view.ViewHeight);
    const double z = view.Zoom;
    // Radar site minus location, in degrees.
    const double dLon = nexradLongitude - longitude;
    const double dLat = nexradLatitude - latitude;
    // Example for ScrollX: image width 800, view width 600, zoom 2 and dLon 0.5 give 12 + (300 -
    // 150) + (100 - 50) = 212. The location is at pixel 350, half of the visible 300 pixels to its
    // left is 200, and the fixed shift adds 12. dLat is added because a radar north of the
    // location puts the location further down the picture.
    return {ScrollValue(12 + (cx - cx / z) + ((view.ImageWidth - view.ViewWidth) / 2.0 - 100 * dLon)),
            ScrollValue(-2 + (cy - cy / z) + (140 * dLat + (view.ImageHeight - view.ViewHeight) / 2.0))};
}

ScrollPosition MapCentre(const ViewGeometry &view, double X, double Y, const PlayerState &player)
{
    // Has to run first, since the picture's width and height are divisors below.
    CheckView(view);
    const double cx = HalfView(view.ImageWidth, view.ViewWidth);
    const double cy = HalfView(view.ImageHeight, view.ViewHeight);
    const double z = view.Zoom;
    const double midX = (player.MapXMin + player.MapXMax) / 2;
    const double midY = (player.MapYMin + player.MapYMax) / 2;
    // Map metres per picture pixel.
    const double sx = (player.MapXMax - player.MapXMin) / view.ImageWidth;
    const double sy = (player.MapYMax - player.MapYMin) / view.ImageHeight;
    if (sx == 0 || sy == 0)
        throw RuntimeError(QStringLiteral("division by zero: map bounds without width or height"));
    // Example for ScrollX: bounds 0 to 800000 on an 800 pixel picture make sx 1000. With X 500000,
    // view width 600 and zoom 1 the result is 0 + (100 + 100) = 200, which puts pixel 500 in the
    // middle of the view. The Y term has the opposite sign because map Y grows northwards and
    // picture rows grow downwards.
    return {ScrollValue((cx - cx / z) + ((view.ImageWidth - view.ViewWidth) / 2.0 - (midX - X) / sx)),
            ScrollValue((cy - cy / z) + ((midY - Y) / sy + (view.ImageHeight - view.ViewHeight) / 2.0))};
}

LegendToggle ToggledLegend(const QString &legendFlag)
{
    if (NumericValue(legendFlag) == 0)
        return {QStringLiteral("1"), false};
    return {QStringLiteral("0"), true};
}
