#pragma once
// The ticker's pages: the blank page it starts with and the four data pages of the location
// the ticker shows (TickerLocation). Each page is one string handed whole to the view; the
// builders keep no state and read the tables as they are when called. A TickerLocation
// outside the five slots, or an hourly slot outside the table, is a run-time error for the
// caller.

#include <QString>

// The empty black page the ticker shows before its first page.
QString BlankTickerHTML();

// Current conditions: place, report time, sky picture and text, temperature, dew point,
// humidity, feels-like temperature, wind direction and speed.
QString CurrentWeatherTickerHTML();
// The six hours from TickerHourIndex on, as far as slot 60.
QString HourlyForecastTickerHTML();
// The five planner periods.
QString ThreeDayForecastTickerHTML();
// Normal high and low, sun and moon rise and set.
QString AlmanacTickerHTML();

// The report time of an observation: its local time "h:mm AM" and the US zone abbreviation of
// the location as it stood then ("3:45 PM EST"), "" when the time does not read as a date.
QString ReportTimeText(const QString &Lt, int Location);
