// Computing the sun and moon almanac of five locations (GetAlmanac) must take under 5 ms: the
// rise and set of both bodies over each location's day.

#include "bench/CpuTime.h"
#include "core/WeatherState.h"
#include "products/Almanac.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr double TargetMs = 5.0;
constexpr int Runs = 200;

struct Place
{
    const char *latitude, *longitude, *zone, *dst;
};

// From Anchorage to Miami and Honolulu: far northern places need the most parabola steps.
const Place Places[] = {
    {"40.71", "-74.01", "-5", "1"},  {"41.88", "-87.63", "-6", "1"}, {"61.22", "-149.90", "-9", "1"},
    {"21.31", "-157.86", "-10", "0"}, {"25.77", "-80.19", "-5", "1"},
};

} // namespace

int main()
{
    WeatherState &s = State();
    s.LocationIndexMax = QStringLiteral("4");
    for (int slot = 0; slot < 5; ++slot) {
        LocationProfile &p = s.LocationProfiles[static_cast<size_t>(slot)];
        p[Profile::Latitude] = QLatin1String(Places[slot].latitude);
        p[Profile::Longitude] = QLatin1String(Places[slot].longitude);
        p[Profile::TimeZone] = QLatin1String(Places[slot].zone);
        p[Profile::Dst] = QLatin1String(Places[slot].dst);
    }
    std::vector<double> times;
    std::vector<double> cpu;
    for (int run = 0; run < Runs; ++run) {
        s.AlmanacRecords = {};
        QElapsedTimer timer;
        timer.start();
        const double cpuStart = CpuMs();
        GetAlmanac();
        times.push_back(timer.nsecsElapsed() / 1e6);
        cpu.push_back(CpuMs() - cpuStart);
        if (s.AlmanacRecords[4].SunRise.isEmpty() || s.AlmanacRecords[0].SunSet.isEmpty()) {
            std::printf("the almanac was not computed\n");
            return 2;
        }
    }
    std::sort(times.begin(), times.end());
    std::sort(cpu.begin(), cpu.end());
    const double median = times[times.size() / 2];
    std::printf("GetAlmanac, 5 locations: median %.3f ms (CPU %.3f ms), max %.3f ms, target %.0f ms\n", median,
                cpu[cpu.size() / 2], times.back(), TargetMs);
    return median < TargetMs ? 0 : 1;
}
