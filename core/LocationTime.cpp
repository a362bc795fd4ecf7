#include "core/LocationTime.h"

#include "core/DateText.h"
#include "core/Numbers.h"
#include "core/SkyTables.h"

#include <cmath>

namespace {

// The n-th Sunday (1-based) of a month.
QDate NthSunday(int year, int month, int n)
{
    const QDate first(year, month, 1);
    const int toSunday = (7 - first.dayOfWeek()) % 7; // Qt: Sunday is 7
    return first.addDays(toSunday + 7 * (n - 1));
}

qint64 HoursToSeconds(double hours)
{
    return std::llround(hours * 3600.0);
}

} // namespace

bool UsDaylightTimeInEffect(const QDateTime &moment, double standardOffsetHours)
{
    const qint64 offset = HoursToSeconds(standardOffsetHours);
    // The place's standard-time reading decides the year; from November to March it is
    // standard time on both sides of the new year, so the choice never matters there.
    const QDateTime utc = DateValueOf(moment.toUTC());
    const int year = utc.addSecs(offset).date().year();
    // Starts at 2:00 standard time, ends at 2:00 daylight time, which is 1:00 standard time.
    const QDateTime start = DateValueOf(NthSunday(year, 3, 2), QTime(2, 0)).addSecs(-offset);
    const QDateTime end = DateValueOf(NthSunday(year, 11, 1), QTime(1, 0)).addSecs(-offset);
    return utc >= start && utc < end;
}

int EffectiveDst(const LocationProfile &profile, const QDateTime &moment)
{
    if (NumericValue(profile[Profile::Dst]) != 1.0)
        return 0;
    return UsDaylightTimeInEffect(moment, NumericValue(profile[Profile::TimeZone])) ? 1 : 0;
}

double LocationOffsetHours(const LocationProfile &profile, const QDateTime &moment)
{
    return NumericValue(profile[Profile::TimeZone]) + EffectiveDst(profile, moment);
}

QDateTime LocationTime(const LocationProfile &profile, const QDateTime &moment)
{
    return DateValueOf(moment.toUTC()).addSecs(HoursToSeconds(LocationOffsetHours(profile, moment)));
}

QDateTime MomentOfLocationTime(const LocationProfile &profile, const QDateTime &localTime)
{
    // Read on standard time: a daylight reading then lands an hour late, which moves it across
    // neither end of daylight time except within the repeated hour.
    return DateValueOf(localTime).addSecs(-HoursToSeconds(NumericValue(profile[Profile::TimeZone])));
}

QString LocationZone(const LocationProfile &profile, const QDateTime &moment)
{
    return GetTimeZone(LocationOffsetHours(profile, moment), EffectiveDst(profile, moment));
}

QString ZoneOfLocationTime(const LocationProfile &profile, const QString &Lt, const QString &Ut)
{
    const QDateTime gmt = ParseDateText(Ut);
    if (gmt.isValid())
        return LocationZone(profile, gmt);
    const QDateTime local = ParseDateText(Lt);
    if (local.isValid())
        return LocationZone(profile, MomentOfLocationTime(profile, local));
    return LocationZone(profile, Clock::now());
}

QDateTime LocationNow(const LocationProfile &profile)
{
    return LocationTime(profile, Clock::now());
}
