// Building either planner page of one location must take under 5 ms: the hourly planner with
// its bands (Background and the page), and the weekly planner with its entries (the planner
// periods rebuilt, the extended slots matched) and its page.

#include "bench/CpuTime.h"
#include "core/DateText.h"
#include "core/WeatherState.h"
#include "platform/Clock.h"
#include "products/PlannerBackground.h"
#include "products/WeatherPlannerPage.h"
#include "products/WeekEntries.h"
#include "products/WeeklyPlannerPage.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Applied to the median wall time, not the maximum, so a few runs disturbed by other programs do
// not fail the bench.
constexpr double TargetMs = 5.0;
constexpr int Runs = 200;
// Seven texts, picked by slot number modulo 7 in both forecast tables. Change the modulus there if
// the count changes here.
const char *Skies[] = {"sunny", "mostly sunny", "partly cloudy", "clear", "light rain", "Tstorm?", "cloudy"};

// One location, Chicago in January, as the forecast readers and the almanac leave it: hourly
// slot 0 at 13:00 GMT, the extended periods from the first midnight GMT on.
void FillForecasts()
{
    // Writes into the program's shared state, which the page builders are measured on; they get no
    // forecasts as arguments. It therefore has to run before the first Measure.
    WeatherState &s = State();
    s.AppPath = QStringLiteral("/opt/skyvane");
    // The highest location index, not a count: "0" means one location.
    s.LocationIndexMax = QStringLiteral("0");
    s.GMTStartTime = QStringLiteral("13");
    s.StartHourIndex = QStringLiteral("0");
    s.StopHourIndex = QStringLiteral("59");
    LocationProfile &p = s.LocationProfiles[0];
    // Must agree with the six hours taken off for Lt below: slot 0 at 13:00 GMT is 7:00 AM local
    // time.
    p[Profile::TimeZone] = QStringLiteral("-6");
    p[Profile::Dst] = QStringLiteral("1");
    s.AlmanacRecords[0].SunRise = QStringLiteral("7:18 AM");
    s.AlmanacRecords[0].SunSet = QStringLiteral("4:42 PM");
    // The hour must match GMTStartTime above, because slot k stands for k hours after it.
    const QDateTime first(QDate(2025, 1, 15), QTime(13, 0), Qt::UTC);
    for (int k = 0; k < HourlySlots; ++k) {
        HourlyForecastSlot &h = s.HourlyForecasts[0][static_cast<size_t>(k)];
        const QDateTime ut = first.addSecs(3600LL * k);
        h.Ut = DateText(ut);
        h.Lt = DateText(ut.addSecs(-6 * 3600));
        h.Desc = QLatin1String(Skies[k % 7]);
        h.Icon = s.AppPath + QStringLiteral("/icons/ssunny.gif");
        h.Tf = QString::number(20 + k % 15);
        h.At = QString::number(12 + k % 15);
        h.Df = QString::number(10 + k % 5);
        h.Rh = QString::number(60 + k % 30);
        h.Wd = QStringLiteral("NNW");
        h.Ws = QString::number(3 + (k * 3) % 17);
        // Wet hours are slots 0, 11, 22 and so on, so the pages have both dry and rainy hours to
        // show.
        h.Rn = k % 11 == 0 ? QStringLiteral("0.04") : QStringLiteral("0.00");
        h.Sn = QStringLiteral("0.00");
    }
    // The first midnight after hourly slot 0, eleven hours later. The extended slots follow at
    // 12-hour steps: slot 1 is noon on the 16th and slot 2 midnight on the 17th.
    const QDateTime firstEnd(QDate(2025, 1, 16), QTime(0, 0), Qt::UTC);
    for (int j = 0; j < ExtendedSlots; ++j) {
        ExtendedForecastSlot &x = s.ExtendedForecasts[0][static_cast<size_t>(j)];
        x.Ut = DateText(firstEnd.addSecs(12 * 3600LL * j));
        x.Desc = QLatin1String(Skies[j % 7]);
        x.Icon = s.AppPath + QStringLiteral("/icons/scloudy.gif");
        x.Th = QString::number(30 + j);
        x.Tl = QString::number(10 + j);
        // A remainder other than 0 means dry, so slots 0, 3, 6 and so on are the wet ones.
        x.Rn = j % 3 ? QStringLiteral("0.00") : QStringLiteral("0.12");
        x.Sn = QStringLiteral("0.00");
        x.Wd = QStringLiteral("NNW");
        x.Ws = QString::number(j);
    }
    s.Player.HourIndex = 12;
    // Puts the program's clock inside the forecasts made above, between hourly slot 5 (18:00 GMT)
    // and slot 6 (19:00), so the data does not look years old on the day the bench is run.
    Clock::set(QDateTime(QDate(2025, 1, 15), QTime(18, 37), Qt::UTC));
}

// Runs `build` Runs times; prints and returns whether its median is within the target.
bool Measure(const char *name, const std::function<QString()> &build)
{
    std::vector<double> times;
    std::vector<double> cpu;
    for (int run = 0; run < Runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        const double cpuStart = CpuMs();
        const QString page = build();
        times.push_back(timer.nsecsElapsed() / 1e6);
        cpu.push_back(CpuMs() - cpuStart);
        // Guards against timing a builder that gave up early, which would look fast. The weekly
        // builder's empty string is caught here too, and the first short page ends the measurement
        // as a failure.
        if (page.size() < 10000) {
            std::printf("%s: the page was not built\n", name);
            return false;
        }
    }
    // The lists are sorted separately, so the median CPU time need not come from the run with the
    // median wall time.
    std::sort(times.begin(), times.end());
    std::sort(cpu.begin(), cpu.end());
    // With 200 runs this is element 100 of the sorted times, the upper of the two middle ones.
    const double median = times[times.size() / 2];
    std::printf("%s, one location: median %.3f ms (CPU %.3f ms), max %.3f ms, target %.0f ms\n", name, median,
                cpu[cpu.size() / 2], times.back(), TargetMs);
    return median < TargetMs;
}

} // namespace

int main()
{
    FillForecasts();
    // Background fills the two picture names that the page then takes, so it must come first. Both
    // calls are inside the timed part.
    const bool hourly = Measure("hourly planner page", [] {
        QString hourlyPicture;
        QString dailyPicture;
        Background(hourlyPicture, dailyPicture);
        return WeatherPlannerHTML(hourlyPicture, dailyPicture);
    });
    // Run before the results are combined, so a miss by the hourly page does not hide the weekly
    // figures.
    const bool weekly = Measure("weekly planner page", [] {
        const WeekEntries entries = FillWeekEntries();
        // An empty last date means the week was not filled. The empty page returned here makes
        // Measure report the failure.
        if (entries.WeekDates[11].isEmpty())
            return QString();
        const QString folder = State().AppPath + QStringLiteral("/backgrounds/");
        return WeatherPlannerExtendedHTML(folder + QStringLiteral("weeklya.jpg"), folder + QStringLiteral("weeklyn.jpg"),
                                          entries);
    });
    return hourly && weekly ? 0 : 1;
}
