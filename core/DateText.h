#pragma once
// Date-and-time values and their one text form.
//
// A date value is a wall-clock reading with no zone attached: the servers' GMT times, the
// PC's local time and a location's local time are all plain readings. They are held as
// QDateTime in UTC spec so that adding hours is plain arithmetic that never meets a daylight
// gap; only date() and time() of a value carry meaning. A GMT reading held this way is
// therefore also the exact instant it names.
//
// The text form is the one the servers write and the program shows ("general date"):
// M/D/YYYY h:mm:ss AM, with the C locale's AM and PM, and the date alone at exactly midnight.

#include <QDateTime>
#include <QString>

// A date value from its date and clock reading, whatever zone `reading` was taken in.
QDateTime DateValueOf(const QDateTime &reading);
QDateTime DateValueOf(const QDate &date, const QTime &time = QTime(0, 0));

// Reads "M/D/YYYY h:mm:ss AM". Also read: the date alone (midnight), a time without seconds,
// a 24-hour time without AM/PM, one- or two-digit fields, two-digit years (20yy), AM/PM in any
// case, hour 0 with AM/PM as 12 ("0:00:00 AM" is midnight). Returns an invalid QDateTime when
// the text is not such a date.
QDateTime ParseDateText(const QString &text);

// As ParseDateText, but a text that does not read as a date is a run-time error (RuntimeError).
QDateTime DateValue(const QString &text);

// The text form of a date value; milliseconds are dropped, midnight gives the date alone,
// an invalid value the empty text.
QString DateText(const QDateTime &value);
