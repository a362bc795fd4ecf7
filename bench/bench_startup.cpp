// From process start to the main window shown with its first product, with five locations
// set up and a warm local server: under 2 s. Resident memory once start-up has finished:
// under 120 MB. Runs the real program under a private Xvfb against skyvane-server on the port
// the program's server-table address was built for. The program is installed (its pictures
// laid out by a first start) but each measured run starts without cached weather or temp
// files, so it downloads everything.

#include "bench/BenchWorld.h"
#include "bench/ResidentMemory.h"
#include "tests/support/LocalServer.h"
#include "tests/support/ProgramHome.h"
#include "tests/support/ProgramScreen.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr double TargetSeconds = 2.0;
constexpr double TargetMegabytes = 120.0;
constexpr int MeasuredRuns = 3;
constexpr int CacheLines = 5 * CacheLinesPerLocation;

struct Run
{
    double seconds = -1;
    double megabytes = -1;
};

Run StartOnce(const XvfbDisplay &x, const ProgramHome &home)
{
    // No cached weather: the cache file and the downloads of the run before are gone.
    QFile::remove(home.cacheFile());
    QDir(home.appPath() + QStringLiteral("/temp")).removeRecursively();

    QProcess program;
    const QProcessEnvironment env = home.environment(x.display());
    Run run;
    QElapsedTimer clock;
    clock.start();
    StartProgram(program, QStringLiteral(SKYVANE_PROGRAM), env);
    program.waitForStarted(10000);
    QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired() && program.state() == QProcess::Running && !MainWindowShown(x))
        QThread::msleep(5);
    if (MainWindowShown(x))
        run.seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    // Start-up has finished once the cache is saved and the steps after the window are done.
    while (!deadline.hasExpired() && LineCount(home.cacheFile()) != CacheLines)
        QThread::msleep(50);
    QThread::msleep(1000);
    run.megabytes = ResidentMegabytes(program.processId());
    StopProgram(program);
    return run;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    XvfbDisplay x;
    LocalServer server;
    if (!StartDisplayAndServer(x, server))
        return 2;
    ProgramHome home;
    home.storeLocations(FiveLocations, server.baseUrl() + QStringLiteral("/nexrad"));

    StartOnce(x, home); // installs, and warms the server, the disk cache and the fonts
    std::vector<Run> runs;
    for (int i = 0; i < MeasuredRuns; ++i)
        runs.push_back(StartOnce(x, home));

    double worstSeconds = 0, worstMegabytes = 0;
    bool failed = false;
    for (const Run &run : runs) {
        std::printf("start to main window: %.3f s, resident after start-up: %.1f MB\n", run.seconds, run.megabytes);
        failed = failed || run.seconds < 0 || run.megabytes < 0;
        worstSeconds = std::max(worstSeconds, run.seconds);
        worstMegabytes = std::max(worstMegabytes, run.megabytes);
    }
    std::printf("worst: %.3f s (target < %.1f s), %.1f MB (target < %.0f MB)\n", worstSeconds, TargetSeconds,
                worstMegabytes, TargetMegabytes);
    if (failed) {
        std::fprintf(stderr, "a run did not finish its start-up\n");
        return 2;
    }
    return worstSeconds < TargetSeconds && worstMegabytes < TargetMegabytes ? 0 : 1;
}
