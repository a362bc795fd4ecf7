// Exit chosen inside the update tick that takes up a new model run (at each of its turns and
// download waits, and while a slow reply holds it): the program ends by itself, soon, once the
// tick has ended, with whole files that give each place its own weather.

#include "core/CacheDataFile.h"
#include "core/HttpClients.h"
#include "platform/SingleInstance.h"
#include "tests/player/ActionPairs.h"

#include <QApplication>
#include <QProcess>
#include <cstdio>
#include <cstdlib>

namespace {

const QString Tick = QStringLiteral("update tick with a new model run");

// What the child process is asked to do: Exit at a yield of the tick ("3"), or once the tick
// waits for its hourly forecast ("hourly").
const char *const ExitAtVariable = "SKYVANE_TEST_EXIT_AT";
const char *const HostsVariable = "SKYVANE_TEST_HOSTS";
// The address that moves the server's clock on to its next model run, once the program runs.
const char *const NextRunVariable = "SKYVANE_TEST_NEXT_RUN";

// The program of the child process: started on the files it is given, it runs the tick and
// chooses Exit inside it. Exit ends the process; returns only when the program did not end.
int RunExitChild()
{
    const QString at = qEnvironmentVariable(ExitAtVariable);
    HostsAddress() = qEnvironmentVariable(HostsVariable);
    Hooks().MsgBox = [](const QString &prompt, MsgBoxButtons, MsgBoxIcon) {
        std::fprintf(stderr, "message: %s\n", qPrintable(prompt));
        return MsgBoxResult::OK;
    };
    SingleInstance instance;
    MainFormServices services(instance);
    ProgramServices() = &services;
    RunAction(nullptr, [&] { Form_Load(services); });
    ActionPairs::Settle();
    HttpClient control;
    control.setURL(qEnvironmentVariable(NextRunVariable));
    QString answer;
    if (!control.Get(answer))
        return 6;
    MainForm &form = MainForm::Instance();
    form.UpdateTimer->start(3600 * 1000);
    form.Clock->start(3600 * 1000);
    State().Scheduler.ForecastElapsed = State().Scheduler.CurrentConditionsElapsed = 1 << 20;

    int count = 0;
    bool chosen = false;
    WatchYields([&](YieldPoint point) {
        const bool hourlyWaits = point == YieldPoint::DownloadWait && HttpClients().Http->URL().contains("&st=");
        if (!chosen && (at == QLatin1String("hourly") ? hourlyWaits : QString::number(count) == at)) {
            chosen = true;
            std::printf("Exit chosen\n");
            std::fflush(stdout);
            MenuForm::Instance().ExitSkyvane->trigger();
        }
        ++count;
    });
    services.UpdateTimerTick();
    WatchYields({});
    // Exit, held while the tick ran, runs from the event loop and ends the process.
    QTimer::singleShot(30000, [] { std::_Exit(3); });
    return QCoreApplication::exec() == 0 ? 4 : 5;
}

} // namespace

class TestExitInUpdateTick : public QObject
{
    Q_OBJECT

    ActionPairs m_pairs;

    // Runs the child on a copy of the good start's files, Exit chosen `at`; empty when it ended
    // by itself within `limitMs` with files a start takes whole, each place with its own
    // weather; else what went wrong.
    QString exitInsideTheTick(const QString &at, int limitMs)
    {
        QTemporaryDir home;
        for (const char *folder : {"config", "data"})
            if (!FaultTestBed::CopyFolder(m_pairs.Bed.Kept.filePath(QLatin1String(folder)), home.filePath(QLatin1String(folder))))
                return QStringLiteral("the files could not be copied");
        // The running program's lock stays behind: the copy is another program's home.
        QFile::remove(home.filePath("config/skyvane/skyvane.lock"));
        QDir().mkpath(home.filePath("run"));
        QFile::setPermissions(home.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (!m_pairs.Bed.setClock(FaultTestBed::GoodStartClock))
            return QStringLiteral("the server's clock could not be set");

        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QLatin1String(ExitAtVariable), at);
        environment.insert(QLatin1String(HostsVariable), m_pairs.Bed.Server.hostsUrl());
        environment.insert(QLatin1String(NextRunVariable), m_pairs.Bed.Server.baseUrl() + QStringLiteral("/_control/clock?set=")
                                                               + QLatin1String(FaultTestBed::LaterClock));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath("config"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath("data"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath("run"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // The program ends with its windows alive, as it always does: no leak to report.
        environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QElapsedTimer elapsed;
        elapsed.start();
        child.start(QCoreApplication::applicationFilePath(), {});
        if (!child.waitForFinished(limitMs)) {
            child.kill();
            child.waitForFinished();
            return QStringLiteral("the program had not ended after %1 ms").arg(limitMs);
        }
        if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
            return QStringLiteral("the program ended with status %1").arg(child.exitCode());
        if (!child.readAllStandardOutput().contains("Exit chosen"))
            return QStringLiteral("the program ended before Exit was chosen");
        return FilesOfTheNextStart(home.path());
    }

    // The files in `home` as the next start reads them; empty when they are whole and every
    // place's conditions are its own.
    static QString FilesOfTheNextStart(const QString &home)
    {
        const QByteArray config = qgetenv("XDG_CONFIG_HOME");
        const QByteArray data = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/config")).toLocal8Bit());
        qputenv("XDG_DATA_HOME", (home + QStringLiteral("/data")).toLocal8Bit());
        FaultTestBed::ForgetProgramState();
        State().AppPath = home + QStringLiteral("/data/skyvane");
        QStringList faults;
        QFile cache(CacheDataFilePath());
        const int lines = cache.open(QIODevice::ReadOnly) ? int(cache.readAll().count("\r\n")) : -1;
        LoadAllSettings();
        const WeatherState &state = State();
        const int last = state.lastSlot();
        if (last < 0)
            faults << QStringLiteral("no location stored");
        if (!state.ModelLocal.isEmpty()) {
            if (lines != 1143 * (last + 1))
                faults << QStringLiteral("skyv.dat holds %1 lines for %2 locations").arg(lines).arg(last + 1);
            if (state.CachedModelLocal != state.ModelLocal)
                faults << QStringLiteral("skyv.dat could not be read whole");
        }
        for (int slot = 0; slot <= last; ++slot) {
            const QString held = state.CurrentObservations[slot].City;
            const QString place = state.LocationProfiles[slot][Profile::City];
            if (!held.isEmpty() && held != place)
                faults << QStringLiteral("location %1 (%2) holds the conditions of %3").arg(slot).arg(place, held);
        }
        qputenv("XDG_CONFIG_HOME", config);
        qputenv("XDG_DATA_HOME", data);
        return faults.join(QLatin1Char('\n'));
    }

private slots:
    void initTestCase() { QVERIFY(m_pairs.setUp()); }
    void cleanupTestCase() { m_pairs.tearDown(); }

    // Exit at each yield of the tick: the program ends once the tick has, with whole files.
    void exitInsideEachYieldOfTheTick()
    {
        int yields = 0;
        m_pairs.runPair(Actions()[Tick], nullptr, -1, &yields);
        QVERIFY(yields > 0);
        for (int at = 0; at < yields; ++at) {
            const QString fault = exitInsideTheTick(QString::number(at), 60000);
            QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("Exit at yield %1: %2").arg(at).arg(fault)));
        }
    }

    // Exit while the hourly forecast is slow to come: the program does not wait for it.
    void exitWhileTheTickWaitsForASlowReply()
    {
        QVERIFY(m_pairs.Bed.setFault(QStringLiteral("/skyvane/data/forecast.asp"), QStringLiteral("st="),
                                     QStringLiteral("delay=45000")));
        const QString fault = exitInsideTheTick(QStringLiteral("hourly"), 20000);
        QVERIFY(m_pairs.Bed.Server.control(QStringLiteral("/_control/fault?clear=1")));
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
};

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsSet(ExitAtVariable))
        return RunExitChild();
    TestExitInUpdateTick test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_exitinupdatetick.moc"
