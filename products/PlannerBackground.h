#pragma once
// The band pictures of the hourly planner: the day set from 40 minutes before sunrise to the
// sunset's clock hour (and 40 minutes past it), the night set otherwise, judged at the current
// location's own time against its almanac sun times.

#include <QDateTime>
#include <QString>

// True when the day pictures belong to the location time `localTime` (a date value, used to the
// minute) for the almanac texts `SunRise` and `SunSet` ("6:05 AM"), taken on the date of
// `localTime`; an empty text stands for midnight of that date. Day: within 40 minutes of either
// event, both ends included; otherwise night when the clock hours since sunset are above 0 and
// fewer than those since sunrise, or when sunrise is still ahead and nearer in clock hours than
// sunset; day in every other case, ties included. A sun time that does not read as a time of
// day is a run-time error (RuntimeError).
bool DayBand(const QDateTime &localTime, const QString &SunRise, const QString &SunSet);

// The full paths of the two band pictures of the current location at its present time:
// "backgrounds/hourlya.jpg" and "dailya.jpg" for day, "hourlyn.jpg" and "dailyn.jpg" for night,
// under AppPath. Without a sunrise and a sunset, the sun's height at the location's noon
// decides: night all day in polar night, day under the midnight sun (and where the location
// has no readable coordinates). A LocationIndex outside the table is a run-time error
// (RuntimeError).
void Background(QString &HourlyPicture, QString &DailyPicture);
