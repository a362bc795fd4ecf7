/*
 * Folds a run of hourly slots into one planner cell in a single pass, then writes the texts. The
 * pass gathers sky codes, temperature extremes, the strongest wind and the rain and snow sums; the
 * choice of sky has to wait for those sums, because wet and dry periods pick it differently.
 */
#include "products/PeriodSummary.h"

#include "core/Numbers.h"
#include "core/RuntimeError.h"
#include "core/SkyTables.h"
#include "core/WeatherState.h"

#include <algorithm>

namespace {

constexpr int DayLightRain = 8;
constexpr int NightLightRain = 28;
constexpr int NotAvailable = 0;
// Temperatures at or above this show the highest feels-like temperature, below it the lowest.
constexpr double WarmPeriod = 65.0;

// A zero total gives empty text, so a dry period shows no amount at all.
QString Amount(double sum, const QString &unit)
{
    return sum > 0.0 ? NumberText(sum) + unit : QString();
}

} // namespace

void PeriodWeather(int Location, int Period, int FirstSlot, int LastSlot, int IsDay)
{
    WeatherState &state = State();
    CheckIndex(Location, LocationSlots, "PlannerPeriodTable");
    CheckIndex(Period, PlannerPeriodCount, "PlannerPeriodTable");
    const bool day = IsDay == 1;
    const int fromRow = day ? SkyDayFirst : SkyNightFirst;
    const int toRow = day ? SkyDayLast : SkyNightLast;
    // Starting from light rain makes it the floor: a wet period whose texts match no row still
    // shows it.
    int worst = day ? DayLightRain : NightLightRain;

    int matched = 0;
    int codeSum = 0;
    // Starting values lie far outside real readings, so the first hour replaces them.
    double highTemp = -1000, highFeels = -1000;
    double lowTemp = 1000, lowFeels = 1000;
    double topSpeed = -1000;
    QString direction;
    double rain = 0, snow = 0;

    const auto &hours = state.HourlyForecasts[static_cast<size_t>(Location)];
    for (int k = FirstSlot; k <= LastSlot; ++k) {
        CheckIndex(k, HourlySlots, "HourlyForecastTable");
        const HourlyForecastSlot &hour = hours[static_cast<size_t>(k)];
        int code = 0;
        QString text, file;
        int found = 0;
        SkyCondition(SkySearchByText, fromRow, toRow, 0, hour.Desc, QString(), code, text, file, found);
        if (found == 1) {
            ++matched;
            codeSum += code;
            worst = std::max(worst, code);
        }
        const double temp = NumericValue(hour.Tf);
        const double feels = NumericValue(hour.At);
        highTemp = std::max(highTemp, temp);
        lowTemp = std::min(lowTemp, temp);
        highFeels = std::max(highFeels, feels);
        lowFeels = std::min(lowFeels, feels);
        const double speed = NumericValue(hour.Ws);
        // Strictly greater, so among equally windy hours the earliest gives the direction.
        if (speed > topSpeed) {
            topSpeed = speed;
            direction = hour.Wd;
        }
        rain += NumericValue(hour.Rn);
        snow += NumericValue(hour.Sn);
    }

    int code = worst;
    // Unmatched hours stay out of the mean: ten matched hours with a code sum of 25 give 2.5,
    // which rounds to 2. With no match the division is skipped.
    if (rain == 0.0 && snow == 0.0)
        code = matched > 0 ? static_cast<int>(RoundHalfEven(static_cast<double>(codeSum) / matched)) : NotAvailable;

    PlannerPeriod &cell = state.PlannerPeriods[static_cast<size_t>(Location)][static_cast<size_t>(Period)];
    int rowCode = 0;
    int found = 0;
    // The search by code spans the whole table, since NotAvailable lies outside both light-rain
    // codes, and fills the cell's sky and icon directly.
    SkyCondition(SkySearchByCode, 0, SkyRowCount - 1, code, QString(), QString(), rowCode, cell.Sky, cell.Icon, found);

    const double shown = day ? highTemp : lowTemp;
    cell.Temp = NumberText(shown) + QStringLiteral(" F");
    // The temperature shown picks the extreme: a day high of 70 goes with the highest feels-like
    // value, a night low of 40 with the lowest.
    cell.FeelsLike = NumberText(shown < WarmPeriod ? lowFeels : highFeels) + QStringLiteral(" F");
    cell.Wind = direction + QLatin1Char(' ') + NumberText(topSpeed) + QStringLiteral(" mph");
    cell.Rain = Amount(rain, QStringLiteral(" in"));
    cell.Snow = Amount(snow, QStringLiteral(" in"));
}
