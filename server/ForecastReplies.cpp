/*
 * Answers forecast requests with XML filled from the weather model. Replies for zips pass through
 * KnownPlaces and write one location element per place found, while the point reply takes free
 * coordinates and borrows its clock from the nearest place. Weather is looked up by UTC seconds;
 * local time serves the stamps and the choice of calendar day. CurrentRun(now) anchors the hourly
 * and extended periods, so these move on when a new run begins. Elements opened with start are
 * closed with end before finish returns the bytes.
 */
#include "server/ForecastReplies.h"

#include "server/Catalogue.h"
#include "server/Places.h"
#include "server/WeatherModel.h"
#include "server/XmlReply.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace standin {

namespace {

// The result can be shorter than the request or empty, and a zip given twice yields two entries.
// The pointers are borrowed from the place table, not owned by the caller.
std::vector<const Place *> KnownPlaces(const QStringList &zips)
{
    std::vector<const Place *> places;
    for (const QString &zip : zips)
        if (const Place *p = PlaceByZip(zip))
            places.push_back(p);
    return places;
}

QString Whole(double v) { return Decimal(v, 0); }
QString Icon(const Weather &w) { return QString::fromLatin1(SkyTableRow(w.sky).IconFile); }
QString Sky(const Weather &w) { return QString::fromLatin1(SkyTableRow(w.sky).Text); }

// The observation written with the tags of current conditions.
void WriteObservation(XmlReply &r, const Place &place, Seconds observed, bool withNormals)
{
    const Weather w = WeatherAt(place.latitude, place.longitude, observed);
    r.text(QStringLiteral("Lt"), WireDate(LocalTime(place, observed)));
    r.text(QStringLiteral("Desc"), Sky(w));
    r.text(QStringLiteral("Ic"), Icon(w));
    r.text(QStringLiteral("Tf"), Whole(w.temperature));
    r.text(QStringLiteral("At"), Whole(w.apparent));
    r.text(QStringLiteral("Df"), Whole(w.dewPoint));
    r.text(QStringLiteral("Rh"), Whole(w.humidity));
    r.text(QStringLiteral("Wd"), QString::number(w.windDirection));
    r.text(QStringLiteral("Ws"), QString::number(w.windSpeed));
    r.text(QStringLiteral("Vi"), Decimal(w.visibility, 2));
    if (withNormals) {
        // The day has to be cut in local time and then turned back to UTC. With an offset of -5
        // hours, 02:00 UTC on the 10th is 21:00 on the 9th, so the normals are taken at noon of
        // the 9th, which is 17:00 UTC.
        const Seconds local = LocalTime(place, observed);
        // Normals of the local calendar day, taken at its noon.
        const Seconds noonUtc = FloorTo(local, Day) + 12 * Hour - LocalOffset(place, observed);
        r.text(QStringLiteral("Avg_H"), Whole(NormalHigh(place.latitude, place.longitude, noonUtc)));
        r.text(QStringLiteral("Avg_L"), Whole(NormalLow(place.latitude, place.longitude, noonUtc)));
    }
    r.text(QStringLiteral("Slp"), Fixed(w.pressure, 2));
}

// One hour's weather with the tags of the hourly forecast.
void WriteHour(XmlReply &r, Seconds utc, Seconds local, const Weather &w)
{
    r.text(QStringLiteral("Ut"), WireDate(utc));
    r.text(QStringLiteral("Lt"), WireDate(local));
    r.text(QStringLiteral("Desc"), Sky(w));
    r.text(QStringLiteral("Ic"), Icon(w));
    r.text(QStringLiteral("Tf"), Whole(w.temperature));
    r.text(QStringLiteral("Df"), Whole(w.dewPoint));
    r.text(QStringLiteral("Rh"), Whole(w.humidity));
    r.text(QStringLiteral("At"), Whole(w.apparent));
    r.text(QStringLiteral("Wd"), QString::number(w.windDirection));
    r.text(QStringLiteral("Ws"), QString::number(w.windSpeed));
    r.text(QStringLiteral("Rn"), Fixed(w.rain, 2));
    r.text(QStringLiteral("Sn"), Fixed(w.snow, 2));
}

// Running totals of one 12-hour period. The start values lie outside real weather so that the
// first hour replaces them; windSpeed starts at -1 so that even a calm hour with speed 0 sets the
// direction.
struct PeriodSummary
{
    double high = -1e9;
    double low = 1e9;
    double rain = 0;
    double snow = 0;
    int sky = 1;
    int windDirection = 360;
    int windSpeed = -1;
};

// Rows of the sky table ranked by how much weather they mean, for a period's headline sky.
int Weight(int row)
{
    // Rows above 20 are the night forms of rows 1 to 20 and weigh the same: row 31 becomes 11 and
    // weighs 30, the highest value here. The clamp keeps an unexpected row inside the table.
    const int day = row > 20 ? row - 20 : row;
    static const int weights[21] = {0, 1, 2, 3, 4, 5, 6, 7, 20, 21, 22, 30, 25, 26, 24, 27, 28, 29, 19, 18, 23};
    return weights[std::clamp(day, 0, 20)];
}

// Takes twelve hourly samples, the end included and the start left out, so neighbouring periods
// share no hour. A period ending at 00 UTC covers the samples from 13 UTC to 00 UTC.
PeriodSummary Summarise(const Place &place, Seconds periodEnd, bool night)
{
    PeriodSummary s;
    int bestWeight = -1;
    for (Seconds t = periodEnd - 11 * Hour; t <= periodEnd; t += Hour) {
        const Weather w = WeatherAt(place.latitude, place.longitude, t);
        s.high = std::max(s.high, w.temperature);
        s.low = std::min(s.low, w.temperature);
        s.rain += w.rain;
        s.snow += w.snow;
        const int day = w.sky > 20 ? w.sky - 20 : w.sky;
        // The strict comparison keeps the earliest hour when two weigh the same. Night rows are
        // reduced to day rows first, so hours on both sides of sunset compete on equal terms.
        if (Weight(day) > bestWeight) {
            bestWeight = Weight(day);
            s.sky = day;
        }
        // Direction and speed are taken together from the windiest hour; averaging directions
        // would fail around north, where 350 and 10 degrees average to 180.
        if (w.windSpeed > s.windSpeed) {
            s.windSpeed = w.windSpeed;
            s.windDirection = w.windDirection;
        }
    }
    // The night form depends on the period, not on the hour that won, and is applied once after
    // the loop, when sky holds a day row.
    if (night)
        s.sky += 20;
    return s;
}

} // namespace

Seconds FirstForecastHour(Seconds run) { return run + Hour; }

Seconds FirstExtendedEnd(Seconds run)
{
    // The planners use slots 6 to 65 when the first hour is 07 or 19 UTC, else 0 to 59; the
    // extended periods continue twelve hours after the last of them.
    const Seconds first = FirstForecastHour(run);
    // Run 00 starts at 01 UTC, and 59 + 12 hours later is 00 UTC three days after the run's date.
    // Run 06 starts at 07 UTC, and 65 + 12 hours later is 12 UTC on that same third day. The end
    // thus falls on 00 or 12 UTC, which the day and night test in ExtendedReply relies on.
    const int hour = int((first % Day) / Hour);
    const int stop = (hour == 7 || hour == 19) ? 65 : 59;
    return first + stop * Hour + 12 * Hour;
}

// The stamps come from the same CurrentRun and LatestObservation calls as the full replies, so for
// the same `now` they match the data those replies carry. Without a known zip the two run stamps
// are still sent.
QByteArray MetaReply(const QStringList &zips, Seconds now)
{
    XmlReply r(QStringLiteral("meta"));
    r.text(QStringLiteral("Model_TS_UTC"), WireDate(CurrentRun(now)));
    r.text(QStringLiteral("Model_TS_UTC_Trip"), WireDate(RouteRun(now)));
    for (const Place *p : KnownPlaces(zips)) {
        r.start(QStringLiteral("location"));
        r.text(QStringLiteral("pc"), p->zip);
        r.text(QStringLiteral("Obs_TS_UTC"), WireDate(LatestObservation(*p, now)));
        r.end();
    }
    return r.finish();
}

QByteArray CurrentReply(const QStringList &zips, Seconds now)
{
    XmlReply r(QStringLiteral("current"));
    for (const Place *p : KnownPlaces(zips)) {
        r.start(QStringLiteral("location"));
        r.text(QStringLiteral("pc"), p->zip);
        r.text(QStringLiteral("Obs_TS_UTC"), WireDate(LatestObservation(*p, now)));
        // The reporting station comes first, the place itself second.
        r.start(QStringLiteral("station"));
        r.text(QStringLiteral("City"), p->station);
        r.text(QStringLiteral("State"), p->state);
        r.end();
        r.text(QStringLiteral("City"), p->city);
        r.text(QStringLiteral("State"), p->state);
        // Uses the same observation time as Obs_TS_UTC above, so the UTC stamp and the local one
        // in the observation name the same moment.
        WriteObservation(r, *p, LatestObservation(*p, now), true);
        r.end();
    }
    return r.finish();
}

QByteArray HistoricalReply(const QStringList &zips, Seconds now)
{
    XmlReply r(QStringLiteral("historical"));
    for (const Place *p : KnownPlaces(zips)) {
        r.start(QStringLiteral("location"));
        r.text(QStringLiteral("pc"), p->zip);
        const Seconds latest = LatestObservation(*p, now);
        // The latest observation itself is entry 0, so the last one lies HistoricalHours - 1 = 47
        // hours before it.
        for (int i = 0; i < HistoricalHours; ++i) { // newest first
            r.start(QStringLiteral("observation"));
            WriteObservation(r, *p, latest - i * Hour, false);
            r.end();
        }
        r.end();
    }
    return r.finish();
}

// The 67 periods are counted from the run, not from `now`, so the first ones may already be past.
// For the 06 UTC run they go from 07 UTC to 01 UTC three days later.
QByteArray HourlyReply(const QStringList &zips, Seconds now, std::optional<Seconds> start, std::optional<Seconds> end)
{
    const Seconds first = FirstForecastHour(CurrentRun(now));
    XmlReply r(QStringLiteral("forecast"));
    for (const Place *p : KnownPlaces(zips)) {
        r.start(QStringLiteral("location"));
        r.text(QStringLiteral("pc"), p->zip);
        for (int k = 0; k < HourlyPeriods; ++k) {
            const Seconds t = first + k * Hour;
            // Both bounds are inclusive, and a skipped hour costs no model lookup. If the bounds
            // leave nothing, the location is still written with its zip alone.
            if ((start && t < *start) || (end && t > *end))
                continue;
            const Weather w = WeatherAt(p->latitude, p->longitude, t);
            r.start(QStringLiteral("period"));
            WriteHour(r, t, LocalTime(*p, t), w);
            r.end();
        }
        r.end();
    }
    return r.finish();
}

QByteArray ExtendedReply(const QStringList &zips, Seconds now)
{
    const Seconds firstEnd = FirstExtendedEnd(CurrentRun(now));
    XmlReply r(QStringLiteral("forecast"));
    for (const Place *p : KnownPlaces(zips)) {
        r.start(QStringLiteral("location"));
        r.text(QStringLiteral("pc"), p->zip);
        for (int j = 0; j < ExtendedPeriods; ++j) {
            // Steps of 12 hours make day and night periods alternate; the last of the 25 ends 12
            // days after the first.
            const Seconds periodEnd = firstEnd + j * 12 * Hour;
            // Periods ending at 00 UTC are the American day, those ending at 12 UTC the night.
            const bool night = (periodEnd % Day) != 0;
            const PeriodSummary s = Summarise(*p, periodEnd, night);
            r.start(QStringLiteral("period"));
            r.text(QStringLiteral("Ut"), WireDate(periodEnd));
            r.text(QStringLiteral("Desc"), QString::fromLatin1(SkyTableRow(s.sky).Text));
            r.text(QStringLiteral("Ic"), QString::fromLatin1(SkyTableRow(s.sky).IconFile));
            r.text(QStringLiteral("Th"), Whole(s.high));
            r.text(QStringLiteral("Tl"), Whole(s.low));
            r.text(QStringLiteral("Rn"), Fixed(s.rain, 2));
            r.text(QStringLiteral("Sn"), Fixed(s.snow, 2));
            r.text(QStringLiteral("Wd"), QString::number(s.windDirection));
            r.text(QStringLiteral("Ws"), QString::number(s.windSpeed));
            r.end();
        }
        r.end();
    }
    return r.finish();
}

QByteArray PointReply(double latitude, double longitude, std::optional<Seconds> localHour, Seconds now)
{
    double km = 0;
    const Place &near = NearestPlace(latitude, longitude, &km);
    Seconds utc;
    // The offset depends on the UTC moment, which is not known yet, so the place's fixed gmtOffset
    // gives a first guess and LocalOffset at that guess gives the final one. For 14:00 with
    // gmtOffset -5 the guess is 19:00 UTC; if the offset there is -4 hours, the result is 18:00
    // UTC.
    if (localHour) {
        const Seconds guess = *localHour - near.gmtOffset * Hour;
        utc = *localHour - LocalOffset(near, guess);
    } else {
        utc = FloorTo(now, Hour);
    }
    QString name;
    // Up to and including 100 km the point goes by its nearest place, farther out by its
    // coordinates. The sign becomes a letter, so 35.5, -60.25 reads "35.50 N, 60.25 W".
    if (km <= 100)
        name = near.city + QStringLiteral(", ") + near.state;
    else
        name = QStringLiteral("%1 %2, %3 %4")
                   .arg(Fixed(std::fabs(latitude), 2), latitude >= 0 ? QStringLiteral("N") : QStringLiteral("S"),
                        Fixed(std::fabs(longitude), 2), longitude >= 0 ? QStringLiteral("E") : QStringLiteral("W"));
    // The weather is that of the exact point; the nearest place lends only its clock and perhaps
    // its name.
    const Weather w = WeatherAt(latitude, longitude, utc);
    XmlReply r(QStringLiteral("forecast"));
    r.start(QStringLiteral("point"));
    r.text(QStringLiteral("city_state"), name);
    WriteHour(r, utc, LocalTime(near, utc), w);
    r.end();
    return r.finish();
}

} // namespace standin
