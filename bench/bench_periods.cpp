// Folding the hourly forecasts of five locations into their planner periods (GetPeriod 0) must
// take under 2 ms: names and dates, and every period's sky, temperatures, wind, rain and snow.

#include "bench/CpuTime.h"
#include "core/DateText.h"
#include "core/WeatherState.h"
#include "products/ForecastPeriods.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr double TargetMs = 2.0;
constexpr int Runs = 200;
constexpr int Locations = 5;
const char *Skies[] = {"sunny", "mostly sunny", "partly cloudy", "clear", "light rain", "Tstorm?", "drizzle"};

// Five locations' hours as the forecast readers leave them, slot 0 at 07:00 GMT, with texts
// from both halves of the sky table, unknown ones and a few wet hours.
void FillForecasts()
{
    WeatherState &s = State();
    s.AppPath = QStringLiteral("/opt/skyvane");
    s.LocationIndexMax = QString::number(Locations - 1);
    s.GMTStartTime = QStringLiteral("7");
    s.StartHourIndex = QStringLiteral("6");
    const QDateTime first(QDate(2025, 1, 15), QTime(7, 0), Qt::UTC);
    for (int location = 0; location < Locations; ++location) {
        for (int k = 0; k < HourlySlots; ++k) {
            HourlyForecastSlot &h = s.HourlyForecasts[static_cast<size_t>(location)][static_cast<size_t>(k)];
            const QDateTime ut = first.addSecs(3600LL * k);
            h.Ut = DateText(ut);
            h.Lt = DateText(ut.addSecs(-3600LL * (5 + location)));
            h.Desc = QLatin1String(Skies[(k + location) % 7]);
            h.Tf = QString::number(40 + (k * 7 + location) % 30);
            h.At = QString::number(35 + (k * 5 + location) % 30);
            h.Wd = QStringLiteral("NNE");
            h.Ws = QString::number(3 + (k * 3) % 17);
            h.Rn = k % 11 == 0 ? QStringLiteral("0.04") : QStringLiteral("0.00");
            h.Sn = QStringLiteral("0.0");
        }
    }
}

} // namespace

int main()
{
    FillForecasts();
    std::vector<double> times;
    std::vector<double> cpu;
    for (int run = 0; run < Runs; ++run) {
        State().PlannerPeriods = PlannerPeriodTable{};
        QElapsedTimer timer;
        timer.start();
        const double cpuStart = CpuMs();
        GetPeriod(0);
        times.push_back(timer.nsecsElapsed() / 1e6);
        cpu.push_back(CpuMs() - cpuStart);
        if (State().PlannerPeriods[Locations - 1][4].Wind.isEmpty() || State().PlannerPeriods[0][0].Name.isEmpty()) {
            std::printf("the periods were not built\n");
            return 2;
        }
    }
    std::sort(times.begin(), times.end());
    std::sort(cpu.begin(), cpu.end());
    const double median = times[times.size() / 2];
    std::printf("GetPeriod 0, %d locations: median %.3f ms (CPU %.3f ms), max %.3f ms, target %.0f ms\n", Locations,
                median, cpu[cpu.size() / 2], times.back(), TargetMs);
    return median < TargetMs ? 0 : 1;
}
