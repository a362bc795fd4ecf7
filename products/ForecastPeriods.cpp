#include "products/ForecastPeriods.h"

#include "core/DateText.h"
#include "core/Numbers.h"
#include "core/RuntimeError.h"
#include "core/TimeHelpers.h"
#include "core/WeatherState.h"
#include "products/PeriodSummary.h"

#include <QLocale>

PeriodGrid PeriodGridFor(int gmtStartHour)
{
    PeriodGrid grid;
    const bool fromSlot0 = gmtStartHour == 1 || gmtStartHour == 13;
    grid.FirstLabelSlot = gmtStartHour == 7 || gmtStartHour == 19 ? 6 : 0;
    grid.FirstIsNight = gmtStartHour == 1 || gmtStartHour == 19;
    for (int p = 0; p < PlannerPeriodCount; ++p) {
        grid.Start[p] = (fromSlot0 ? 0 : 6) + 12 * p;
        grid.End[p] = grid.Start[p] + 11;
    }
    return grid;
}

std::array<PeriodDay, PlannerPeriodCount> PeriodDays(const PeriodGrid &grid, const QDateTime &first)
{
    int weekday = WeekdayNumber(first);
    // The small hours of a night belong to the evening before; a day period that starts in the
    // small hours (Hawaii at 03:00) is that day's own.
    if (grid.FirstIsNight && first.time().hour() <= 3)
        weekday -= 1;
    if (weekday > 7)
        weekday -= 7;
    if (weekday < 1)
        weekday += 7;

    std::array<PeriodDay, PlannerPeriodCount> days;
    bool night = grid.FirstIsNight;
    for (PeriodDay &day : days) {
        day = PeriodDay{weekday, night};
        // The night after a day bears that day's name; the next day is a new one.
        if (night)
            weekday = weekday % 7 + 1;
        night = !night;
    }
    return days;
}

namespace {

using HourlyRow = std::array<HourlyForecastSlot, HourlySlots>;

// Whether every slot from `first` to `last` has a local time that reads as a date.
bool HoursThere(const HourlyRow &hours, int first, int last)
{
    for (int k = first; k <= last; ++k) {
        CheckIndex(k, HourlySlots, "HourlyForecastTable");
        if (!ParseDateText(hours[static_cast<size_t>(k)].Lt).isValid())
            return false;
    }
    return true;
}

// Names and dates, from the current location's local times, written into every location.
void WritePeriodLabels(const PeriodGrid &grid, int lastLocation)
{
    WeatherState &state = State();
    CheckIndex(state.LocationIndex, LocationSlots, "HourlyForecastTable");
    const HourlyRow &hours = state.HourlyForecasts[static_cast<size_t>(state.LocationIndex)];
    const int startHour = static_cast<int>(NumericValue(state.StartHourIndex));
    CheckIndex(startHour, HourlySlots, "HourlyForecastTable");

    const QDateTime first = ParseDateText(hours[static_cast<size_t>(startHour)].Lt);
    const auto days = PeriodDays(grid, first); // used only when `first` reads
    for (int p = 0; p < PlannerPeriodCount; ++p) {
        const int lastSlot = grid.FirstLabelSlot + 12 * p + 11;
        CheckIndex(lastSlot, HourlySlots, "HourlyForecastTable");
        const QDateTime end = ParseDateText(hours[static_cast<size_t>(lastSlot)].Lt);
        QString date;
        QString name;
        if (first.isValid() && end.isValid() && HoursThere(hours, grid.Start[p], grid.End[p])) {
            date = QLocale::c().toString(end.date(), QStringLiteral("MM/dd"));
            GetWeekday(name, days[static_cast<size_t>(p)].Weekday);
            if (days[static_cast<size_t>(p)].Night)
                name += QStringLiteral(" Night");
        }
        for (int location = 0; location <= lastLocation; ++location) {
            PlannerPeriod &cell = state.PlannerPeriods[static_cast<size_t>(location)][static_cast<size_t>(p)];
            cell.Date = date;
            cell.Name = name;
        }
    }
}

// A period without all its hours keeps no summary of an older forecast.
void ClearSummary(PlannerPeriod &cell)
{
    cell.Icon.clear();
    cell.Sky.clear();
    cell.Temp.clear();
    cell.FeelsLike.clear();
    cell.Wind.clear();
    cell.Rain.clear();
    cell.Snow.clear();
}

} // namespace

void GetPeriod(int OnlyNewest)
{
    EndsSilently([OnlyNewest] {
        WeatherState &state = State();
        const PeriodGrid grid = PeriodGridFor(static_cast<int>(NumericValue(state.GMTStartTime)));
        for (int p = 0; p < PlannerPeriodCount; ++p) {
            state.PeriodStartHour[static_cast<size_t>(p)] = grid.Start[p];
            state.PeriodEndHour[static_cast<size_t>(p)] = grid.End[p];
        }
        const int last = state.lastSlot();
        if (last < 0)
            return;
        WritePeriodLabels(grid, last);
        const int from = OnlyNewest == 0 ? 0 : last;
        for (int location = from; location <= last; ++location) {
            const HourlyRow &hours = state.HourlyForecasts[static_cast<size_t>(location)];
            bool night = grid.FirstIsNight;
            for (int p = 0; p < PlannerPeriodCount; ++p) {
                if (HoursThere(hours, grid.Start[p], grid.End[p]))
                    PeriodWeather(location, p, grid.Start[p], grid.End[p], night ? 0 : 1);
                else
                    ClearSummary(state.PlannerPeriods[static_cast<size_t>(location)][static_cast<size_t>(p)]);
                night = !night;
            }
        }
    });
}
