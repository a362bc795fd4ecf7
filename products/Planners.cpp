#include "products/Planners.h"

#include "core/WeatherState.h"
#include "platform/widgets/DropDownList.h"
#include "platform/widgets/HtmlView.h"
#include "platform/widgets/ProgressBar.h"

void WeatherPlanner(HtmlView &Display2, ProgressBar &Bar)
{
    Display2.SetText(QString());
    // Max first: the bar keeps Value within its bounds.
    Bar.SetMax(State().Player.TimeIndexMax);
    Bar.SetValue(State().Player.HourIndex);
}

void WeatherPlannerWeekly(HtmlView &Display2, DropDownList &TimeSelection, ProgressBar &Bar)
{
    Display2.SetText(QString());
    TimeSelection.Clear();
    TimeSelection.AddItem(QStringLiteral(" thru "));
    Bar.SetMax(State().Player.TimeIndexMax);
    Bar.SetValue(0);
}
