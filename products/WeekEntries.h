#pragma once
// The entries of the weekly planner: alternating day and night periods of the current location,
// first the planner periods from the hourly forecast, then the twelve-hour periods of the
// extended forecast that follow them without a gap.

#include <QString>
#include <array>

constexpr int WeekEntryCount = 25;

struct WeekEntries
{
    using List = std::array<QString, WeekEntryCount>;
    List WeekDates;     // index k: "mm/dd" of day pair k (entries 2k and 2k + 1)
    List WeekNames;     // "Mon", "Mon Night" (planner periods), "Mon night" (extended periods)
    List WeekIcons;     // full icon path
    List WeekSkies;
    List WeekTemps;     // day: the high, night: the low, without a unit
    List WeekRains;     // the amount, or "-"
    List WeekSnows;
    List WeekWinds;     // direction and speed
};

// Fills the entries of the current location and rebuilds the planner periods of every location
// (GetPeriod 0) on the way:
// - Entries 0 to 4 are the planner periods 0 to 4; when the UTC hour of the hourly slot
//   StartHourIndex is 1 or 7, period 0 (a night) is left out and periods 1 to 4 give entries
//   0 to 3, so that entry 0 is a day. Temperatures lose their unit, winds their " mph"; an
//   empty rain or snow is "-". A period without a summary leaves its entry empty.
// - Then the extended slots, in time order: the first one taken is the one whose UTC end time
//   is the hourly slot StopHourIndex's UTC time plus 12 hours (plus 6 when that hour is 6 or
//   18; none is taken for other hours), each next one the one ending 12 hours after the last
//   taken. A slot that ends at another time is passed over, so after a gap in the extended
//   forecast no more are taken. A slot ending at 00:00 UTC is a day (its high), any other a
//   night (its low); it is named after the local weekday 12 hours before its end. Filling
//   stops when the 25 entries are full.
// The UTC times of the slots StartHourIndex and StopHourIndex are their Ut, or, where that does
// not read (a short hourly reply), slot 0's Ut plus their number of hours.
// Run-time errors (RuntimeError): a LocationIndex, StartHourIndex or StopHourIndex outside the
// tables, and a Ut or Lt of hourly slot 0 that does not read as a date. An extended slot whose
// Ut does not read as a date is passed over.
WeekEntries FillWeekEntries();
