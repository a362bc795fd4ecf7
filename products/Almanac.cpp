#include "products/Almanac.h"

#include "core/LocationTime.h"
#include "core/Numbers.h"
#include "core/RuntimeError.h"
#include "core/TimeHelpers.h"
#include "core/WeatherState.h"
#include "products/AlmanacModule.h"

double AlmanacZoneHours(const LocationProfile &profile, const QDate &date)
{
    // Midday standard time: a change to or from daylight time happens at 2:00, before sunrise.
    const double standard = NumericValue(profile[Profile::TimeZone]);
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
            AlmanacModule::CalculateRiseSet(today.year(), today.month(), today.day(), AlmanacZoneHours(profile, today),
                                            latitude, westLongitude, record.SunRise, record.SunSet, record.MoonRise,
                                            record.MoonSet);
        }
    });
}
