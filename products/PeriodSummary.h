#pragma once
// The summary of one planner period: the sky of its hours, its top or bottom temperature and
// feels-like temperature, its windiest hour and its rain and snow totals.

// Summarises hourly slots FirstSlot to LastSlot of location Location into the cell (Location,
// Period) of the planner periods; IsDay is 1 for a day period, 0 for a night.
//
// Sky: a dry period shows the mean code of the hours whose text names a sky of its half of the
// table (day or night), rounded half to even; a wet one (any rain or snow) the highest code
// found, at least "light rain"; a dry period none of whose texts is known shows "na".
// Numbers are read by their leading number (0 without one) and written in their shortest
// form. An index outside the tables is a run-time error (RuntimeError).
void PeriodWeather(int Location, int Period, int FirstSlot, int LastSlot, int IsDay);
