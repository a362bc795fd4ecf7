#include "products/PlannerBackground.h"

#include "core/DateText.h"
#include "core/LocationTime.h"
#include "core/RuntimeError.h"
#include "core/WeatherState.h"
#include "products/Almanac.h"

#include <cstdlib>

namespace {

constexpr qint64 TwilightMinutes = 40;

// An almanac time of day on `date`; the empty text is midnight.
QDateTime SunEvent(const QDate &date, const QString &timeOfDay)
{
    const QString day = DateText(DateValueOf(date));
    return timeOfDay.trimmed().isEmpty() ? DateValueOf(date) : DateValue(day + QLatin1Char(' ') + timeOfDay);
}

// From `from` to `to`, counting the boundaries of the given unit crossed between them (date
// included), positive when `to` is later: 6:55 to 7:05 is one hour.
qint64 Boundaries(const QDateTime &from, const QDateTime &to, qint64 unitSeconds)
{
    const auto units = [unitSeconds](const QDateTime &t) {
        const qint64 s = t.toSecsSinceEpoch();
        return s >= 0 ? s / unitSeconds : -((-s + unitSeconds - 1) / unitSeconds);
    };
    return units(to) - units(from);
}

} // namespace

bool DayBand(const QDateTime &localTime, const QString &SunRise, const QString &SunSet)
{
    // Seconds are dropped: the band follows the clock's minutes.
    const QDateTime now = DateValueOf(localTime.date(), QTime(localTime.time().hour(), localTime.time().minute()));
    const QDateTime rise = SunEvent(now.date(), SunRise);
    const QDateTime set = SunEvent(now.date(), SunSet);
    const qint64 mR = Boundaries(rise, now, 60);
    const qint64 mS = Boundaries(set, now, 60);
    if (std::llabs(mR) <= TwilightMinutes || std::llabs(mS) <= TwilightMinutes)
        return true;
    const qint64 hR = Boundaries(rise, now, 3600);
    const qint64 hS = Boundaries(set, now, 3600);
    if (hS > 0 && std::llabs(hR) > std::llabs(hS))
        return false;
    if (hR < 0 && std::llabs(hR) < std::llabs(hS))
        return false;
    return true;
}

void Background(QString &HourlyPicture, QString &DailyPicture)
{
    const WeatherState &state = State();
    CheckIndex(state.LocationIndex, LocationSlots, "LocationProfiles");
    const auto slot = static_cast<size_t>(state.LocationIndex);
    const AlmanacRecord &almanac = state.AlmanacRecords[slot];
    // The sun times are the location's clock times of its own day, so they are set against the
    // location's date, not the PC's, which differs from it in the evening of a far zone.
    const LocationProfile &profile = state.LocationProfiles[slot];
    const QDateTime now = LocationNow(profile);
    bool day = DayBand(now, almanac.SunRise, almanac.SunSet);
    // A day without sunrise and sunset is polar night or the midnight sun all day long.
    if (almanac.SunRise.trimmed().isEmpty() && almanac.SunSet.trimmed().isEmpty())
        day = SunUpAtNoon(profile, now.date()).value_or(day);
    const QString folder = state.AppPath + QStringLiteral("/backgrounds/");
    HourlyPicture = folder + (day ? QStringLiteral("hourlya.jpg") : QStringLiteral("hourlyn.jpg"));
    DailyPicture = folder + (day ? QStringLiteral("dailya.jpg") : QStringLiteral("dailyn.jpg"));
}
