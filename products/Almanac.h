#pragma once
// Today's sunrise, sunset, moonrise and moonset of every location, kept as "h:mm AM" texts in
// the almanac records (and so in the cache data file), empty where the event does not happen
// that day.

#include "core/LocationProfile.h"

#include <QDate>
#include <optional>

// For slots 0 to LocationIndexMax: the rise and set times on the PC's date, at the location's
// Latitude and Longitude, in the location's own clock time that day (its TimeZone, with an
// hour more while US daylight time is in effect there when its Dst is 1). Records the date in
// AlmanacDate, so that the clock can ask for new times when the date changes. A Latitude or
// Longitude that is not a number ends the work silently at that location: the slots before it
// keep their new texts, that slot and the later ones their old texts.
void GetAlmanac();

// The offset from UTC, in hours, of a location's clock on `date` (at its midday), with which its
// almanac day is computed.
double AlmanacZoneHours(const LocationProfile &profile, const QDate &date);

// Whether the sun stands above the horizon at noon on the location's clock on `date`: on a day
// the sun neither rises nor sets, false in polar night and true under the midnight sun. Nothing
// when the location's Latitude or Longitude is not a number.
std::optional<bool> SunUpAtNoon(const LocationProfile &profile, const QDate &date);
