/*
 * Holds the fixed table of places and answers lookups in it by zip, city and state, radar site or
 * nearness to a point. The lookups scan the table from the front and hand out pointers or
 * references into it, so callers share the one copy and own nothing. The second half turns a
 * place's standard offset and daylight rule into its clock offset, and its observation minute into
 * the time of the latest observation. Times are plain second counts, and the host's own time zone
 * plays no part.
 */
#include "server/Places.h"

#include <QDate>
#include <QDateTime>
#include <cmath>

namespace standin {

// The table is built on the first call and never changes afterwards, so pointers to its entries
// stay valid until the program ends.
const std::vector<Place> &Places()
{
    // zip, city, state, county, area code, GMT offset, latitude, longitude, NWS office, radar
    // site, its latitude and longitude, state name, daylight time, station, observation minute
    static const std::vector<Place> places = {
        {"10001", "New York", "NY", "New York", "212", -5, 40.7506, -73.9972, "OKX", "KOKX", 40.8655, -72.8638, "New York", true, "Central Park", 51},
        {"60601", "Chicago", "IL", "Cook", "312", -6, 41.8858, -87.6181, "LOT", "KLOT", 41.6045, -88.0847, "Illinois", true, "Midway Airport", 53},
        {"85004", "Phoenix", "AZ", "Maricopa", "602", -7, 33.4515, -112.0685, "PSR", "KIWA", 33.2891, -111.6700, "Arizona", false, "Sky Harbor Airport", 51},
        {"99501", "Anchorage", "AK", "Anchorage", "907", -9, 61.2167, -149.8767, "AFC", "PAHG", 60.7259, -151.3515, "Alaska", true, "Merrill Field", 53},
        {"96813", "Honolulu", "HI", "Honolulu", "808", -10, 21.3172, -157.8519, "HFO", "PHMO", 21.1328, -157.1803, "Hawaii", false, "Honolulu Airport", 53},
        {"94102", "San Francisco", "CA", "San Francisco", "415", -8, 37.7793, -122.4193, "MTR", "KMUX", 37.1552, -121.8984, "California", true, "Downtown San Francisco", 56},
        {"77002", "Houston", "TX", "Harris", "713", -6, 29.7569, -95.3652, "HGX", "KHGX", 29.4719, -95.0792, "Texas", true, "Hobby Airport", 53},
        {"80202", "Denver", "CO", "Denver", "303", -7, 39.7525, -104.9995, "BOU", "KFTG", 39.7866, -104.5458, "Colorado", true, "Denver Airport", 53},
        {"98101", "Seattle", "WA", "King", "206", -8, 47.6114, -122.3305, "SEW", "KATX", 48.1946, -122.4957, "Washington", true, "Boeing Field", 53},
        {"33130", "Miami", "FL", "Miami-Dade", "305", -5, 25.7673, -80.2052, "MFL", "KAMX", 25.6111, -80.4127, "Florida", true, "Miami Airport", 53},
        {"30303", "Atlanta", "GA", "Fulton", "404", -5, 33.7525, -84.3888, "FFC", "KFFC", 33.3635, -84.5658, "Georgia", true, "Hartsfield Airport", 52},
        {"73102", "Oklahoma City", "OK", "Oklahoma", "405", -6, 35.4709, -97.5190, "OUN", "KTLX", 35.3331, -97.2778, "Oklahoma", true, "Will Rogers Airport", 52},
        {"02108", "Boston", "MA", "Suffolk", "617", -5, 42.3577, -71.0648, "BOX", "KBOX", 41.9558, -71.1369, "Massachusetts", true, "Logan Airport", 54},
        {"55401", "Minneapolis", "MN", "Hennepin", "612", -6, 44.9836, -93.2692, "MPX", "KMPX", 44.8488, -93.5654, "Minnesota", true, "Minneapolis Airport", 53},
        {"84101", "Salt Lake City", "UT", "Salt Lake", "801", -7, 40.7566, -111.9002, "SLC", "KMTX", 41.2628, -112.4480, "Utah", true, "Salt Lake City Airport", 54},
        {"85701", "Tucson", "AZ", "Pima", "520", -7, 32.2166, -110.9700, "TWC", "KEMX", 31.8937, -110.6304, "Arizona", false, "Tucson Airport", 53},
        {"70112", "New Orleans", "LA", "Orleans", "504", -6, 29.9570, -90.0765, "LIX", "KLIX", 30.3367, -89.8256, "Louisiana", true, "Lakefront Airport", 53},
        {"20001", "Washington", "DC", "District of Columbia", "202", -5, 38.9109, -77.0163, "LWX", "KLWX", 38.9753, -77.4778, "District of Columbia", true, "Reagan National Airport", 52},
        {"64106", "Kansas City", "MO", "Jackson", "816", -6, 39.1050, -94.5660, "EAX", "KEAX", 38.8102, -94.2645, "Missouri", true, "Downtown Airport", 53},
    };
    return places;
}

// Compares the zip as text, so the leading zero of "02108" counts. Returns null when no entry
// matches, as do the two lookups below.
const Place *PlaceByZip(const QString &zip)
{
    for (const Place &p : Places())
        if (p.zip == zip)
            return &p;
    return nullptr;
}

const Place *PlaceByCityState(const QString &city, const QString &state)
{
    // simplified() also reduces inner runs of blanks to one, so "  new   york " finds "New York".
    const QString c = city.simplified();
    const QString s = state.trimmed();
    for (const Place &p : Places())
        if (p.city.compare(c, Qt::CaseInsensitive) == 0 && p.state.compare(s, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

const Place *PlaceByRadarSite(const QString &site)
{
    for (const Place &p : Places())
        if (p.radarSite.compare(site, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

// Great-circle distance by the haversine formula on a sphere of 6371 km radius; the arguments are
// in degrees.
double DistanceKm(double lat1, double lon1, double lat2, double lon2)
{
    constexpr double radians = M_PI / 180.0;
    const double a = std::pow(std::sin((lat2 - lat1) * radians / 2), 2)
        + std::cos(lat1 * radians) * std::cos(lat2 * radians) * std::pow(std::sin((lon2 - lon1) * radians / 2), 2);
    // Rounding can lift the root just above 1 for opposite points of the globe, where asin would
    // give NaN; min prevents that.
    return 6371.0 * 2 * std::asin(std::min(1.0, std::sqrt(a)));
}

const Place &NearestPlace(double latitude, double longitude, double *km)
{
    // Starting from the first entry means there is a valid reference to return even if no
    // comparison below succeeds. The starting distance exceeds any on Earth, and on a tie the
    // earlier entry stays.
    const Place *best = &Places().front();
    double bestKm = 1e12;
    for (const Place &p : Places()) {
        const double d = DistanceKm(latitude, longitude, p.latitude, p.longitude);
        if (d < bestKm) {
            bestKm = d;
            best = &p;
        }
    }
    if (km)
        *km = bestKm;
    return *best;
}

namespace {
// Day of the month of the n-th Sunday (n from 1) of a month.
int NthSunday(int year, int month, int n)
{
    const QDate first(year, month, 1);
    // Days from the 1st to the first Sunday, 0 if the 1st is itself one. For March 2024 the 1st is
    // a Friday (5), so this is 2, the first Sunday is the 3rd and the second the 10th.
    const int toSunday = (7 - first.dayOfWeek()) % 7; // dayOfWeek: Monday 1 ... Sunday 7
    return 1 + toSunday + 7 * (n - 1);
}
} // namespace

bool UsDaylightTime(Seconds standardLocal)
{
    // UTC serves here only as a calendar without clock changes: the local standard time is read as
    // if it were UTC, and both limits are built the same way so that they compare directly.
    const QDateTime t = QDateTime::fromSecsSinceEpoch(standardLocal, Qt::UTC);
    const int year = t.date().year();
    const QDateTime start(QDate(year, 3, NthSunday(year, 3, 2)), QTime(2, 0), Qt::UTC);
    const QDateTime end(QDate(year, 11, NthSunday(year, 11, 1)), QTime(1, 0), Qt::UTC);
    // The start belongs to daylight time, the end no longer does.
    return t >= start && t < end;
}

Seconds LocalOffset(const Place &place, Seconds utc)
{
    const Seconds standard = place.gmtOffset * Hour;
    // The moment is shifted to standard time first, because the limits in UsDaylightTime are given
    // in it. New York thus gets -5 hours in winter and -4 in summer, while Phoenix, with dst
    // false, stays at -7.
    if (place.dst && UsDaylightTime(utc + standard))
        return standard + Hour;
    return standard;
}

Seconds LatestObservation(const Place &place, Seconds now)
{
    // This hour's observation may still lie ahead, in which case the previous hour's is the
    // latest. For minute 53, a time of 14:20 gives 13:53, and 14:53 exactly gives 14:53. Working
    // in UTC is enough because the offsets in the table are whole hours.
    const Seconds stamp = FloorTo(now, Hour) + place.observationMinute * Minute;
    return stamp <= now ? stamp : stamp - Hour;
}

} // namespace standin
