/*
 * Fills the stored rise and set texts for the configured locations and answers whether the Sun is
 * up at local noon. Both jobs first get the location's clock offset for the date, then flip the
 * longitude's sign and hand over to AlmanacModule. Results go into the shared state's
 * AlmanacRecords.
 */
#include "products/Almanac.h"

#include "core/LocationTime.h"
#include "core/Numbers.h"
#include "core/RuntimeError.h"
#include "core/TimeHelpers.h"
#include "core/WeatherState.h"
#include "products/AlmanacModule.h"

#include <cmath>

double AlmanacZoneHours(const LocationProfile &profile, const QDate &date)
{
    // Midday standard time: a change to or from daylight time happens at 2:00, before sunrise.
    const double standard = NumericValue(profile[Profile::TimeZone]);
    // The local noon is built as if it were UTC, then moved by the standard offset: at -5, 12:00
    // plus 18000 seconds gives 17:00 UTC.
    const QDateTime midday = QDateTime(date, QTime(12, 0), Qt::UTC).addSecs(static_cast<qint64>(-standard * 3600.0));
    return LocationOffsetHours(profile, midday);
}

void GetAlmanac()
{
    WeatherState &state = State();
    const QDate today = PcNow().date();
    state.AlmanacDate = today;
    EndsSilently([&] {
        const int last = state.lastSlot();
        for (int slot = 0; slot <= last; ++slot) {
            const LocationProfile &profile = state.LocationProfiles[static_cast<size_t>(slot)];
            const double latitude = ToNumber(profile[Profile::Latitude]);
            // The method counts longitudes positive west.
            const double westLongitude = -ToNumber(profile[Profile::Longitude]);
            AlmanacRecord &record = state.AlmanacRecords[static_cast<size_t>(slot)];
            // A numeric failure inside this call blanks only this slot's four texts and the loop
            // goes on, while a bad coordinate above ends the whole loop.
            AlmanacModule::CalculateRiseSet(today.year(), today.month(), today.day(), AlmanacZoneHours(profile, today),
                                            latitude, westLongitude, record.SunRise, record.SunSet, record.MoonRise,
                                            record.MoonSet);
        }
    });
}

std::optional<bool> SunUpAtNoon(const LocationProfile &profile, const QDate &date)
{
    bool latitudeRead = false;
    bool longitudeRead = false;
    const double latitude = profile[Profile::Latitude].trimmed().toDouble(&latitudeRead);
    const double longitude = profile[Profile::Longitude].trimmed().toDouble(&longitudeRead);
    if (!latitudeRead || !longitudeRead || !std::isfinite(latitude) || !std::isfinite(longitude))
        return std::nullopt;
    // The instant of the location's midnight, as the almanac's day begins.
    const double mjd0 = AlmanacModule::ModifiedJulianDate(date.year(), date.month(), date.day())
        - AlmanacZoneHours(profile, date) / 24.0;
    return AlmanacModule::SunAboveHorizon(mjd0, 12.0, latitude, -longitude);
}
