#pragma once
// The rules of the map and radar view's zoom, apart from the window: the button tables of the
// view buttons, the zoom steps, and the scroll position that puts the current location in
// the middle of the view after each step. The view's scroll position is the point of the
// unzoomed picture, in its pixels, shown at the view's top-left corner.

#include "core/PlayerState.h"
#include "player/ButtonSetting.h"

#include <QList>
#include <QString>

// The view buttons below the map, in the order their setters are called.
enum class ViewButton { Local, National, ZoomIn, ZoomOut, AreaZoom, Reset };

struct ViewButtonSetting
{
    ViewButton Button;
    ButtonSetting Setting;

    bool operator==(const ViewButtonSetting &) const = default;
};
using ViewButtonSettings = QList<ViewButtonSetting>;

// What each view button sets. Buttons a handler leaves alone are not listed.
ViewButtonSettings LocalViewButtons();      // the local sector map: zoom stays usable
ViewButtonSettings NationalViewButtons();   // the national map: no zooming
ViewButtonSettings AreaZoomButtons();       // rectangle zoom: only Reset leads back
ViewButtonSettings ZoomInButtons();
ViewButtonSettings ZoomOutButtons();        // before the step
ViewButtonSettings LowerZoomLimitButtons(); // after a Zoom Out that reached no zoom
ViewButtonSettings ResetButtons();

// Zoom factors: 1.0 shows the picture at its own size and is the lowest; zooming in has no
// upper limit.
inline constexpr double NoZoom = 1.0;
inline constexpr double ZoomInStep = 1.1;
inline constexpr double ZoomOutStep = 0.9;
double ZoomedIn(double zoom);
double ZoomedOut(double zoom);
// A zoom factor at or below this limit is brought back to NoZoom.
bool AtLowerZoomLimit(double zoom);

// The mouse modes of the image view the zoom buttons switch between.
inline constexpr int NormalMouseMode = 0;
inline constexpr int RectangleZoomMouseMode = 3;

// What the view shows: the picture's pixel size, the view's size in pixels and the zoom.
struct ViewGeometry
{
    int ImageWidth = 0;
    int ImageHeight = 0;
    int ViewWidth = 0;
    int ViewHeight = 0;
    double Zoom = NoZoom;
};

struct ScrollPosition
{
    int ScrollX = 0;
    int ScrollY = 0;

    bool operator==(const ScrollPosition &) const = default;
};

// Radar frames have the radar site at their centre pixel, 100 pixels per degree of longitude
// and 140 per degree of latitude, rows growing southwards. The location comes to the view's
// centre, with the view's corner a further 12 picture pixels right and 2 up.
ScrollPosition NexradCentre(const ViewGeometry &view, double longitude, double latitude,
                            double nexradLongitude, double nexradLatitude);

// Projected maps span the map bounds of `player`; the location's map point X, Y comes to the
// view's centre.
ScrollPosition MapCentre(const ViewGeometry &view, double X, double Y, const PlayerState &player);

// Both recentrings are run-time errors (RuntimeError) when the view holds no picture, when
// the zoom is not above 0, when the map bounds have no width or height, or when the result
// is no whole number the view can take; the view then keeps its scroll position.

// The category whose pictures are radar frames; every other one shows projected maps.
inline const QString NexradCategory = QStringLiteral("NEXRAD Radar");

// The legend button toggles on its press: a LegendFlag of 0 (the legend shown) becomes "1"
// and hides the legend, any other value becomes "0" and shows it.
struct LegendToggle
{
    QString LegendFlag;
    bool LegendVisible = false;
};
LegendToggle ToggledLegend(const QString &legendFlag);
