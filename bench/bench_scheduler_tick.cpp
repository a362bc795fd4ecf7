// An update-timer tick with nothing due must take under 1 ms: it purges the temp folder
// (here 150 fresh files: three hours of radar frames of five locations at the default
// 10-minute period and the frames of one forecast product) and rotates the
// server messages, and advances the counters of every other kind of work.

#include "core/TempFolder.h"
#include "core/TempPurge.h"
#include "core/WeatherState.h"
#include "player/UpdateScheduler.h"
#include "tests/player/RecordingServices.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr double TargetMs = 1.0;
constexpr int Runs = 500;
constexpr int TempFiles = 150;

// The real temp purge; every other call is only noted.
class TickServices : public RecordingServices
{
public:
    void PurgeTempFiles() override { ::PurgeTempFiles(); }
};

void DefaultOptions()
{
    OptionsStore &options = State().SystemOptions;
    options.setListIndex(OptionList::NWSIndexMax, 3);
    options.setListIndex(OptionList::NexradIndexMax, 0);
    options.setListIndex(OptionList::CurrentConditionsIndexMax, 2);
    options.setListIndex(OptionList::ForecastIndexMax, 11);
    State().Hosts.MessageInterval = QStringLiteral("300");
}

} // namespace

int main()
{
    QTemporaryDir appPath;
    if (!appPath.isValid()) {
        std::fprintf(stderr, "cannot create a temporary folder\n");
        return 2;
    }
    State().reset();
    State().AppPath = appPath.path();
    State().LocationIndexMax = QStringLiteral("4");
    DefaultOptions();
    QDir().mkpath(TempFolderPath());
    for (int i = 0; i < TempFiles; ++i) {
        QFile file(TempFilePath(QStringLiteral("nexr.k%1.121720260400.png").arg(i, 3, 10, QLatin1Char('0'))));
        if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray(2048, 'x')) != 2048) {
            std::fprintf(stderr, "cannot write the temp files\n");
            return 2;
        }
    }

    TickServices services;
    std::vector<double> times;
    for (int run = 0; run < Runs; ++run) {
        State().Scheduler = SchedulerCounters{}; // nothing comes due
        services.calls.clear();
        QElapsedTimer timer;
        timer.start();
        UpdateTimer_Timer(services);
        times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    if (services.calls != QStringList{QStringLiteral("RotateServerMessages")}
        || QDir(TempFolderPath()).entryList(QDir::Files).size() != TempFiles) {
        std::fprintf(stderr, "the tick did other work than expected\n");
        return 2;
    }
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    const double p95 = times[times.size() * 95 / 100];
    std::printf("scheduler tick, nothing due, %d temp files: median %.3f ms, 95th percentile %.3f ms, max %.3f ms "
                "(target < %.1f ms)\n",
                TempFiles, median, p95, times.back(), TargetMs);
    return median < TargetMs ? 0 : 1;
}
