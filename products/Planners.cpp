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
    QString page;
    QString span;
    const bool filled = EndsSilently([&] {
        const WeekEntries entries = FillWeekEntries();
        const QString folder = State().AppPath + QStringLiteral("/backgrounds/");
        page = WeatherPlannerExtendedHTML(folder + QStringLiteral("weeklya.jpg"), folder + QStringLiteral("weeklyn.jpg"),
                                          entries);
        span = entries.WeekDates[0] + QStringLiteral(" thru ") + entries.WeekDates[11];
    });
    // A planner that cannot be built says so, rather than leaving the page and the times of
    // the product shown before under this product's title.
    Display2.SetText(filled ? page : WeatherPlannerUnavailableHTML());
    TimeSelection.Clear();
    TimeSelection.AddItem(span);
    Bar.SetMax(State().Player.TimeIndexMax);
    Bar.SetValue(0);
}
