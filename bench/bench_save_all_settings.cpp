// SaveAllSettings with five locations set up must take under 50 ms: it writes the Settings
// and Options keys, 5 x 85 location values and the 5715-line cache data file.

#include "core/AllSettings.h"
#include "core/WeatherState.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr double TargetMs = 50.0;
constexpr int Runs = 30;

// Fills every location slot, with texts in the observations and in all hourly and extended slots,
// so that a save has realistic amounts of text to write.
void FillFiveLocations()
{
    WeatherState &state = State();
    state.LocationIndexMax = QStringLiteral("4");
    for (int slot = 0; slot < LocationSlots; ++slot) {
        // Joins the field's name and the slot number, so the same field differs from one location
        // to the next.
        for (const StoredField &field : StoredLocationFields())
            state.LocationProfiles[slot][field.index] = QStringLiteral("%1 %2").arg(field.name).arg(slot);
        CurrentObservation &obs = state.CurrentObservations[slot];
        obs.ObsTimeLocal = obs.ObsTimeServer = QStringLiteral("12/17/2026 4:00:00 AM");
        obs.Desc = QStringLiteral("Partly Cloudy");
        for (HourlyForecastSlot &hour : state.HourlyForecasts[slot]) {
            hour.Ut = hour.Lt = QStringLiteral("12/17/2026 5:00:00 AM");
            hour.Desc = QStringLiteral("Mostly Sunny");
            hour.Tf = QStringLiteral("72");
        }
        for (ExtendedForecastSlot &day : state.ExtendedForecasts[slot]) {
            day.Ut = QStringLiteral("12/18/2026 12:00:00 PM");
            day.Desc = QStringLiteral("Chance of Rain");
        }
    }
    for (QString &url : state.FrameUrls)
        url = QStringLiteral("http://127.0.0.1:8990/images/frame.gif");
}

} // namespace

int main()
{
    QTemporaryDir config;
    QTemporaryDir appPath;
    if (!config.isValid() || !appPath.isValid()) {
        std::fprintf(stderr, "cannot create temporary folders\n");
        return 2;
    }
    // Sends the settings to a temporary folder, so the bench does not overwrite those of the user
    // running it. It must be set before the first save, as Qt looks up the settings folder from
    // this variable.
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    // The order matters: the state is reset first, and only then given its folder and its
    // locations.
    State().reset();
    State().AppPath = appPath.path();
    FillFiveLocations();

    // Kept out of the timings, so that every timed run rewrites existing files.
    SaveAllSettings(); // first save creates the files
    std::vector<double> times;
    for (int run = 0; run < Runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        SaveAllSettings();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    // Element 15 of the 30 sorted times. Only this figure is held to the target; the worst is
    // printed for information.
    const double median = times[times.size() / 2];
    const double worst = times.back();
    std::printf("SaveAllSettings, 5 locations, %d runs: median %.2f ms, worst %.2f ms (target < %.0f ms)\n",
                Runs, median, worst, TargetMs);
    return median < TargetMs ? 0 : 1;
}
