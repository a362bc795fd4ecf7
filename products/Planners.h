#pragma once
// The hourly and weekly weather planner pages of the current location, shown in the main
// window's HTML view Display2, with the progress bar (and for the weekly page the time list)
// set to match. The pages themselves are not built yet: the views get an empty page, and what
// the player relies on around them (the bar, the weekly time entry) is done already.

class DropDownList;
class HtmlView;
class ProgressBar;

// The hourly planner from HourIndex on; then the bar: Max = TimeIndexMax, Value = HourIndex.
void WeatherPlanner(HtmlView &Display2, ProgressBar &Bar);

// The twelve-day planner; then TimeSelection gets the one entry "<first date> thru <twelfth
// date>" (no dates while the page is not built) and the bar Max = TimeIndexMax, Value = 0.
void WeatherPlannerWeekly(HtmlView &Display2, DropDownList &TimeSelection, ProgressBar &Bar);
