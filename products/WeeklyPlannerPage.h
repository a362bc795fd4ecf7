#pragma once
// The page of the weekly planner: twelve days of the current location in a table of day periods
// and a table of night periods, each under its picture band, both headed by the same dates.

#include "products/WeekEntries.h"

#include <QString>

// The whole page from the entries: the day table shows entries 0, 2, ... 22, the night table
// entries 1, 3, ... 23, column i of both under date i. `DayPicture` and `NightPicture` are full
// paths of the program's own band pictures. Every entry text is HTML-escaped and every sky
// picture is an icon file of AppPath's icons folder. Keeps no state.
QString WeatherPlannerExtendedHTML(const QString &DayPicture, const QString &NightPicture, const WeekEntries &Entries);

// The page shown in its place when the entries cannot be filled (no forecast to start from):
// the same head and black body, with one line saying the planner is not available.
QString WeatherPlannerUnavailableHTML();
