#pragma once
// Converting between the PC's local time and GMT, and weekday labels.
//
// Weekday numbers run from Sunday = 1 to Saturday = 7. Date arguments are date values (see
// core/DateText.h) or texts that read as one; a text that does not is a run-time error
// (RuntimeError) that reaches the caller. Results that are dates come back as date texts.

#include <QDateTime>
#include <QString>

// The weekday number of a date value, Sunday = 1 to Saturday = 7.
int WeekdayNumber(const QDateTime &when);

// Name = "Sun" ... "Sat" for Day 1 to 7; any other Day leaves Name as it was.
void GetWeekday(QString &Name, int Day);
// Name = "Sunday" ... "Saturday" for Day 1 to 7; any other Day leaves Name as it was.
void GetWeekdayFull(QString &Name, int Day);

// Label = the full weekday name of When.
void GetWeekDayPeriod(QString &Label, const QDateTime &When);
void GetWeekDayPeriod(QString &Label, const QString &When);

// Label = the full weekday name of the period When falls in, with " Night" for night hours
// (18:00 to 05:59). Hours up to 03:59 belong to the night of the day before.
void GetWeekDayNightPeriod(QString &Label, const QDateTime &When);
void GetWeekDayNightPeriod(QString &Label, const QString &When);

// The PC's local time now (from Clock::now() and the PC's zone), as a date value.
QDateTime PcNow();

// GmtText = LocalTime (a PC local time) converted to GMT. TzState: 1 daylight time in effect
// now, 0 standard time, -1 the PC's zone keeps no daylight time, -2 the zone could not be
// read (then no shift at all). The shift is the PC's standard offset in whole hours, one hour
// less while daylight time is in effect at the moment of the call, whatever the daylight
// state of LocalTime itself.
void GetGMT(QString &GmtText, int &TzState, const QDateTime &LocalTime);
void GetGMT(QString &GmtText, int &TzState, const QString &LocalTime);

// GmtTime converted to the PC's local time by the same shift as GetGMT, as date text.
QString GMTtoLT(int &TzState, const QDateTime &GmtTime);
QString GMTtoLT(int &TzState, const QString &GmtTime);
