#pragma once
// The forecast at a point clicked on a forecast map: the clicked pixel becomes map metres and
// then degrees, the forecast server is asked for that point's forecast of the selected hour,
// and the reply is shown as a forecast-conditions panel in the conditions banner.

#include <QDateTime>
#include <QString>

class HtmlView;

// What the click needs of the image view and the category list.
struct MapClickView
{
    double Zoom = 1.0;          // the view's zoom factor
    int ScrollX = 0;            // the picture point at the view's top-left corner
    int ScrollY = 0;
    int CategoryIndex = -1;     // the selected entry of the category list
};

// The map projection's inverse: degrees (two decimals) of a point in map metres.
using MapToLatLong = void (*)(double &Longitude, double &Latitude, double X, double Y);

// The map metres of the view point (X, Y) on the shown map: the picture point is the view point
// plus the scroll offsets, and the picture spans MapXMin to MapXMax from left to right and
// MapYMax to MapYMin from top to bottom over MapImageWidth by MapImageHeight pixels (State()
// .Player); each result is rounded to whole metres, halves to even. False for a point outside
// the picture (its right and bottom edges included in it). A picture size of 0 or that is no
// number is a run-time error (RuntimeError).
bool MapPointOfClick(const MapClickView &View, double X, double Y, double &MapX, double &MapY);

// The point query of the forecast page for the hour `LocalHour` (the location's clock reading):
// ForecastServer + "forecast.asp?lat=<latitude>&long=<longitude>&st=<hour>&et=<hour>&t=xml",
// the hour written "M/D/YYYY h:00:00 AM" with every value percent-encoded ("7%2F15%2F2025+
// 3%3A00%3A00+PM").
QString MapPointQuery(double Latitude, double Longitude, const QDateTime &LocalHour);

// The values of a point reply; a tag the reply lacks leaves its value empty.
struct PointForecast
{
    QString CityState;
    QString Ut;
    QString Lt;
    QString Desc;
    QString IconPath;       // AppPath's icons folder + Ic; empty unless Ic is a plain file name
    QString Tf;
    QString Df;
    QString Rh;
    QString At;
    QString Wd;             // compass text; "VAR" without a Wd element
    QString Ws;
    QString Rn;
    QString Sn;
};

// Reads a point reply into `Forecast`. False, with `Forecast` untouched, for an empty or
// malformed reply. A Wd element whose text is empty or not a number is a run-time error
// (RuntimeError): such a reply shows no panel.
bool ReadPointForecast(const QString &Reply, PointForecast &Forecast);

// The main window's map click (Display1_MouseUp) at view point (X, Y), any button: at zoom 1.0
// exactly, with category 1 selected and the point on the picture, asks the forecast server
// through the main HTTP client (HttpGetText) for the point's forecast of the hourly slot
// HourIndex of the current location and shows it in the banner: the place, the reply's Lt with
// the current location's zone abbreviation, its picture, sky, temperature, dew point,
// feels-like temperature, humidity and wind. When the request fails or the reply cannot be read
// (its wind direction included), the panel shows no place and no values, only the zone and
// "VAR" for the wind. Nothing happens, and the banner keeps its page, when a condition fails or
// the client is busy; every other run-time error ends it silently.
void MapPointForecast(const MapClickView &View, float X, float Y, MapToLatLong XYToLatLong,
                      HtmlView &WeatherConditionsBanner);
