#pragma once
// The time list of a catalogue product, built from its catalogue code and period. The code
// says what the times stand for:
//   0  the time of the current observation        6, 7, 8  as 5, from slots 17, 23, 29
//   1  the time of the first forecast slot         9  the span of the five planner periods
//   2, 3  every forecast hour from the coming one  10  the present moment at the location
//   4  12-hour steps from the first forecast slot  11  the 12-hour steps of the route model
//   5  days from hourly slot 11                        that fall within the forecast
// The entries of codes 0 to 3 and 10 end with a blank and the location's zone abbreviation,
// each that of its own moment: a July hour reads "CDT" in a list made in December.
//
// Times are shown in English, the way the program's dates are written (C locale).

#include "core/LocationProfile.h"
#include "core/LocationTime.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

// "Tuesday 3:05 PM": the weekday, the hour without a leading zero, two-digit minutes, AM/PM.
QString DayTimeText(const QDateTime &value);
// The same for a time text; a text that does not read as a date is kept as it stands.
QString DayTimeText(const QString &text);
// ", Mar 05": a comma, a blank, the short month name and the two-digit day.
QString MonthDayText(const QDateTime &value);

// The hourly planner's times: one entry per planner period of the current location, named as
// the period table names it (PeriodDays), its weekday in full with " Night" for a night period
// ("Tuesday", "Tuesday Night"). A local time
// of slot StartHourIndex that does not read as a date is a run-time error (RuntimeError).
QStringList PlannerPeriodTimes();

// Fills the time list of the current location for a product of code `Code` and period
// `Period`, one entry at a time through `AddItem` (the list has been emptied), and sets
// HourIndex, FrameOffset and TimeIndexMax, and for code 11 TripFrameStart, in State().Player.
// Returns whether entry 0 is to be selected now: true for codes 0 to 10, and for code 11 when
// a step is listed; a code outside 0 to 11 lists nothing, changes nothing and selects nothing.
//
// Run-time errors (RuntimeError), after the entries added so far: a code that is not a number,
// a period that is not a number where one is needed, a time that does not read as a date
// where a step or a day label needs it, and an hourly slot past the table.
bool ListTimesByCode(const QString &Code, const QString &Period,
                     const std::function<void(const QString &)> &AddItem);
