/*
 * Carries a map click through to the conditions banner: view point to map metres, metres to
 * degrees through the caller's projection function, then one request whose XML reply is read into
 * a PointForecast and turned into HTML. The picture size, map extents, current location and
 * selected hour come from the shared state, so HourIndex must be set before a click is handled.
 * Helpers report bad input by throwing, and MapPointForecast decides whether that leaves the
 * banner alone or blanks its values.
 */
#include "products/MapPointForecast.h"

#include "core/DateText.h"
#include "core/HttpClients.h"
#include "core/HttpFetch.h"
#include "core/IconPath.h"
#include "core/LocationTime.h"
#include "core/Numbers.h"
#include "core/RuntimeError.h"
#include "core/SkyTables.h"
#include "core/WeatherState.h"
#include "core/XmlReaders.h"
#include "platform/ReplyCaps.h"
#include "platform/widgets/HtmlView.h"
#include "products/ForecastConditions.h"

#include <QUrl>

namespace {

constexpr int ForecastMapCategory = 1;

// Text without a leading number reads as 0 and is refused along with negative sizes, so the
// divisions in MapPointOfClick get a positive divisor.
double PictureSide(const QString &text)
{
    const double pixels = NumericValue(text);
    if (pixels <= 0)
        throw RuntimeError(QStringLiteral("division by zero: map picture size \"%1\"").arg(text));
    return pixels;
}

// A query value, percent-encoded, with blanks as "+".
QString QueryValue(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value)).replace(QStringLiteral("%20"), QStringLiteral("+"));
}

// Halves go to the even digit, so 40.125 is sent as 40.12.
QString Degrees(double value)
{
    return QueryValue(NumberText(RoundHalfEven(value, 2)));
}

// "7/15/2025 3:00:00 PM": the hour of the slot, minutes and seconds zero.
QString HourText(const QDateTime &localHour)
{
    const QDate d = localHour.date();
    const int hour = localHour.time().hour();
    // Hours 0 and 12 both leave remainder 0 and are written as 12; hour 15 becomes 3.
    const int hour12 = hour % 12 == 0 ? 12 : hour % 12;
    return QStringLiteral("%1/%2/%3 %4:00:00 %5")
        .arg(d.month())
        .arg(d.day())
        .arg(d.year(), 4, 10, QLatin1Char('0'))
        .arg(hour12)
        .arg(hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

} // namespace

bool MapPointOfClick(const MapClickView &View, double X, double Y, double &MapX, double &MapY)
{
    const PlayerState &player = State().Player;
    const double width = PictureSide(player.MapImageWidth);
    const double height = PictureSide(player.MapImageHeight);
    const double px = X + View.ScrollX;
    const double py = Y + View.ScrollY;
    // Tested after scrolling is added, in picture pixels. A point outside returns before MapX and
    // MapY are written.
    if (px < 0 || py < 0 || px > width || py > height)
        return false;
    // Metres per pixel: an extent of 1,000,000 metres over 500 pixels gives 2000, so pixel 250
    // lies 500,000 metres from the left edge.
    const double sx = (player.MapXMax - player.MapXMin) / width;
    const double sy = (player.MapYMax - player.MapYMin) / height;
    MapX = RoundHalfEven(player.MapXMin + sx * px);
    // Pixel rows count downwards while map Y grows upwards, hence the subtraction from the top
    // edge.
    MapY = RoundHalfEven(player.MapYMax - sy * py);
    return true;
}

QString MapPointQuery(double Latitude, double Longitude, const QDateTime &LocalHour)
{
    // The same text serves as start and end, which limits the query to a single hour.
    const QString hour = QueryValue(HourText(LocalHour));
    return State().Hosts.ForecastServer + QStringLiteral("forecast.asp?lat=") + Degrees(Latitude)
        + QStringLiteral("&long=") + Degrees(Longitude) + QStringLiteral("&st=") + hour + QStringLiteral("&et=")
        + hour + QStringLiteral("&t=xml");
}

bool ReadPointForecast(const QString &Reply, PointForecast &Forecast)
{
    XmlDocument doc;
    if (!doc.loadXML(Reply))
        return false;
    // Values gather in a local copy, so an exception over the wind direction also leaves the
    // caller's Forecast as it was.
    PointForecast f;
    int last = -1;
    GetXmlText(doc, QStringLiteral("city_state"), f.CityState, last);
    GetXmlText(doc, QStringLiteral("Ut"), f.Ut, last);
    GetXmlText(doc, QStringLiteral("Lt"), f.Lt, last);
    GetXmlText(doc, QStringLiteral("Desc"), f.Desc, last);
    QString icon;
    GetXmlText(doc, QStringLiteral("Ic"), icon, last);
    // Only a plain file name of the icons folder becomes a picture.
    f.IconPath = ServerIconPath(icon);
    GetXmlText(doc, QStringLiteral("Tf"), f.Tf, last);
    GetXmlText(doc, QStringLiteral("Df"), f.Df, last);
    GetXmlText(doc, QStringLiteral("Rh"), f.Rh, last);
    GetXmlText(doc, QStringLiteral("At"), f.At, last);
    QString bearing;
    // The check below relies on what this call leaves in `last`, so no other tag may be read
    // between them.
    GetXmlText(doc, QStringLiteral("Wd"), bearing, last);
    // No Wd element is no bearing ("VAR"); an element without a number cannot be converted.
    if (last >= 0 && bearing.trimmed().isEmpty())
        throw RuntimeError(QStringLiteral("type mismatch: empty wind direction"));
    f.Wd = GetWindDirection(bearing);
    GetXmlText(doc, QStringLiteral("Ws"), f.Ws, last);
    GetXmlText(doc, QStringLiteral("Rn"), f.Rn, last);
    GetXmlText(doc, QStringLiteral("Sn"), f.Sn, last);
    Forecast = f;
    return true;
}

void MapPointForecast(const MapClickView &View, float X, float Y, MapToLatLong XYToLatLong,
                      HtmlView &WeatherConditionsBanner)
{
    EndsSilently([&] {
        // MapPointOfClick adds scroll offsets without scaling, so view pixels match picture pixels
        // only at zoom 1.0.
        if (View.Zoom != 1.0 || View.CategoryIndex != ForecastMapCategory)
            return;
        double mapX = 0;
        double mapY = 0;
        if (!MapPointOfClick(View, X, Y, mapX, mapY))
            return;
        double longitude = 0;
        double latitude = 0;
        // Longitude comes first here, but MapPointQuery takes latitude first; swapping either pair
        // would still compile.
        XYToLatLong(longitude, latitude, mapX, mapY);

        const WeatherState &state = State();
        // Both indexes are checked before the unchecked array accesses below, and before anything
        // is sent.
        CheckIndex(state.LocationIndex, LocationSlots, "HourlyForecastTable");
        CheckIndex(state.Player.HourIndex, HourlySlots, "HourlyForecastTable");
        const auto location = static_cast<size_t>(state.LocationIndex);
        const HourlyForecastSlot &slot = state.HourlyForecasts[location][static_cast<size_t>(state.Player.HourIndex)];
        // A slot time that does not read as a date throws here, so no request goes out and the
        // banner keeps its page.
        const QDateTime hour = DateValue(slot.Lt);

        // A click while a timer's transfer runs is dropped, not queued.
        if (HttpClients().Http->Busy() != 0)
            return;
        QString reply;
        HttpGetText(MapPointQuery(latitude, longitude, hour), reply, ReplyCaps::MapPoint);
        // A failed request or a reply that cannot be read shows the point's panel without
        // values, not the weather of the place shown before.
        PointForecast f;
        // This inner guard catches a reading error so that the blank panel can still be shown; the
        // outer one would end the whole click instead.
        const bool read = EndsSilently([&] {
            if (!ReadPointForecast(reply, f))
                throw RuntimeError(QStringLiteral("no point forecast"));
        });
        if (!read) {
            f = PointForecast();
            // A bearing of zero gives "VAR", the same text as a reply without a Wd element.
            f.Wd = GetWindDirection(0.0);
        }

        const LocationProfile &profile = state.LocationProfiles[location];
        // The zone is worked out from the stored slot's two times, not from the reply, so it is
        // there even when the reply failed.
        const QString zone = ZoneOfLocationTime(profile, slot.Lt, slot.Ut);
        WeatherConditionsBanner.SetText(ForecastConditionsHTML(f.CityState, f.Lt + QLatin1Char(' ') + zone, f.IconPath,
                                                               f.Desc, f.Tf, f.Df, f.At, f.Rh, f.Wd, f.Ws));
    });
}
