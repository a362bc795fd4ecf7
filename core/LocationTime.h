#pragma once
// A location's offset from UTC and its local time. A location's time is UTC + its TimeZone
// hours, + 1 hour when its Dst is 1 and US daylight time is in effect at that moment: from
// 2:00 local standard time on the second Sunday of March to 2:00 local daylight time on the
// first Sunday of November. Every place that needs a location's time or its daylight flag goes
// through these, so no place is an hour ahead in winter or named "EDT" in January.
//
// `moment` is a real instant: Clock::now(), or a GMT date value (core/DateText.h). The PC's
// own zone plays no part.

#include "core/LocationProfile.h"
#include "platform/Clock.h"

#include <QDateTime>

// True when US daylight time is in effect at `moment` for a place whose standard time is
// `standardOffsetHours` from UTC (-5 for Eastern).
bool UsDaylightTimeInEffect(const QDateTime &moment, double standardOffsetHours);

// The location's daylight flag as it holds at `moment`: 1 when its Dst is 1 and US daylight
// time is in effect, else 0. GetTimeZone takes this flag and TimeZone + this flag.
int EffectiveDst(const LocationProfile &profile, const QDateTime &moment = Clock::now());

// The location's offset from UTC at `moment`, in hours: TimeZone + EffectiveDst.
double LocationOffsetHours(const LocationProfile &profile, const QDateTime &moment = Clock::now());

// The location's local time at `moment`, as a date value.
QDateTime LocationTime(const LocationProfile &profile, const QDateTime &moment);

// The moment at which the location's clock reads `localTime` (a date value), for judging the
// daylight rule of a time given on that clock. In the hour that repeats when the clocks go
// back, the later (standard-time) moment is taken.
QDateTime MomentOfLocationTime(const LocationProfile &profile, const QDateTime &localTime);

// The location's zone abbreviation at `moment`: "CDT" in July and "CST" in January for a
// Central place that keeps daylight time (GetTimeZone with the effective flag).
QString LocationZone(const LocationProfile &profile, const QDateTime &moment = Clock::now());

// The zone abbreviation of a time of the location given as texts: that of the moment `Ut`
// (GMT) names, or, without a readable `Ut`, of the moment the location's clock reads `Lt`; a
// time that is no date at all takes the present moment's.
QString ZoneOfLocationTime(const LocationProfile &profile, const QString &Lt, const QString &Ut = QString());

// The location's local time now.
QDateTime LocationNow(const LocationProfile &profile);
