#pragma once
// The page of the hourly weather planner: under a picture band, twelve forecast hours of the
// current location from HourIndex on; under a second band, its five day and night periods.

#include <QString>

// The whole page, with the band pictures `HourlyPicture` and `DailyPicture` (full paths of the
// program's own pictures). Every forecast text is HTML-escaped and every sky picture is an icon
// file of AppPath's icons folder. Columns for hours past the table's last slot stay blank. A
// LocationIndex or HourIndex outside the tables is a run-time error (RuntimeError).
QString WeatherPlannerHTML(const QString &HourlyPicture, const QString &DailyPicture);
