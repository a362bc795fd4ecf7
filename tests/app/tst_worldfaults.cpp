// The real program under Xvfb against skyvane-server when the world goes wrong: a start whose
// forecast, product and radar servers answer garbage keeps the weather it held and says
// nothing; a second copy on the same home does not run beside the first; a program killed
// (SIGKILL) at random moments of its start, the save included, leaves HKCU.ini and skyv.dat
// whole, and the next start reads them and runs.
//
// The program was built for the server table on SKYVANE_SERVER_PORT, so the server runs on
// that port here (CTest keeps the tests that use it from running at the same time).

#include "core/CacheDataFile.h"
#include "core/SettingsKeys.h"
#include "core/WeatherState.h"
#include "platform/HiveFile.h"
#include "tests/support/LocalServer.h"
#include "tests/support/ProgramHome.h"
#include "tests/support/ProgramScreen.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

namespace {

const QString Program = QStringLiteral(SKYVANE_PROGRAM);
constexpr int ServerPort = SKYVANE_SERVER_PORT;
constexpr int CacheLines = 2 * CacheLinesPerLocation;
const QString GoodStartClock = QStringLiteral("2025-01-15T12:00:00Z");

// What skyv.dat holds, read the way the program reads it.
WeatherState &Held(const ProgramHome &home)
{
    WeatherState &state = State();
    state.reset();
    state.AppPath = home.appPath();
    state.LocationIndexMax = QStringLiteral("1");
    ReadDataFile();
    return state;
}

void Start(QProcess &program, const ProgramHome &home, const XvfbDisplay &x)
{
    StartProgram(program, Program, home.environment(x.display()));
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

} // namespace

class TestWorldFaults : public QObject
{
    Q_OBJECT

    XvfbDisplay m_x;

    // A whole start: the main window shown and the cache written for both locations.
    bool startToTheEnd(QProcess &program, const ProgramHome &home)
    {
        Start(program, home, m_x);
        return WaitFor([&] { return MainWindowShown(m_x) && LineCount(home.cacheFile()) == CacheLines; }, 120000);
    }

private slots:
    void initTestCase() { QVERIFY2(m_x.start(), "Xvfb did not start"); }
    void cleanupTestCase() { m_x.stop(); }

    void garbledRepliesLeaveTheWeatherHeld()
    {
        LocalServer server;
        QVERIFY2(server.startOnPort(ServerPort, {QStringLiteral("--clock"), GoodStartClock}),
                 "the server table's port stays taken by another process");
        ProgramHome home;
        home.storeLocations({Chicago, Phoenix}, server.baseUrl() + QStringLiteral("/nexrad"));
        {
            QProcess program;
            ProgramGuard guard{program};
            QVERIFY(startToTheEnd(program, home));
        }
        const QString heldLt = Held(home).CurrentObservations[1].Lt;
        const QString heldUt = Held(home).HourlyForecasts[0][0].Ut;
        QVERIFY(!heldLt.isEmpty() && !heldUt.isEmpty());

        // Six hours on: new observations and a new model run, all of them garbled.
        QVERIFY(server.control(QStringLiteral("/_control/clock?set=2025-01-15T18:01:00Z")));
        for (const char *path : {"/skyvane/data/*", "/skyvane/products/*", "/nexrad/*"})
            QVERIFY(server.control(QStringLiteral("/_control/fault?body=garbled&path=") + QLatin1String(path)));
        server.clearLog();
        QProcess program;
        ProgramGuard guard{program};
        // The start has saved once skyv.dat is written anew.
        const QDateTime savedBefore = QFileInfo(home.cacheFile()).lastModified();
        Start(program, home, m_x);
        QVERIFY(WaitFor([&] { return MainWindowShown(m_x); }, 120000));
        QVERIFY(WaitFor([&] { return QFileInfo(home.cacheFile()).lastModified() > savedBefore; }, 60000));
        QTest::qWait(3000);
        QCOMPARE(program.state(), QProcess::Running);
        QVERIFY2(!ShownMessageBox(m_x), "a message box was shown");
        const auto window = MainWindow(m_x);
        QVERIFY(window);
        m_x.screenshot(window->Geometry).save(QStringLiteral(SKYVANE_BINARY_DIR "/world-faults-garbled.png"));
        QCOMPARE(LineCount(home.cacheFile()), CacheLines);
        QCOMPARE(Held(home).CurrentObservations[1].Lt, heldLt);
        QCOMPARE(Held(home).HourlyForecasts[0][0].Ut, heldUt);
        // Every kind of reply was asked for and garbled.
        const QStringList asked = server.requestLog();
        for (const char *kind : {"d=meta", "products.", "sectors."})
            QVERIFY2(!asked.filter(QLatin1String(kind)).isEmpty(), kind);
        StopProgram(program);
    }

    // A second copy on the same home whose runtime folder is another (a second machine sharing
    // the home, another session) does not run beside the first, whose saves it would
    // overwrite: it says where the first runs, and neither asks the server nor writes a file.
    void secondCopyOnTheSameHomeDoesNotRun()
    {
        LocalServer server;
        QVERIFY2(server.startOnPort(ServerPort, {QStringLiteral("--clock"), GoodStartClock}),
                 "the server table's port stays taken by another process");
        ProgramHome home;
        home.storeLocations({Chicago, Phoenix}, server.baseUrl() + QStringLiteral("/nexrad"));
        QProcess first;
        ProgramGuard guard{first};
        QVERIFY(startToTheEnd(first, home));
        QVERIFY(!ShownMessageBox(m_x));
        const QDateTime settingsWritten = QFileInfo(home.settingsFile()).lastModified();
        server.clearLog();

        QTemporaryDir otherRuntime;
        QFile::setPermissions(otherRuntime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcessEnvironment env = home.environment(m_x.display());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), otherRuntime.path());
        QProcess second;
        ProgramGuard secondGuard{second};
        StartProgram(second, Program, env);
        QVERIFY2(WaitFor([&] { return ShownMessageBox(m_x).has_value(); }, 60000), "the second copy said nothing");
        QCOMPARE(second.state(), QProcess::Running); // waiting on its message box
        QCOMPARE(server.requestLog().filter(QStringLiteral("hosts.xml")), QStringList{});
        StopProgram(second);
        QCOMPARE(first.state(), QProcess::Running);
        QCOMPARE(QFileInfo(home.settingsFile()).lastModified(), settingsWritten);
        QVERIFY(SettingsProblem(home.settingsFile()).isEmpty());
    }

    // Killed at random moments from its start on: what it left is whole, and the next start
    // runs from it.
    void killedAtRandomMomentsLeavesWholeFiles()
    {
        LocalServer server;
        QVERIFY2(server.startOnPort(ServerPort, {QStringLiteral("--clock"), GoodStartClock}),
                 "the server table's port stays taken by another process");
        ProgramHome home;
        home.storeLocations({Chicago, Phoenix}, server.baseUrl() + QStringLiteral("/nexrad"));
        const quint32 seed = QRandomGenerator::global()->generate();
        QRandomGenerator random(seed);
        for (int kill = 0; kill < 4; ++kill) {
            QProcess program;
            Start(program, home, m_x);
            QVERIFY(program.waitForStarted());
            const int after = 500 + static_cast<int>(random.bounded(6000));
            QTest::qWait(after);
            ::kill(static_cast<pid_t>(program.processId()), SIGKILL);
            QVERIFY(program.waitForFinished(10000));
            const QByteArray where = QStringLiteral("kill %1 after %2 ms (seed %3)").arg(kill).arg(after).arg(seed).toLocal8Bit();
            const int lines = LineCount(home.cacheFile());
            QVERIFY2(lines == CacheLines || (lines == -1 && !QFile::exists(home.cacheFile())), where.constData());
            const QString problem = SettingsProblem(home.settingsFile());
            QVERIFY2(problem.isEmpty(), (where + ": " + problem.toLocal8Bit()).constData());
        }
        QProcess program;
        ProgramGuard guard{program};
        QVERIFY(startToTheEnd(program, home));
        QCOMPARE(program.state(), QProcess::Running);
        QVERIFY(!ShownMessageBox(m_x));
        QVERIFY(SettingsProblem(home.settingsFile()).isEmpty());
    }
};

QTEST_MAIN(TestWorldFaults)
#include "tst_worldfaults.moc"
