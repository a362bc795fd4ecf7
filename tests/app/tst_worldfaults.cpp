// The real program under Xvfb against skyvane-server when the world goes wrong: a start whose
// forecast, product and radar servers answer garbage keeps the weather it held and says
// nothing; a program killed (SIGKILL) at random moments of its start, the save included,
// leaves HKCU.ini and skyv.dat whole, and the next start reads them and runs.
//
// The program was built for the server table on SKYVANE_SERVER_PORT, so the server runs on
// that port here (CTest keeps the tests that use it from running at the same time).

#include "core/CacheDataFile.h"
#include "core/LocationKeys.h"
#include "core/SettingsKeys.h"
#include "core/WeatherState.h"
#include "platform/HiveFile.h"
#include "tests/support/LocalServer.h"
#include "tests/support/PortWait.h"
#include "tests/support/XvfbDisplay.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

namespace {

const QString Program = QStringLiteral(SKYVANE_PROGRAM);
constexpr int ServerPort = SKYVANE_SERVER_PORT;
constexpr int PortWaitMs = 240000;
constexpr int CacheLines = 2 * 1143;
const QString GoodStartClock = QStringLiteral("2025-01-15T12:00:00Z");

struct Home
{
    QTemporaryDir dir;
    QString config() const { return dir.filePath(QStringLiteral("config")); }
    QString data() const { return dir.filePath(QStringLiteral("data")); }
    QString runtime() const { return dir.filePath(QStringLiteral("run")); }
    QString appPath() const { return data() + QStringLiteral("/skyvane"); }
    QString cache() const { return appPath() + QStringLiteral("/skyv.dat"); }
    QString settings() const { return config() + QStringLiteral("/skyvane/HKCU.ini"); }

    Home()
    {
        for (const QString &folder : {config(), data(), runtime()})
            QDir().mkpath(folder);
        QFile::setPermissions(runtime(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Chicago and Phoenix, as a finished setup leaves them.
    void seed(const QString &radarServer) const
    {
        qputenv("XDG_CONFIG_HOME", config().toLocal8Bit());
        WeatherState &state = State();
        state.reset();
        const QStringList places[] = {
            {"60601", "Chicago", "IL", "Cook", "312", "-6", "41.89", "-87.62", "Chicago, IL", "Illinois", "1", "LOT",
             "klot", "41.6045", "-88.0847"},
            {"85004", "Phoenix", "AZ", "Maricopa", "602", "-7", "33.45", "-112.07", "Phoenix, AZ", "Arizona", "0",
             "PSR", "kiwa", "33.2891", "-111.67"},
        };
        for (int slot = 0; slot < 2; ++slot) {
            for (int field = 0; field < places[slot].size(); ++field)
                state.LocationProfiles[static_cast<size_t>(slot)][field] = places[slot][field];
            state.LocationProfiles[static_cast<size_t>(slot)][Profile::NEXRADServer] = radarServer;
        }
        state.LocationIndexMax = QStringLiteral("1");
        SaveSettingsKey();
        SaveLocationKeys();
    }

    void start(QProcess &program, const XvfbDisplay &x) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.insert(QStringLiteral("DISPLAY"), x.display());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config());
        env.insert(QStringLiteral("XDG_DATA_HOME"), data());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime());
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(Program, {});
    }

    // What skyv.dat holds, read the way the program reads it.
    WeatherState &held() const
    {
        WeatherState &state = State();
        state.reset();
        state.AppPath = appPath();
        state.LocationIndexMax = QStringLiteral("1");
        ReadDataFile();
        return state;
    }
};

bool WaitFor(const std::function<bool()> &condition, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        if (condition())
            return true;
        QTest::qWait(200);
    }
    return condition();
}

// The number of whole lines of skyv.dat, -1 when it is missing or does not end with one.
int CacheLineCount(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = file.readAll();
    return bytes.isEmpty() || bytes.endsWith("\r\n") ? static_cast<int>(bytes.count("\r\n")) : -1;
}

// Empty when HKCU.ini holds the two locations whole; else what is wrong.
QString SettingsProblem(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("no HKCU.ini");
    const HiveValues hive = HiveValues::parse(file.readAll());
    const QString key = QString(SkyvaneKeyPath).replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QList<QPair<QString, QString>> expected = {
        {"Settings/LocationIndexMax", "1"}, {"Location0/ZipCode", "60601"}, {"Location0/Title", "Chicago, IL"},
        {"Location1/ZipCode", "85004"}, {"Location1/NEXRADLocation", "kiwa"}, {"Location1/Title", "Phoenix, AZ"},
    };
    for (const auto &[name, value] : expected) {
        QString text;
        if (hive.value(key + name, text) != HiveValues::Stored::Text || text != value)
            return name + QStringLiteral(" is \"") + text + QLatin1Char('"');
    }
    return QString();
}

std::optional<XWindow> MainWindow(const XvfbDisplay &x)
{
    for (const XWindow &w : x.windowsNamed(QStringLiteral("Skyvane")))
        if (w.Geometry.size() == QSize(824, 590))
            return w;
    return std::nullopt;
}

// Message boxes have no title (a blank one on this platform).
bool MessageBoxShown(const XvfbDisplay &x)
{
    for (const XWindow &w : x.windowsNamed(QStringLiteral(" ")))
        if (w.Viewable)
            return true;
    return false;
}

void StopProgram(QProcess &program)
{
    if (program.state() == QProcess::NotRunning)
        return;
    program.terminate();
    if (!program.waitForFinished(10000)) {
        program.kill();
        program.waitForFinished(5000);
    }
}

struct ProgramGuard
{
    QProcess &program;
    ~ProgramGuard() { StopProgram(program); }
};

bool StartServer(LocalServer &server)
{
    QDeadlineTimer deadline(PortWaitMs);
    while (!deadline.hasExpired()) {
        if (!WaitForFreePort(ServerPort, int(deadline.remainingTime())))
            return false;
        if (server.start({QStringLiteral("--port"), QString::number(ServerPort), QStringLiteral("--clock"), GoodStartClock}))
            return true;
        QTest::qWait(500);
    }
    return false;
}

} // namespace

class TestWorldFaults : public QObject
{
    Q_OBJECT

    XvfbDisplay m_x;

    // A whole start: the main window shown and the cache written for both locations.
    bool startToTheEnd(QProcess &program, const Home &home)
    {
        home.start(program, m_x);
        return WaitFor(
            [&] {
                const auto window = MainWindow(m_x);
                return window && window->Viewable && CacheLineCount(home.cache()) == CacheLines;
            },
            120000);
    }

private slots:
    void initTestCase() { QVERIFY2(m_x.start(), "Xvfb did not start"); }
    void cleanupTestCase() { m_x.stop(); }

    void garbledRepliesLeaveTheWeatherHeld()
    {
        LocalServer server;
        QVERIFY2(StartServer(server), "the server table's port stays taken by another process");
        Home home;
        home.seed(server.baseUrl() + QStringLiteral("/nexrad"));
        {
            QProcess program;
            ProgramGuard guard{program};
            QVERIFY(startToTheEnd(program, home));
        }
        const QString heldLt = home.held().CurrentObservations[1].Lt;
        const QString heldUt = home.held().HourlyForecasts[0][0].Ut;
        QVERIFY(!heldLt.isEmpty() && !heldUt.isEmpty());

        // Six hours on: new observations and a new model run, all of them garbled.
        QVERIFY(server.control(QStringLiteral("/_control/clock?set=2025-01-15T18:01:00Z")));
        for (const char *path : {"/skyvane/data/*", "/skyvane/products/*", "/nexrad/*"})
            QVERIFY(server.control(QStringLiteral("/_control/fault?body=garbled&path=") + QLatin1String(path)));
        server.clearLog();
        QProcess program;
        ProgramGuard guard{program};
        // The start has saved once skyv.dat is written anew.
        const QDateTime savedBefore = QFileInfo(home.cache()).lastModified();
        home.start(program, m_x);
        QVERIFY(WaitFor([&] { const auto w = MainWindow(m_x); return w && w->Viewable; }, 120000));
        QVERIFY(WaitFor([&] { return QFileInfo(home.cache()).lastModified() > savedBefore; }, 60000));
        QTest::qWait(3000);
        QCOMPARE(program.state(), QProcess::Running);
        QVERIFY2(!MessageBoxShown(m_x), "a message box was shown");
        const auto window = MainWindow(m_x);
        QVERIFY(window);
        m_x.screenshot(window->Geometry).save(QStringLiteral(SKYVANE_BINARY_DIR "/world-faults-garbled.png"));
        QCOMPARE(CacheLineCount(home.cache()), CacheLines);
        QCOMPARE(home.held().CurrentObservations[1].Lt, heldLt);
        QCOMPARE(home.held().HourlyForecasts[0][0].Ut, heldUt);
        // Every kind of reply was asked for and garbled.
        const QStringList asked = server.requestLog();
        for (const char *kind : {"d=meta", "products.", "sectors."})
            QVERIFY2(!asked.filter(QLatin1String(kind)).isEmpty(), kind);
        StopProgram(program);
    }

    // Killed at random moments from its start on: what it left is whole, and the next start
    // runs from it.
    void killedAtRandomMomentsLeavesWholeFiles()
    {
        LocalServer server;
        QVERIFY2(StartServer(server), "the server table's port stays taken by another process");
        Home home;
        home.seed(server.baseUrl() + QStringLiteral("/nexrad"));
        const quint32 seed = QRandomGenerator::global()->generate();
        QRandomGenerator random(seed);
        for (int kill = 0; kill < 4; ++kill) {
            QProcess program;
            home.start(program, m_x);
            QVERIFY(program.waitForStarted());
            const int after = 500 + static_cast<int>(random.bounded(6000));
            QTest::qWait(after);
            ::kill(static_cast<pid_t>(program.processId()), SIGKILL);
            QVERIFY(program.waitForFinished(10000));
            const QByteArray where = QStringLiteral("kill %1 after %2 ms (seed %3)").arg(kill).arg(after).arg(seed).toLocal8Bit();
            const int lines = CacheLineCount(home.cache());
            QVERIFY2(lines == CacheLines || (lines == -1 && !QFile::exists(home.cache())), where.constData());
            const QString problem = SettingsProblem(home.settings());
            QVERIFY2(problem.isEmpty(), (where + ": " + problem.toLocal8Bit()).constData());
        }
        QProcess program;
        ProgramGuard guard{program};
        QVERIFY(startToTheEnd(program, home));
        QCOMPARE(program.state(), QProcess::Running);
        QVERIFY(!MessageBoxShown(m_x));
        QVERIFY(SettingsProblem(home.settings()).isEmpty());
    }
};

QTEST_MAIN(TestWorldFaults)
#include "tst_worldfaults.moc"
