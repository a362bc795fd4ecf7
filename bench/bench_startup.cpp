// From process start to the main window shown with its first product, with five locations
// set up and a warm local server: under 2 s. Resident memory once start-up has finished:
// under 120 MB. Runs the real program under a private Xvfb against skyvane-server on the port
// the program's server-table address was built for. The program is installed (its pictures
// laid out by a first start) but each measured run starts without cached weather or temp
// files, so it downloads everything.

#include "core/LocationKeys.h"
#include "core/SettingsKeys.h"
#include "core/WeatherState.h"
#include "tests/support/LocalServer.h"
#include "tests/support/PortWait.h"
#include "tests/support/XvfbDisplay.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr double TargetSeconds = 2.0;
constexpr double TargetMegabytes = 120.0;
constexpr int MeasuredRuns = 3;
constexpr int CacheLines = 5 * 1143;

struct Place
{
    const char *zip, *city, *state, *zone, *lat, *lon, *dst, *office, *site, *siteLat, *siteLon;
};

const Place Places[5] = {
    {"10001", "New York", "NY", "-5", "40.75", "-74", "1", "OKX", "kokx", "40.8655", "-72.8638"},
    {"60601", "Chicago", "IL", "-6", "41.89", "-87.62", "1", "LOT", "klot", "41.6045", "-88.0847"},
    {"85004", "Phoenix", "AZ", "-7", "33.45", "-112.07", "0", "PSR", "kiwa", "33.2891", "-111.67"},
    {"99501", "Anchorage", "AK", "-9", "61.22", "-149.88", "1", "AFC", "pahg", "60.7259", "-151.3515"},
    {"96813", "Honolulu", "HI", "-10", "21.32", "-157.85", "0", "HFO", "phmo", "21.1328", "-157.1803"},
};

void Seed(const QString &configHome, const QString &radarServer)
{
    qputenv("XDG_CONFIG_HOME", configHome.toLocal8Bit());
    WeatherState &state = State();
    state.reset();
    for (int slot = 0; slot < 5; ++slot) {
        const Place &place = Places[slot];
        LocationProfile &p = state.LocationProfiles[static_cast<size_t>(slot)];
        p[Profile::ZipCode] = place.zip;
        p[Profile::City] = place.city;
        p[Profile::State] = place.state;
        p[Profile::TimeZone] = place.zone;
        p[Profile::Latitude] = place.lat;
        p[Profile::Longitude] = place.lon;
        p[Profile::Title] = QStringLiteral("%1, %2").arg(QLatin1String(place.city), QLatin1String(place.state));
        p[Profile::Dst] = place.dst;
        p[Profile::NWSForecastOffice] = place.office;
        p[Profile::NEXRADLocation] = place.site;
        p[Profile::NEXRADLatitude] = place.siteLat;
        p[Profile::NEXRADLongitude] = place.siteLon;
        p[Profile::NEXRADServer] = radarServer;
    }
    state.LocationIndexMax = QStringLiteral("4");
    SaveSettingsKey();
    SaveLocationKeys();
}

bool MainWindowShown(const XvfbDisplay &x)
{
    for (const XWindow &w : x.windowsNamed(QStringLiteral("Skyvane")))
        if (w.Geometry.size() == QSize(824, 590) && w.Viewable)
            return true;
    return false;
}

int LineCount(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? static_cast<int>(file.readAll().count("\r\n")) : -1;
}

double ResidentMegabytes(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

struct Run
{
    double seconds = -1;
    double megabytes = -1;
};

Run StartOnce(const XvfbDisplay &x, const QTemporaryDir &home)
{
    const QString config = home.filePath(QStringLiteral("config"));
    const QString data = home.filePath(QStringLiteral("data"));
    const QString runtime = home.filePath(QStringLiteral("run"));
    // No cached weather: the cache file and the downloads of the run before are gone.
    QFile::remove(data + QStringLiteral("/skyvane/skyv.dat"));
    QDir(data + QStringLiteral("/skyvane/temp")).removeRecursively();

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.insert(QStringLiteral("DISPLAY"), x.display());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    env.insert(QStringLiteral("XDG_DATA_HOME"), data);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);

    Run run;
    QElapsedTimer clock;
    clock.start();
    program.start(QStringLiteral(SKYVANE_PROGRAM), {});
    program.waitForStarted(10000);
    QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired() && program.state() == QProcess::Running && !MainWindowShown(x))
        QThread::msleep(5);
    if (MainWindowShown(x))
        run.seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    // Start-up has finished once the cache is saved and the steps after the window are done.
    const QString cache = data + QStringLiteral("/skyvane/skyv.dat");
    while (!deadline.hasExpired() && LineCount(cache) != CacheLines)
        QThread::msleep(50);
    QThread::msleep(1000);
    run.megabytes = ResidentMegabytes(program.processId());
    program.terminate();
    if (!program.waitForFinished(10000)) {
        program.kill();
        program.waitForFinished(5000);
    }
    return run;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    XvfbDisplay x;
    if (!x.start()) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 2;
    }
    LocalServer server;
    if (!WaitForFreePort(SKYVANE_SERVER_PORT, 300000) || !server.start({QStringLiteral("--port"), QString::number(SKYVANE_SERVER_PORT)})) {
        std::fprintf(stderr, "skyvane-server did not start on port %d (is it taken?)\n", SKYVANE_SERVER_PORT);
        return 2;
    }
    QTemporaryDir home;
    for (const char *folder : {"config", "data", "run"})
        QDir().mkpath(home.filePath(QLatin1String(folder)));
    QFile::setPermissions(home.filePath(QStringLiteral("run")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    Seed(home.filePath(QStringLiteral("config")), server.baseUrl() + QStringLiteral("/nexrad"));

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
