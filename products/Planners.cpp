#include "products/Planners.h"

#include "core/RuntimeError.h"
#include "core/WeatherState.h"
#include "platform/widgets/DropDownList.h"
#include "platform/widgets/HtmlView.h"
#include "platform/widgets/ProgressBar.h"
#include "products/PlannerBackground.h"
#include "products/WeatherPlannerPage.h"
#include "products/WeekEntries.h"
#include "products/WeeklyPlannerPage.h"

void WeatherPlanner(HtmlView &Display2, ProgressBar &Bar)
{
    EndsSilently([&] {
        QString HourlyPicture;
        QString DailyPicture;
        Background(HourlyPicture, DailyPicture);
        Display2.SetText(WeatherPlannerHTML(HourlyPicture, DailyPicture));
        // Max first: the bar keeps Value within its bounds.
        Bar.SetMax(State().Player.TimeIndexMax);
        Bar.SetValue(State().Player.HourIndex);
    });
}

void WeatherPlannerWeekly(HtmlView &Display2, DropDownList &TimeSelection, ProgressBar &Bar)
{
    EndsSilently([&] {
        const WeekEntries entries = FillWeekEntries();
        const QString folder = State().AppPath + QStringLiteral("/backgrounds/");
        Display2.SetText(WeatherPlannerExtendedHTML(folder + QStringLiteral("weeklya.jpg"),
                                                    folder + QStringLiteral("weeklyn.jpg"), entries));
        TimeSelection.Clear();
        TimeSelection.AddItem(entries.WeekDates[0] + QStringLiteral(" thru ") + entries.WeekDates[11]);
        Bar.SetMax(State().Player.TimeIndexMax);
        Bar.SetValue(0);
    });
}
