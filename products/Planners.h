#pragma once
// The hourly and weekly weather planner pages of the current location, shown in the main
// window's HTML view Display2, with the progress bar (and for the weekly page the time list)
// set to match.

class DropDownList;
class HtmlView;
class ProgressBar;

// The hourly planner from HourIndex on, under the day or night bands of the location's present
// time (Background); then the bar: Max = TimeIndexMax, Value = HourIndex. A run-time error
// ends it silently, leaving the view and the bar as they were.
void WeatherPlanner(HtmlView &Display2, ProgressBar &Bar);

// The twelve-day planner (FillWeekEntries, which rebuilds the planner periods); then
// TimeSelection gets the one entry "<first date> thru <twelfth date>" and the bar
// Max = TimeIndexMax, Value = 0. When the entries cannot be filled, the page says the planner
// is not available and the one entry is empty.
void WeatherPlannerWeekly(HtmlView &Display2, DropDownList &TimeSelection, ProgressBar &Bar);
