// A day in 24 minutes: the real program under a private Xvfb, its clock 60 times fast
// (libfaketime), for 24 simulated hours against skyvane-server. The server's clock is frozen
// and moved by the benchmark in step with the program's, so it names a new model run every 6
// hours (00z, 06z, 12z, 18z) exactly when the program's clock passes the hour. Five locations,
// the ticker shown, the periods a new installation has, the server's messages on their
// interval, a tornado warning for an hour every 6 hours and a personal alert below freezing.
// A user looks at the forecast maps: after the start and after every new model run (whose
// catalogue brings the first category back) the benchmark chooses them in the Menu list, and
// every simulated hour it steps the Time list on, so map frames gather in the temp folder
// beside the radar frames and only the 720-minute purge clears them.
//
// Checks: the program keeps running; its resident memory (VmRSS) grows by under 5 MB after
// the first simulated hour; the temp folder stays bounded by the purge (nothing in it older
// than the 720-minute expiry plus a tick, and no more files at the end than at half time);
// every model run the server publishes is fetched (its catalogue is in the server's log) and
// skyv.dat is written after it, holding that run's forecasts. Prints a line per simulated hour
// and a table of figures; exits 1 when a check fails, 2 when the run could not be set up.
//
//     bench_soak [--hours 24] [--factor 60] [--start 2025-12-31T12:00:00Z] [--keep]
//
// The program's home folder (settings, skyv.dat, temp), its output and the server's request
// log (a mark at the end of every simulated hour) are left in place with --keep, which also
// saves a screenshot of the main window at the end, or when a check fails.
//
// Run it from a release build: AddressSanitizer's shadow memory and quarantine inflate the
// resident memory.
//
// File times stay real under libfaketime (the program reads them with fstatat, which it does
// not fake), while the program's clock runs ahead: a file just written would look hours old to
// the purge. The benchmark therefore moves the time of every new file in the temp folder to
// the moment the program's clock gave when it was written, as a real day would have it. The
// simulated day must lie before the real date, so that a file not yet moved looks written in
// the future and is never purged early.

#include "bench/BenchWorld.h"
#include "bench/ResidentMemory.h"
#include "bench/ShownPanels.h"
#include "core/DateText.h"
#include "core/LocationKeys.h"
#include "core/SettingsKeys.h"
#include "core/WeatherState.h"
#include "tests/support/FastClock.h"
#include "tests/support/LocalServer.h"
#include "tests/support/XvfbDisplay.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <vector>

namespace {

constexpr double GrowthTargetMegabytes = 5.0;
constexpr qint64 Hour = 3600;
constexpr qint64 ExpirySeconds = 720 * 60;
constexpr qint64 RunSpacing = 6 * Hour;
// The purge compares whole minutes and runs once a 30-second tick; the benchmark looks every
// 250 ms real, 15 s at 60 times.
constexpr qint64 PurgeSlackSeconds = 3 * 60;
// The forecast period of a new installation is 60 minutes: a run published later than this
// before the end may not have been seen yet.
constexpr qint64 RunPickupSeconds = 75 * 60;
constexpr int Locations = 5;
// Where the main window's Menu (CategorySelection) and Time lists can be clicked, in window
// pixels.
const QPoint CategoryListPoint(400, 28);
const QPoint TimeListPoint(712, 28);

struct Place
{
    const char *zip, *city, *state, *zone, *lat, *lon, *dst, *office, *site, *siteLat, *siteLon;
};

const Place Places[Locations] = {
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
    for (int slot = 0; slot < Locations; ++slot) {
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
    // Chicago scrolls its tornado warnings and a personal alert below freezing.
    LocationProfile &chicago = state.LocationProfiles[1];
    for (const Profile::Field f : {Profile::TornadoWarning, Profile::NWSAlertMessage, Profile::SKYVPersonalAlert,
                                   Profile::MinimumTemperature, Profile::SKYVAlertMessage})
        chicago[f] = QStringLiteral("1");
    chicago[Profile::MinimumTemperatureThreshold] = QStringLiteral(" 32 ");
    state.LocationIndexMax = QString::number(Locations - 1);
    OptionsStore &options = state.SystemOptions;
    ShowEveryPanel(options);
    // The periods a new installation has: warnings 5, radar 10, conditions 15, forecasts 60 min.
    options.setListIndex(OptionList::NWSIndexMax, 3);
    options.setListIndex(OptionList::NexradIndexMax, 0);
    options.setListIndex(OptionList::CurrentConditionsIndexMax, 2);
    options.setListIndex(OptionList::ForecastIndexMax, 11);
    SaveSettingsKey();
    SaveOptionsKey();
    SaveLocationKeys();
}

// The program's clock: `start` at the real moment `realStartMs`, `factor` times fast.
struct FastTime
{
    qint64 start = 0; // seconds since the epoch
    qint64 realStartMs = 0;
    int factor = 60;

    qint64 at(qint64 realMs) const { return start + (realMs - realStartMs) * factor / 1000; }
    qint64 now() const { return at(QDateTime::currentMSecsSinceEpoch()); }
};

struct TempFolder
{
    int files = 0;
    qint64 bytes = 0;
    qint64 oldestAge = 0; // seconds, on the program's clock
};

// Moves every file written on the real clock to the program's clock, and measures the folder.
TempFolder KeepTempOnProgramClock(const QString &folder, const FastTime &clock)
{
    TempFolder result;
    const qint64 realFloor = clock.realStartMs / 1000 - 60; // times before this are already moved
    const qint64 now = clock.now();
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        struct stat info;
        const QByteArray path = QFile::encodeName(entry.absoluteFilePath());
        if (stat(path.constData(), &info) != 0)
            continue;
        qint64 written = info.st_mtim.tv_sec;
        if (written >= realFloor) {
            const qint64 realMs = qint64(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1000000;
            written = clock.at(realMs);
            const struct timespec times[2] = {{written, 0}, {written, 0}};
            utimensat(AT_FDCWD, path.constData(), times, 0);
        }
        ++result.files;
        result.bytes += info.st_size;
        result.oldestAge = std::max(result.oldestAge, now - written);
    }
    return result;
}

qint64 ModifiedMs(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() ? info.lastModified().toMSecsSinceEpoch() : 0;
}

QString IsoTime(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ"));
}

qint64 FloorToRun(qint64 seconds) { return seconds - ((seconds % RunSpacing) + RunSpacing) % RunSpacing; }

QString RunName(qint64 run)
{
    return QDateTime::fromSecsSinceEpoch(run, Qt::UTC).toString(QStringLiteral("HH")) + QLatin1Char('z');
}

// The model run whose forecasts a skyv.dat holds: its first hourly period starts an hour after
// the run. The file opens with 16 lines of current conditions per location, then the first
// hourly period of location 0, whose first value is its time (GMT). -1 when unreadable.
qint64 RunInCacheFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> lines = file.readAll().split('\n');
    const int firstHourLine = 16 * Locations;
    if (lines.size() <= firstHourLine)
        return -1;
    const QDateTime firstHour = ParseDateText(QString::fromLatin1(lines[firstHourLine].trimmed()));
    return firstHour.isValid() ? firstHour.toSecsSinceEpoch() - Hour : -1;
}

// The model runs whose catalogues the program fetched, each once, in order: "12z", "18z" ...
QStringList FetchedRuns(const QStringList &log)
{
    static const QRegularExpression catalogue(QStringLiteral(R"(^/skyvane/products/products\.(\d\dz)\.sys)"));
    QStringList runs;
    for (const QString &request : log) {
        const QRegularExpressionMatch m = catalogue.match(request);
        if (m.hasMatch() && (runs.isEmpty() || runs.last() != m.captured(1)))
            runs << m.captured(1);
    }
    return runs;
}

int CountRequests(const QStringList &log, const QString &prefix, const QString &containing = QString())
{
    return int(std::count_if(log.begin(), log.end(), [&](const QString &request) {
        return request.startsWith(prefix) && (containing.isEmpty() || request.contains(containing));
    }));
}

struct Save
{
    qint64 at = 0;   // on the program's clock
    qint64 run = -1; // the model run of the forecasts it holds
};

struct HourLine
{
    int hour = 0;
    double megabytes = 0;
    TempFolder temp;
};

struct Options
{
    bool keep = false;
    int hours = 24;
    int factor = 60;
    QDateTime start = QDateTime(QDate(2025, 12, 31), QTime(12, 0), Qt::UTC); // a year's end in every US zone
};

bool ParseOptions(const QStringList &args, Options &options)
{
    for (int i = 1; i < args.size(); i += 2) {
        if (args[i] == QLatin1String("--keep")) {
            options.keep = true;
            --i;
            continue;
        }
        if (i + 1 >= args.size())
            return false;
        if (args[i] == QLatin1String("--hours"))
            options.hours = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--factor"))
            options.factor = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--start"))
            options.start = QDateTime::fromString(args[i + 1], Qt::ISODate);
        else
            return false;
    }
    return options.hours >= 2 && options.factor >= 1 && options.start.isValid();
}

// The program's main window: the 824 x 590 window named Skyvane, while it is shown.
std::optional<XWindow> MainWindow(const XvfbDisplay &x)
{
    for (const XWindow &w : x.windowsNamed(QStringLiteral("Skyvane")))
        if (w.Geometry.size() == QSize(824, 590) && w.Viewable)
            return w;
    return std::nullopt;
}

// Opens a list of the main window and takes the entry below the chosen one, as a user does
// with the mouse and the keyboard.
bool ChooseNextEntry(const XvfbDisplay &x, const XWindow &window, const QPoint &list)
{
    if (!x.clickAt(window, list))
        return false;
    QThread::msleep(300);
    return x.pressKey(QStringLiteral("Down")) && x.pressKey(QStringLiteral("Return"));
}

const char *Verdict(bool passed) { return passed ? "pass" : "FAIL"; }

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    Options options;
    if (!ParseOptions(app.arguments(), options)) {
        std::fprintf(stderr, "usage: bench_soak [--hours N>=2] [--factor F] [--start 2025-12-31T12:00:00Z] [--keep]\n");
        return 2;
    }
    const int hours = options.hours;
    FastTime clock;
    clock.factor = options.factor;
    clock.start = options.start.toSecsSinceEpoch();
    if (clock.start + hours * Hour > QDateTime::currentSecsSinceEpoch() - Hour) {
        std::fprintf(stderr, "the simulated day must end before the real date (see --start)\n");
        return 2;
    }

    XvfbDisplay x;
    LocalServer server;
    if (!StartDisplayAndServer(x, server, {QStringLiteral("--clock"), IsoTime(clock.start)}))
        return 2;
    QTemporaryDir home;
    for (const char *folder : {"config", "data", "run"})
        QDir().mkpath(home.filePath(QLatin1String(folder)));
    QFile::setPermissions(home.filePath(QStringLiteral("run")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    Seed(home.filePath(QStringLiteral("config")), server.baseUrl() + QStringLiteral("/nexrad"));
    const QString appPath = home.filePath(QStringLiteral("data/skyvane"));
    const QString cache = appPath + QStringLiteral("/skyv.dat");
    const QString programLog = home.filePath(QStringLiteral("program.log"));
    QFile serverLog(home.filePath(QStringLiteral("server.log")));
    serverLog.open(QIODevice::WriteOnly);
    qsizetype loggedRequests = 0;

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.insert(QStringLiteral("DISPLAY"), x.display());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("run")));
    env.insert(QStringLiteral("TZ"), QStringLiteral("America/Chicago"));
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    if (!RunClockFast(env, clock.factor, options.start)) {
        std::fprintf(stderr, "libfaketime is missing (Debian package faketime)\n");
        return 2;
    }
    program.setProcessEnvironment(env);
    program.setStandardOutputFile(programLog);
    program.setStandardErrorFile(programLog, QIODevice::Append);
    clock.realStartMs = QDateTime::currentMSecsSinceEpoch();
    program.start(QStringLiteral(SKYVANE_PROGRAM), {});
    if (!program.waitForStarted(10000)) {
        std::fprintf(stderr, "the program did not start\n");
        return 2;
    }
    const qint64 pid = program.processId();
    std::printf("soak: %d simulated hours from %s, %d times real speed (about %d real minutes)\n", hours,
                qPrintable(IsoTime(clock.start)), clock.factor, hours * 60 / clock.factor);
    std::printf("%5s %8s %7s %9s %8s %6s %6s\n", "hour", "RSS MB", "temp", "temp KB", "oldest", "saves", "runs");
    std::fflush(stdout);

    std::vector<HourLine> lines;
    std::vector<Save> saves;
    qint64 lastSaveMs = 0;
    int nextHour = 1;
    int nextWarningHour = 3;
    bool mapsWanted = false; // the catalogue was listed again: choose the forecast maps
    int mapsChosen = 0, timeSteps = 0;
    qint64 oldestAfterExpiry = 0;
    TempFolder halfTime, most;
    double highestMegabytes = 0;
    bool ran = true;
    while (nextHour <= hours) {
        if (program.state() != QProcess::Running) {
            ran = false;
            break;
        }
        const qint64 now = clock.now();
        server.control(QStringLiteral("/_control/clock?set=") + IsoTime(now));
        const TempFolder temp = KeepTempOnProgramClock(appPath + QStringLiteral("/temp"), clock);
        most.files = std::max(most.files, temp.files);
        most.bytes = std::max(most.bytes, temp.bytes);
        // Files of the first 12 hours are due for the purge only once those hours are past.
        if (now - clock.start > ExpirySeconds)
            oldestAfterExpiry = std::max(oldestAfterExpiry, temp.oldestAge);
        const qint64 savedMs = ModifiedMs(cache);
        if (savedMs != lastSaveMs && savedMs != 0) {
            lastSaveMs = savedMs;
            saves.push_back({now, RunInCacheFile(cache)});
            mapsWanted = true;
        }
        if (mapsWanted) {
            if (const auto window = MainWindow(x); window && ChooseNextEntry(x, *window, CategoryListPoint)) {
                mapsWanted = false;
                ++mapsChosen;
            }
        }
        const double megabytes = ResidentMegabytes(pid);
        const int hour = int((now - clock.start) / Hour);
        if (hour >= 1)
            highestMegabytes = std::max(highestMegabytes, megabytes);
        if (hour >= nextWarningHour) {
            server.control(
                QStringLiteral("/_control/bulletin?pc=60601&type=TOR&minutes=60&text=")
                + QString::fromLatin1(QUrl::toPercentEncoding(QStringLiteral("Tornado Warning for Cook County. Take cover now."))));
            nextWarningHour += 6;
        }
        if (hour >= nextHour) {
            const QStringList requests = server.requestLog();
            serverLog.write(QStringLiteral("# to hour %1\n").arg(hour).toLatin1());
            for (qsizetype i = loggedRequests; i < requests.size(); ++i)
                serverLog.write(requests[i].toLatin1() + '\n');
            loggedRequests = requests.size();
            serverLog.flush();
            const HourLine line{hour, megabytes, temp};
            lines.push_back(line);
            std::printf("%5d %8.1f %7d %9lld %8s %6d %6lld\n", line.hour, line.megabytes, temp.files,
                        static_cast<long long>(temp.bytes / 1024),
                        qPrintable(QStringLiteral("%1 min").arg(temp.oldestAge / 60)), int(saves.size()),
                        static_cast<long long>(FetchedRuns(requests).size()));
            std::fflush(stdout);
            if (hour == hours / 2)
                halfTime = temp;
            if (const auto window = MainWindow(x); window && mapsChosen > 0 && ChooseNextEntry(x, *window, TimeListPoint))
                ++timeSteps;
            nextHour = hour + 1;
        }
        QThread::msleep(250);
    }
    const qint64 end = clock.now();
    const QStringList log = server.requestLog();
    if (const auto window = MainWindow(x); window && options.keep)
        x.screenshot(window->Geometry).save(home.filePath(QStringLiteral("main-window.png")));

    program.terminate();
    if (!program.waitForFinished(15000)) {
        program.kill();
        program.waitForFinished(5000);
    }

    // The runs the server published after the start, early enough to be fetched before the end.
    // The start-up fetched the run of its moment; the later catalogues must be these, in order.
    QStringList published, savedPublished;
    const QStringList fetched = FetchedRuns(log);
    for (qint64 run = FloorToRun(clock.start) + RunSpacing; run + RunPickupSeconds <= end; run += RunSpacing) {
        published << RunName(run);
        if (std::any_of(saves.begin(), saves.end(), [&](const Save &s) { return s.run == run && s.at >= run; }))
            savedPublished << RunName(run);
    }
    QStringList savedRuns;
    for (const Save &save : saves)
        savedRuns << (save.run < 0 ? QStringLiteral("?") : RunName(save.run));

    const double firstMegabytes = lines.empty() ? -1 : lines.front().megabytes;
    const double lastMegabytes = lines.empty() ? -1 : lines.back().megabytes;
    const double grown = lastMegabytes - firstMegabytes;
    const TempFolder last = lines.empty() ? TempFolder() : lines.back().temp;
    const bool fullDay = hours * Hour >= 2 * ExpirySeconds;

    const bool memoryFlat = firstMegabytes > 0 && ran && grown < GrowthTargetMegabytes;
    const bool tempBounded = oldestAfterExpiry <= ExpirySeconds + PurgeSlackSeconds
        && (!fullDay || last.files <= halfTime.files + halfTime.files / 10 + 10);
    const bool fetchedEach = fetched.mid(1, published.size()) == published;
    const bool savedEach = savedPublished == published;

    std::printf("\n%-34s %s\n", "figure", "value");
    std::printf("%-34s %.1f of %d (start %s, clock x%d)\n", "simulated hours", double(end - clock.start) / Hour, hours,
                qPrintable(IsoTime(clock.start)), clock.factor);
    std::printf("%-34s %s%s\n", "kept running", ran ? "yes" : "NO, ended ",
                ran ? "" : qPrintable(QStringLiteral("with status %1").arg(program.exitCode())));
    std::printf("%-34s %.1f MB\n", "RSS after hour 1", firstMegabytes);
    std::printf("%-34s %.1f MB (highest after hour 1: %.1f MB)\n", "RSS at the end", lastMegabytes, highestMegabytes);
    std::printf("%-34s %+.1f MB (target < %.0f MB)\n", "RSS growth after hour 1", grown, GrowthTargetMegabytes);
    std::printf("%-34s %d files, %lld KB\n", "temp folder, most", most.files, static_cast<long long>(most.bytes / 1024));
    std::printf("%-34s %d files (%lld KB) at half time, %d files (%lld KB) at the end\n", "temp folder", halfTime.files,
                static_cast<long long>(halfTime.bytes / 1024), last.files, static_cast<long long>(last.bytes / 1024));
    std::printf("%-34s %lld min (expiry 720 min)\n", "oldest temp file once due", static_cast<long long>(oldestAfterExpiry / 60));
    std::printf("%-34s chosen %d times, time list stepped %d times; %d frames fetched\n", "forecast maps", mapsChosen,
                timeSteps, CountRequests(log, QStringLiteral("/skyvane/images/")));
    std::printf("%-34s %s\n", "model runs published", qPrintable(published.join(QLatin1Char(' '))));
    std::printf("%-34s %s\n", "catalogues fetched (server log)", qPrintable(fetched.join(QLatin1Char(' '))));
    std::printf("%-34s %d, holding runs %s\n", "skyv.dat saves", int(saves.size()), qPrintable(savedRuns.join(QLatin1Char(' '))));
    std::printf("%-34s %d meta, %d hourly and %d extended forecast, %d bulletin, %d message, %d radar; %lld in all\n",
                "requests (server log)", CountRequests(log, QStringLiteral("/skyvane/data/forecast.asp"), QStringLiteral("d=meta")),
                CountRequests(log, QStringLiteral("/skyvane/data/forecast.asp"), QStringLiteral("&st=")),
                CountRequests(log, QStringLiteral("/skyvane/data/forecast.asp"), QStringLiteral("fcsttype=extended")),
                CountRequests(log, QStringLiteral("/skyvane/data/bulletins.asp")),
                CountRequests(log, QStringLiteral("/skyvane/messages/")), CountRequests(log, QStringLiteral("/nexrad/")),
                static_cast<long long>(log.size()));

    std::printf("\ncheck: kept running                  %s\n", Verdict(ran));
    std::printf("check: memory flat after hour 1       %s\n", Verdict(memoryFlat));
    std::printf("check: temp folder bounded by purge   %s%s\n", Verdict(tempBounded),
                fullDay ? "" : " (file count not compared: shorter than 24 hours)");
    std::printf("check: every new model run fetched    %s\n", Verdict(fetchedEach));
    std::printf("check: skyv.dat saved after each run  %s\n", Verdict(savedEach));
    const bool passed = ran && memoryFlat && tempBounded && fetchedEach && savedEach;
    if (!passed || options.keep) {
        home.setAutoRemove(false);
        std::printf("left in place: %s (program.log, server.log, config, data, main-window.png)\n", qPrintable(home.path()));
    }
    std::printf("result: %s\n", passed ? "PASS" : "FAIL");
    return passed ? 0 : 1;
}
