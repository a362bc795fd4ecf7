// How late the real program's event loop answers, while it starts, while an update tick takes
// up a new model run, while the radar is refreshed, and on a first start from an empty home.
// Targets: in every phase after the main window is shown, no timer firing more than 25 ms late
// and the 99th percentile under 8 ms; on a first start, the first paint within 150 ms of the
// server table arriving.
//
// The program runs under a private Xvfb against skyvane-server on the port it was built for,
// with a probe preloaded (bench/LatenessProbe.cpp, LD_PRELOAD) that fires a precise 1 ms timer
// on the UI thread and records every firing, the main window's show, the first paint and the
// update timer's ticks on the machine's monotonic clock. A firing's lateness is its gap to the
// firing before, less the 1 ms interval. The server logs when each request arrived on the same
// clock.
//
// The runs, in order:
//  1. A warm-up start with five locations set up: lays the program's files out, warms the
//     server's pictures, the disk cache and the fonts. Not measured.
//  2. A first start from an empty home: the files are laid out, the server table is fetched
//     and the setup wizard opens over the empty main window. Once it is quiet the benchmark
//     goes through the wizard from the keyboard and mouse (the e-mail address, Chicago's zip
//     code, a few alert choices, a title) and presses Done, which downloads the location's
//     weather, saves and shows the main window with it.
//  3. A start with five locations set up and no weather cached, so everything is downloaded,
//     on a clock (libfaketime) set 4 minutes before a model run is due. Once it has settled
//     the benchmark moves the program's clock (and the server's) on by 30 s at a time, so the
//     30-second update timer ticks once per move: the forecast period is 5 minutes, so the
//     10th tick finds the new model run and takes it up; after it the benchmark clicks the
//     radar thumbnail, so the 20th tick, at the radar period of 10 minutes, refreshes the
//     frames of every location and the radar loop shown.
//
// A phase runs from its start until the program is quiet again, and at least one second. The
// start-up's and the first start's phases start at the main window's show, so its first paint
// is in them; the update ticks' at the update timer's tick; Done's at the key press on Done. Quiet is, after the last request of
// the phase, the first firing from which the timer fires on time (under 3 ms late, not counting
// the waits for a processor that other processes cause) for 400 ms. The figures are over the
// firings in that window. Of a firing whose gap began before the phase, only the part after its
// start counts. The time from the main window's show to its first paint on the screen, and
// the two phases from that paint on, are printed beside them.
//
//     bench_lateness [--keep] [--program path/to/skyvane]
//
// Run it from a release build (RelWithDebInfo): the sanitizers slow the program several times.
// --keep leaves the probe files, the program's output and a list of the stalls (stalls.tsv:
// phase, from and to on the monotonic clock in ns, length in ms, the part not spent waiting for
// a processor, the processor time used, ms into the phase, the window, input and timer events
// within) in place. --program measures another build of the program
// (built for the same server port), e.g. an earlier one to compare with.

#include "bench/BenchWorld.h"
#include "bench/LatenessRecord.h"
#include "bench/ShownPanels.h"
#include "core/SettingsKeys.h"
#include "core/WeatherState.h"
#include "tests/support/FastClock.h"
#include "tests/support/LocalServer.h"
#include "tests/support/ProgramHome.h"
#include "tests/support/ProgramScreen.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <limits>
#include <cstdio>
#include <ctime>
#include <functional>
#include <optional>
#include <vector>

namespace {

constexpr double MaxTargetMs = 25.0;
constexpr double P99TargetMs = 8.0;
constexpr double FirstPaintTargetMs = 150.0;
constexpr qint64 Ms = 1'000'000; // in nanoseconds
constexpr qint64 ProbeIntervalNs = 1 * Ms;
constexpr qint64 QuietLatenessNs = 3 * Ms;
constexpr qint64 QuietSpanNs = 400 * Ms;
constexpr qint64 ShortestWindowNs = 1000 * Ms;
constexpr double StallListedMs = 4.0;
constexpr int CacheLines = 5 * CacheLinesPerLocation;
constexpr qint64 TickSeconds = 30;
constexpr int ModelRunTick = 10;  // the forecast period of 5 minutes
constexpr int RadarTick = 20;     // the radar period of 10 minutes
constexpr qint64 LeadBeforeRun = 240; // seconds from the start to the next model run
// Where the radar thumbnail of the main window can be clicked, in window pixels.
const QPoint ThumbnailPoint(87, 312);
// Where the setup wizard's alert choices are, in its window.
const QPoint TornadoWarning(40, 70);
const QPoint NWSAlertMessage(160, 138);
const QPoint MaximumTemperature(72, 62);
const QPoint HeavyRain(32, 70);
const QString ChicagoLookup = QStringLiteral("/skyvane/data/location_setup.asp?pc=60601&t=xml");

qint64 MonotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// ---- what the probe and the server recorded ----

struct Recording
{
    std::vector<qint64> fires;          // the probe timer's firings, in order
    std::vector<qint64> waited;         // the UI thread's wait for a processor until each
    std::vector<qint64> cpu;            // the processor time the UI thread had used until each
    std::vector<qint64> shown;          // the main window's show events
    qint64 mainPainted = 0;             // its first paint on the screen
    std::vector<qint64> ticks;          // the update timer's ticks
    std::vector<qint64> presses;        // keys and mouse buttons pressed in the program's windows
    qint64 firstPaintDone = 0;
};

// Reads a probe file as it grows.
class ProbeReader
{
public:
    explicit ProbeReader(QString path) : m_path(std::move(path)) {}

    const Recording &update()
    {
        QFile file(m_path);
        if (file.open(QIODevice::ReadOnly) && file.seek(m_read)) {
            const QByteArray bytes = file.readAll();
            const qsizetype count = bytes.size() / qsizetype(sizeof(LatenessRecord));
            const auto *records = reinterpret_cast<const LatenessRecord *>(bytes.constData());
            for (qsizetype i = 0; i < count; ++i)
                add(records[i]);
            m_read += count * qsizetype(sizeof(LatenessRecord));
        }
        return m_recording;
    }

private:
    void add(const LatenessRecord &record)
    {
        switch (record.kind) {
        case LatenessRecord::TimerFired:
            m_recording.fires.push_back(record.ns);
            m_recording.waited.push_back(record.waitedNs);
            m_recording.cpu.push_back(record.cpuNs);
            break;
        case LatenessRecord::MainWindowShown:
            m_recording.shown.push_back(record.ns);
            break;
        case LatenessRecord::UpdateTick:
            m_recording.ticks.push_back(record.ns);
            break;
        case LatenessRecord::InputPressed:
            m_recording.presses.push_back(record.ns);
            break;
        case LatenessRecord::MainWindowPainted:
            if (m_recording.mainPainted == 0)
                m_recording.mainPainted = record.ns;
            break;
        case LatenessRecord::FirstPaintDone:
            if (m_recording.firstPaintDone == 0)
                m_recording.firstPaintDone = record.ns;
            break;
        default:
            break;
        }
    }

    QString m_path;
    qint64 m_read = 0;
    Recording m_recording;
};

struct Request
{
    qint64 ns = 0;
    QString target;
};

std::vector<Request> ServerLog(LocalServer &server)
{
    std::vector<Request> log;
    for (const LocalServer::TimedRequest &request : server.timedRequestLog())
        log.push_back({request.atUs * 1000, request.request});
    return log;
}

// ---- phases ----

struct Phase
{
    explicit Phase(QString phaseName, bool hasTargets = true) : name(std::move(phaseName)), targeted(hasTargets) {}
    QString name;
    bool targeted = true;
    int windows = 0;   // the stretches of time it is made of
    qint64 spanNs = 0; // their length in all
    std::vector<double> latenessMs;
    std::vector<double> ownMs;    // the same, less the waits for a processor
    std::vector<double> cpuMs;    // the processor time the UI thread used within each gap
    std::vector<qint64> starts;   // of its windows
    struct Stall
    {
        qint64 from = 0, to = 0;
        double ownMs = 0;
        double cpuMs = 0; // of which the UI thread ran
    };
    std::vector<Stall> stalls;    // firings at least StallListedMs late
};

// What the probe noted of the events a stall may be made of (<probe file>.events).
struct NotedEvent
{
    qint64 ns = 0;
    QString what; // "Expose MainFormWindow"
};

std::vector<NotedEvent> ReadEvents(const QStringList &probeFiles)
{
    static const QHash<int, QString> names = {
        {1, QStringLiteral("Timer")}, {2, QStringLiteral("MousePress")}, {3, QStringLiteral("MouseRelease")},
        {6, QStringLiteral("KeyPress")}, {14, QStringLiteral("Resize")}, {17, QStringLiteral("Show")},
        {77, QStringLiteral("UpdateRequest")}, {206, QStringLiteral("Expose")},
    };
    std::vector<NotedEvent> events;
    for (const QString &probeFile : probeFiles) {
        QFile file(probeFile + QStringLiteral(".events"));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : file.readAll().split('\n')) {
            const QList<QByteArray> fields = line.split(' ');
            if (fields.size() < 3)
                continue;
            const int type = fields[1].toInt();
            const QString name = fields.size() > 3 && !fields[3].isEmpty() ? QString::fromUtf8(fields[3]) : QString::fromUtf8(fields[2]);
            events.push_back({fields[0].toLongLong(), names.value(type, QString::number(type)) + QLatin1Char(' ') + name});
        }
    }
    std::sort(events.begin(), events.end(), [](const NotedEvent &a, const NotedEvent &b) { return a.ns < b.ns; });
    return events;
}

// Writes the stalls of the phases, one line each: the phase, the moment the loop was last
// free and the moment it was free again (monotonic ns), its length in ms, the part of it not
// spent waiting for a processor, the processor time the UI thread used in it (the rest of the
// own part it was blocked), its offset from the start of its window in ms, and the noted
// events that began within it. For matching with a profile recorded on the monotonic clock
// (perf record -k CLOCK_MONOTONIC).
void WriteStalls(const QString &path, const std::vector<const Phase *> &phases, const std::vector<NotedEvent> &events)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    for (const Phase *phase : phases)
        for (const Phase::Stall &stall : phase->stalls) {
            const auto start = std::upper_bound(phase->starts.begin(), phase->starts.end(), stall.to);
            const qint64 windowStart = start == phase->starts.begin() ? stall.from : *(start - 1);
            QStringList within;
            for (const NotedEvent &event : events)
                if (event.ns >= stall.from && event.ns <= stall.to)
                    within << event.what;
            file.write(QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\t%7\t%8\n")
                           .arg(phase->name)
                           .arg(stall.from)
                           .arg(stall.to)
                           .arg(double(stall.to - stall.from) / Ms, 0, 'f', 1)
                           .arg(stall.ownMs, 0, 'f', 1)
                           .arg(stall.cpuMs, 0, 'f', 1)
                           .arg(double(stall.to - windowStart) / Ms, 0, 'f', 0)
                           .arg(within.join(QStringLiteral(", ")))
                           .toUtf8());
        }
}

// How late firing i came: its gap to the firing before, less the interval. Within a phase
// that starts at `from` only the part of the gap after `from` counts: a stall that ended just
// after the main window was shown held the window up only from then on.
qint64 LateNs(const Recording &r, size_t i, qint64 from = 0)
{
    return i == 0 ? 0 : std::max<qint64>(0, r.fires[i] - std::max(r.fires[i - 1], from) - ProbeIntervalNs);
}

// The same, less the time the UI thread waited meanwhile for a processor that other processes
// held: the delay the program's own work (and its waits for the disk) caused.
qint64 OwnLateNs(const Recording &r, size_t i, qint64 from = 0)
{
    return i == 0 ? 0 : std::max<qint64>(0, LateNs(r, i, from) - (r.waited[i] - r.waited[i - 1]));
}

bool OnTime(const Recording &r, size_t i)
{
    return OwnLateNs(r, i) < QuietLatenessNs;
}

// The first firing at or after `from` from which the timer fires on time for QuietSpanNs; 0
// when the recording ends before.
qint64 QuietAfter(const Recording &r, qint64 from)
{
    const std::vector<qint64> &fires = r.fires;
    size_t i = size_t(std::lower_bound(fires.begin(), fires.end(), from) - fires.begin());
    while (i < fires.size()) {
        size_t j = i + 1;
        while (j < fires.size() && fires[j] <= fires[i] + QuietSpanNs && OnTime(r, j))
            ++j;
        if (j >= fires.size())
            return 0;
        if (fires[j] > fires[i] + QuietSpanNs)
            return fires[i];
        i = j; // late: look again from there
    }
    return 0;
}

// Adds to `phase` the stretch from `start` to the quiet after the last request logged before
// `limit` (0: no limit) that `ofPhase` takes; false when the program never got quiet.
bool AddWindow(Phase &phase, const Recording &r, const std::vector<Request> &log, qint64 start, qint64 limit)
{
    phase.starts.push_back(start);
    const qint64 until = limit > 0 ? limit : std::numeric_limits<qint64>::max();
    qint64 lastRequest = start;
    for (const Request &request : log)
        if (request.ns >= start && request.ns < until)
            lastRequest = std::max(lastRequest, request.ns);
    const qint64 quiet = QuietAfter(r, lastRequest);
    if (quiet == 0 || quiet > until)
        return false;
    const qint64 end = std::min(std::max(quiet, start + ShortestWindowNs), until);
    for (size_t i = 1; i < r.fires.size(); ++i)
        if (r.fires[i] > start && r.fires[i] <= end) {
            phase.latenessMs.push_back(double(LateNs(r, i, start)) / Ms);
            phase.ownMs.push_back(double(OwnLateNs(r, i, start)) / Ms);
            // Of a gap that began before the phase the processor time cannot be told apart.
            phase.cpuMs.push_back(r.fires[i - 1] < start ? 0.0 : double(r.cpu[i] - r.cpu[i - 1]) / Ms);
            if (LateNs(r, i, start) >= StallListedMs * Ms)
                phase.stalls.push_back(Phase::Stall{std::max(r.fires[i - 1], start), r.fires[i],
                                                    double(OwnLateNs(r, i, start)) / Ms,
                                                    double(r.cpu[i] - r.cpu[i - 1]) / Ms});
        }
    ++phase.windows;
    phase.spanNs += end - start;
    return true;
}

double Percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    const size_t rank = size_t(std::ceil(p / 100.0 * double(values.size())));
    return values[std::clamp<size_t>(rank, 1, values.size()) - 1];
}

double MaxOf(const std::vector<double> &values)
{
    return values.empty() ? -1 : *std::max_element(values.begin(), values.end());
}

bool Meets(const Phase &phase)
{
    if (!phase.targeted)
        return true;
    return !phase.latenessMs.empty() && MaxOf(phase.latenessMs) < MaxTargetMs
        && Percentile(phase.latenessMs, 99) < P99TargetMs;
}

void PrintPhase(const Phase &phase)
{
    if (phase.latenessMs.empty()) {
        std::printf("%-34s not measured: the phase was not seen, or never got quiet  %s\n", qPrintable(phase.name),
                    phase.targeted ? "FAIL" : "");
        return;
    }
    const std::vector<double> &l = phase.latenessMs;
    const long over16 = long(std::count_if(l.begin(), l.end(), [](double v) { return v > 16.0; }));
    std::printf("%-34s %3d %7.2f s %8zu %8.1f %8.1f %7ld  %8.1f %8.1f %8.1f   %s\n", qPrintable(phase.name),
                phase.windows, double(phase.spanNs) / 1e9, l.size(), MaxOf(l), Percentile(l, 99), over16,
                MaxOf(phase.ownMs), Percentile(phase.ownMs, 99), MaxOf(phase.cpuMs),
                !phase.targeted ? "(no target)" : Meets(phase) ? "pass" : "FAIL");
}

// ---- running the program ----

QString ProbeLibrary()
{
    return QStringLiteral(SKYVANE_LATENESS_PROBE);
}

struct ProgramRun
{
    explicit ProgramRun(const QString &file) : probeFile(file), probe(file) {}
    QProcess process;
    QString probeFile;
    ProbeReader probe;
    qint64 startedNs = 0;
};

// Starts the program with the probe preloaded (after libfaketime, when the environment has it).
QString &ProgramPath()
{
    static QString path = QStringLiteral(SKYVANE_PROGRAM);
    return path;
}

void Start(ProgramRun &run, QProcessEnvironment env, const QString &logFile)
{
    QFile::remove(run.probeFile);
    QFile::remove(run.probeFile + QStringLiteral(".events"));
    const QString preload = env.value(QStringLiteral("LD_PRELOAD"));
    env.insert(QStringLiteral("LD_PRELOAD"), preload.isEmpty() ? ProbeLibrary() : preload + QLatin1Char(':') + ProbeLibrary());
    env.insert(QStringLiteral("SKYVANE_LATENESS_LOG"), run.probeFile);
    run.process.setProcessEnvironment(env);
    run.process.setStandardOutputFile(logFile);
    run.process.setStandardErrorFile(logFile, QIODevice::Append);
    run.startedNs = MonotonicNs();
    run.process.start(ProgramPath(), {});
    run.process.waitForStarted(10000);
}

bool WaitUntil(const std::function<bool()> &condition, int ms, const QProcess &process)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        if (condition())
            return true;
        if (process.state() != QProcess::Running)
            return false;
        QThread::msleep(50);
    }
    return condition();
}

// The program is quiet: the probe has fired on time for the last QuietSpanNs, and the server
// has had no request meanwhile.
bool Quiet(ProgramRun &run, LocalServer &server)
{
    const Recording &r = run.probe.update();
    if (r.fires.size() < 2)
        return false;
    const qint64 last = r.fires.back();
    if (MonotonicNs() - last > 200 * Ms || last - r.fires.front() < QuietSpanNs)
        return false; // held up right now, or too young to tell
    for (size_t i = r.fires.size() - 1; i > 0 && r.fires[i] > last - QuietSpanNs; --i)
        if (!OnTime(r, i))
            return false;
    const std::vector<Request> log = ServerLog(server);
    return log.empty() || log.back().ns < last - QuietSpanNs;
}

bool WaitQuiet(ProgramRun &run, LocalServer &server, int ms = 30000)
{
    // A phase lasts at least ShortestWindowNs: nothing the benchmark does may fall into it.
    QThread::msleep(ShortestWindowNs / Ms);
    return WaitUntil([&] { return Quiet(run, server); }, ms, run.process);
}

void SetOptions(const ProgramHome &home)
{
    home.useSettings();
    OptionsStore &options = State().SystemOptions;
    ShowEveryPanel(options);
    // Warnings every 5 minutes, radar 10, conditions 15 and forecasts 5: the forecast check
    // comes at the 10th tick, the radar at the 20th.
    options.setListIndex(OptionList::NWSIndexMax, 3);
    options.setListIndex(OptionList::NexradIndexMax, 0);
    options.setListIndex(OptionList::CurrentConditionsIndexMax, 2);
    options.setListIndex(OptionList::ForecastIndexMax, 0);
    SaveOptionsKey();
}

bool WriteClockOffset(const QString &path, qint64 seconds)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write(QByteArray("+") + QByteArray::number(seconds) + '\n');
    return file.flush();
}

// The seconds from now to LeadBeforeRun before the next model run (every 6 hours from 00z).
qint64 OffsetToBeforeRun()
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const qint64 spacing = 6 * 3600;
    qint64 run = (now / spacing + 1) * spacing;
    if (run - LeadBeforeRun < now + 5)
        run += spacing;
    return run - LeadBeforeRun - now;
}

const char *Verdict(bool passed) { return passed ? "pass" : "FAIL"; }

// Goes through the setup wizard shown by a first start up to its last page, as a person
// would: Enter on the welcome page, the e-mail address in both boxes, Chicago's zip code
// looked up, a few alert choices clicked, a title typed. Each key and click with the pause a
// person leaves before the next.
bool WizardToItsLastPage(const XvfbDisplay &x, LocalServer &server, const QProcess &process)
{
    const std::optional<XWindow> wizard = ShownWizard(x);
    if (!wizard)
        return false;
    const auto key = [&x](const char *name) {
        const bool sent = x.pressKey(QLatin1String(name));
        QThread::msleep(400);
        return sent;
    };
    const auto type = [&x](const char *text) {
        const bool sent = x.typeText(QLatin1String(text));
        QThread::msleep(300);
        return sent;
    };
    const auto click = [&](QPoint at) {
        const bool sent = x.clickAt(*wizard, at);
        QThread::msleep(400);
        return sent;
    };
    const bool lookedUp = key("Return") && type("user@example.com") && key("Tab") && type("user@example.com")
        && key("Return") && type("60601") && key("Return")
        && WaitUntil([&] { return server.requestLog().contains(ChicagoLookup); }, 30000, process);
    if (!lookedUp)
        return false;
    QThread::msleep(1000);
    return key("Return") && click(TornadoWarning) && click(NWSAlertMessage) && key("Return")
        && key("space") // personal alerts' YES
        && key("Return") && click(MaximumTemperature) && key("Return") && click(HeavyRain) && key("Return")
        && type("Home");
}

// The start-up is through: the cache file is saved and the main window is on the screen. Told
// from the probe, not from the X server, whose answers would add work to the very moment
// measured.
bool Started(const ProgramHome &home, ProgramRun &run)
{
    return LineCount(home.cacheFile()) == CacheLines && run.probe.update().mainPainted != 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    bool keep = false;
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--keep")) {
            keep = true;
        } else if (args[i] == QLatin1String("--program") && i + 1 < args.size()) {
            ProgramPath() = args[++i];
        } else {
            std::fprintf(stderr, "usage: bench_lateness [--keep] [--program path/to/skyvane]\n");
            return 2;
        }
    }
    std::printf("program: %s\n", qPrintable(ProgramPath()));
    if (FakeTimeLibrary().isEmpty() || !QFile::exists(ProbeLibrary())) {
        std::fprintf(stderr, "needs libfaketime (Debian package faketime) and the probe %s\n", qPrintable(ProbeLibrary()));
        return 2;
    }
    XvfbDisplay x;
    LocalServer server;
    if (!StartDisplayAndServer(x, server))
        return 2;
    QTemporaryDir work;
    work.setAutoRemove(!keep);
    const QString folder = work.path();
    const auto file = [&folder](const char *name) { return QDir(folder).filePath(QLatin1String(name)); };

    // 1. The warm-up start.
    ProgramHome home;
    home.storeLocations(FiveLocations, server.baseUrl() + QStringLiteral("/nexrad"));
    SetOptions(home);
    {
        ProgramRun warm(file("warm-up.probe"));
        Start(warm, home.environment(x.display()), file("warm-up.log"));
        const bool started = WaitUntil([&] { return Started(home, warm); }, 120000, warm.process) && WaitQuiet(warm, server);
        StopProgram(warm.process);
        if (!started) {
            std::fprintf(stderr, "the warm-up start did not finish\n");
            return 2;
        }
    }
    std::printf("warm-up start done\n");
    std::fflush(stdout);

    // 2. A first start from an empty home.
    Phase firstStart(QStringLiteral("first start (from the window shown)"));
    double firstShowToScreenMs = -1;
    Phase firstStartOnScreen(QStringLiteral("  the same, from its first paint"), false);
    Phase wizardDone(QStringLiteral("first start: the wizard's Done"));
    double firstPaintMs = -1, firstPaintFromProcessMs = -1;
    {
        ProgramHome empty;
        server.clearLog();
        ProgramRun run(file("first-start.probe"));
        Start(run, empty.environment(x.display()), file("first-start.log"));
        const bool opened = WaitUntil([&] { return run.probe.update().mainPainted != 0; }, 60000, run.process)
            && WaitQuiet(run, server) && ShownWizard(x).has_value();
        // The first key press ends the first start's phase.
        const qint64 wizardStarted = MonotonicNs();
        bool done = opened && WizardToItsLastPage(x, server, run.process) && WaitQuiet(run, server);
        const qint64 donePressed = MonotonicNs();
        done = done && x.pressKey(QStringLiteral("Return"))
            // Done has saved, told from the files, not from the X server, whose answers would
            // add work to the very moment measured.
            && WaitUntil([&] { return LineCount(empty.cacheFile()) == CacheLinesPerLocation; }, 120000, run.process)
            && WaitQuiet(run, server);
        StopProgram(run.process);
        const Recording &r = run.probe.update();
        const std::vector<Request> log = ServerLog(server);
        if (!opened || r.shown.empty() || r.firstPaintDone == 0 || r.mainPainted == 0) {
            std::fprintf(stderr, "the first start did not open the setup wizard\n");
            return 2;
        }
        const auto donePress = std::lower_bound(r.presses.begin(), r.presses.end(), donePressed);
        if (!done || donePress == r.presses.end()) {
            std::fprintf(stderr, "the setup wizard's Done did not go through\n");
            return 2;
        }
        const auto table = std::find_if(log.begin(), log.end(), [](const Request &request) {
            return request.target.startsWith(QLatin1String("/skyvane/config/hosts.xml"));
        });
        if (table != log.end())
            firstPaintMs = double(r.firstPaintDone - table->ns) / Ms;
        firstPaintFromProcessMs = double(r.firstPaintDone - run.startedNs) / Ms;
        firstShowToScreenMs = double(r.mainPainted - r.shown.front()) / Ms;
        AddWindow(firstStart, r, log, r.shown.front(), wizardStarted);
        AddWindow(firstStartOnScreen, r, log, r.mainPainted, wizardStarted);
        AddWindow(wizardDone, r, log, *donePress, 0);
    }
    std::printf("first start done\n");
    std::fflush(stdout);

    // 3. Five locations, nothing cached, the clock 4 minutes before a model run; then the ticks.
    QFile::remove(home.cacheFile());
    QDir(home.appPath() + QStringLiteral("/temp")).removeRecursively();
    QDir().mkpath(home.appPath() + QStringLiteral("/temp"));
    const QString clockFile = file("clock.rc");
    qint64 offset = OffsetToBeforeRun();
    WriteClockOffset(clockFile, offset);
    server.control(QStringLiteral("/_control/clock?set=system"));
    server.control(QStringLiteral("/_control/clock?advance=%1").arg(offset));
    server.clearLog();
    QProcessEnvironment env = home.environment(x.display());
    env.insert(QStringLiteral("TZ"), QStringLiteral("America/Chicago"));
    env.remove(QStringLiteral("FAKETIME"));
    env.insert(QStringLiteral("LD_PRELOAD"), FakeTimeLibrary());
    env.insert(QStringLiteral("FAKETIME_TIMESTAMP_FILE"), clockFile);
    env.insert(QStringLiteral("FAKETIME_CACHE_DURATION"), QStringLiteral("1"));
    ProgramRun run(file("five-locations.probe"));
    Start(run, env, file("five-locations.log"));
    bool ran = WaitUntil([&] { return Started(home, run); }, 120000, run.process) && WaitQuiet(run, server);
    std::printf("start with five locations done\n");
    std::fflush(stdout);
    // The moments the benchmark acted: a phase ends before the next one.
    std::vector<qint64> actions;
    for (int tick = 1; ran && tick <= RadarTick; ++tick) {
        if (tick == ModelRunTick + 1) {
            // The new run brought the first category back: look at the radar loop.
            const auto window = MainWindow(x);
            actions.push_back(MonotonicNs());
            ran = window && x.clickAt(*window, ThumbnailPoint) && WaitQuiet(run, server);
            if (!ran)
                break;
        }
        offset += TickSeconds;
        actions.push_back(MonotonicNs());
        server.control(QStringLiteral("/_control/clock?advance=%1").arg(TickSeconds));
        WriteClockOffset(clockFile, offset);
        ran = WaitUntil([&] { return run.probe.update().ticks.size() >= size_t(tick); }, 15000, run.process)
            && WaitQuiet(run, server);
    }
    actions.push_back(MonotonicNs());
    const bool kept = run.process.state() == QProcess::Running;
    StopProgram(run.process);
    const Recording &r = run.probe.update();
    const std::vector<Request> log = ServerLog(server);
    const auto nextAction = [&actions](qint64 after) {
        const auto it = std::upper_bound(actions.begin(), actions.end(), after);
        return it == actions.end() ? qint64(0) : *it;
    };

    Phase startUp(QStringLiteral("start-up (from the window shown)"));
    const double showToScreenMs = r.shown.empty() || r.mainPainted == 0 ? -1 : double(r.mainPainted - r.shown.front()) / Ms;
    if (!r.shown.empty())
        AddWindow(startUp, r, log, r.shown.front(), actions.empty() ? 0 : actions.front());
    // Beside them, without the first paint: from the main window's first paint on the screen.
    Phase startUpOnScreen(QStringLiteral("  the same, from its first paint"), false);
    if (r.mainPainted != 0)
        AddWindow(startUpOnScreen, r, log, r.mainPainted, actions.empty() ? 0 : actions.front());
    Phase modelRun(QStringLiteral("update tick, new model run"));
    Phase radarStep(QStringLiteral("update tick, radar step"));
    Phase others(QStringLiteral("other update ticks"), false);
    for (const qint64 tick : r.ticks) {
        const qint64 limit = nextAction(tick);
        const auto has = [&](const char *prefix) {
            return std::any_of(log.begin(), log.end(), [&](const Request &request) {
                return request.ns >= tick && (limit == 0 || request.ns < limit)
                    && request.target.startsWith(QLatin1String(prefix));
            });
        };
        Phase &into = has("/skyvane/products/products.") ? modelRun : has("/nexrad/") ? radarStep : others;
        AddWindow(into, r, log, tick, limit);
    }

    std::printf("\nevent-loop lateness of a 1 ms timer (targets: max < %.0f ms, p99 < %.0f ms)\n", MaxTargetMs, P99TargetMs);
    std::printf("%-34s %3s %9s %8s %8s %8s %7s  %17s %8s\n", "", "", "", "", "", "", "", "less CPU waits:", "UI CPU");
    std::printf("%-34s %3s %9s %8s %8s %8s %7s  %8s %8s %8s\n", "phase", "n", "window", "firings", "max ms", "p99 ms",
                ">16 ms", "max ms", "p99 ms", "max ms");
    bool passed = true;
    for (const Phase *phase :
         {&startUp, &startUpOnScreen, &modelRun, &radarStep, &firstStart, &firstStartOnScreen, &wizardDone, &others}) {
        PrintPhase(*phase);
        passed = passed && Meets(*phase);
    }
    if (keep)
        WriteStalls(file("stalls.tsv"), {&startUp, &modelRun, &radarStep, &firstStart, &wizardDone, &others},
                    ReadEvents({file("first-start.probe"), file("five-locations.probe")}));
    const bool paintOnTime = firstPaintMs >= 0 && firstPaintMs < FirstPaintTargetMs;
    std::printf("\nfirst start: first paint %.0f ms after the server table arrived (target < %.0f ms): %s; "
                "%.0f ms after the process started\n",
                firstPaintMs, FirstPaintTargetMs, Verdict(paintOnTime), firstPaintFromProcessMs);
    std::printf("main window from its show to its first paint on the screen: %.0f ms at the start-up, %.0f ms at the "
                "first start\n",
                showToScreenMs, firstShowToScreenMs);
    std::printf("update ticks: %zu of %d; the program %s\n", r.ticks.size(), RadarTick,
                kept ? "kept running" : "ENDED early");
    if (keep)
        std::printf("left in place: %s (probe files, program output, the clock file)\n", qPrintable(folder));
    if (!ran || !kept) {
        std::printf("result: FAIL (the run did not go through)\n");
        return 2;
    }
    passed = passed && paintOnTime;
    std::printf("result: %s\n", passed ? "PASS" : "FAIL");
    return passed ? 0 : 1;
}
