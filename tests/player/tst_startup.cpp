// The start-up sequence: its paths, the 13 steps of the chain with their texts, the ticker,
// the timers and the failure path.

#include "RecordingServices.h"

#include "core/AllSettings.h"
#include "core/CacheDataFile.h"
#include "core/WeatherState.h"
#include "core/ProgramHooks.h"
#include "platform/BackgroundWrites.h"
#include "platform/SingleInstance.h"
#include "player/AppFolder.h"
#include "player/MainFormServices.h"
#include "player/StartUp.h"
#include "tests/support/RenameWatch.h"

#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Each message box's text goes to `boxes`, followed by "not critical" when it is not an error.
void RecordMessageBoxes(QStringList &boxes)
{
    Hooks().MsgBox = [&boxes](const QString &prompt, MsgBoxButtons, MsgBoxIcon icon) {
        boxes << prompt;
        if (icon != MsgBoxIcon::Critical)
            boxes << "not critical";
        return MsgBoxResult::OK;
    };
}

// Two locations whose forecasts are held (cached or just received).
void TwoLocations()
{
    State().LocationIndexMax = QStringLiteral("1");
    State().LocationIndex = 0;
    State().ModelLocal = QStringLiteral("7/15/2025 6:00:00 PM");
}

// Thrown by the test's program-end hook, so the code under test stops where the program would.
struct ProgramEnded
{
};

} // namespace

class TestStartUp : public QObject
{
    Q_OBJECT
private slots:
    void init() { State().reset(); }
    void cleanup() { Hooks() = {}; }

    // A start that holds no forecast at the end of the chain (nothing cached, and the forecast
    // server gave nothing) says so once the progress window is gone; the program goes on, and
    // the timers try again. A start with forecasts says nothing.
    void startWithoutWeatherSaysSo_data()
    {
        QTest::addColumn<QString>("modelLocal");
        QTest::addColumn<bool>("told");
        QTest::newRow("nothing held") << "" << true;
        QTest::newRow("forecasts held") << "7/15/2025 6:00:00 PM" << false;
    }
    void startWithoutWeatherSaysSo()
    {
        QFETCH(QString, modelLocal);
        QFETCH(bool, told);
        TwoLocations();
        State().ModelLocal = modelLocal;
        RecordingServices services;
        Hooks().MsgBox = [&](const QString &prompt, MsgBoxButtons, MsgBoxIcon) {
            services.calls << "MsgBox:" + prompt;
            return MsgBoxResult::OK;
        };
        Form_Load(services);
        const QStringList boxes = services.callsNamed("MsgBox:");
        if (!told) {
            QVERIFY(boxes.isEmpty());
            return;
        }
        QCOMPARE(boxes, QStringList{"MsgBox:" + NoWeatherMessage});
        QCOMPARE(services.calls.mid(services.calls.size() - 3),
                 (QStringList{"HideProgressWindow", "Value=0", "MsgBox:" + NoWeatherMessage}));
        QVERIFY(services.calls.contains("EnableUpdateTimer"));
        QVERIFY(!services.calls.contains("EndProgram"));
    }

    // A data folder that cannot be made is told in a message box, and the program ends with
    // a failure status before it writes anything.
    void dataFolderThatCannotBeMade()
    {
        QTemporaryDir home;
        QFile blocker(home.filePath("data"));
        QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the data folder's parent should be
        blocker.close();
        const QByteArray saved = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", home.filePath("data").toLocal8Bit());
        QStringList boxes;
        RecordMessageBoxes(boxes);
        Hooks().EndProgram = [] { throw ProgramEnded{}; };
        SingleInstance instance;
        MainFormServices services(instance);
        bool ended = false;
        try {
            services.SetAppPath();
        } catch (const ProgramEnded &) {
            ended = true;
        }
        qputenv("XDG_DATA_HOME", saved);
        QVERIFY(ended);
        QCOMPARE(boxes, QStringList{DataFolderMessage(home.filePath("data/skyvane"))});
        QVERIFY(boxes.first().contains(home.filePath("data/skyvane")));
    }

    // A copy holding the lock beside the settings where this one cannot reach it (a machine
    // sharing the home, another session) is named in a message box, and this copy ends
    // before it touches anything.
    void copyRunningElsewhereIsNamed()
    {
        QTemporaryDir home;
        for (const char *folder : {"config", "run1", "run2"})
            QVERIFY(QDir().mkpath(home.filePath(QLatin1String(folder))));
        // Runtime folders are the user's own, or Qt takes another one.
        for (const char *folder : {"run1", "run2"})
            QFile::setPermissions(home.filePath(QLatin1String(folder)), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
        const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_CONFIG_HOME", home.filePath("config").toLocal8Bit());
        qputenv("XDG_RUNTIME_DIR", home.filePath("run1").toLocal8Bit());
        SingleInstance first;
        QCOMPARE(first.claim(), SingleInstance::Claim::Runs);

        qputenv("XDG_RUNTIME_DIR", home.filePath("run2").toLocal8Bit());
        QStringList boxes;
        RecordMessageBoxes(boxes);
        SingleInstance instance;
        MainFormServices services(instance);
        const bool another = services.AnotherInstanceRuns();
        qputenv("XDG_CONFIG_HOME", savedConfig);
        qputenv("XDG_RUNTIME_DIR", savedRuntime);
        QVERIFY(another);
        const QString told = RunningElsewhereMessage(QSysInfo::machineHostName());
        QVERIFY(told.startsWith("ERROR: ") && told.contains(QSysInfo::machineHostName()));
        QCOMPARE(boxes, QStringList{told});
    }

    void chainRunsItsThirteenSteps()
    {
        TwoLocations();
        RecordingServices services;
        Form_Load(services);
        const QStringList expected{
            "AnotherInstanceRuns", "SetAppPath", "IsSmallFonts", "CheckServer(0)", "ShapeMainWindow",
            "AttachWindowStyles", "LoadAllSettings", "TickerText", "MoveTicker(965,0)", "SendUserProfile",
            "Max=13", "Value=0", "ShowProgressWindow",
            "Value=0", "Status=connecting to Skyvane Server", "GetServerMeta", "GetProductList",
            "Value=1", "Status=receiving sector data", "GetSectorList",
            "Value=2", "Status=receiving current conditions", "DownloadCurrentConditions",
            "Value=3", "Status=receiving forecasts", "DownloadForecasts(0)",
            "Value=4", "Status=processing forecasts", "GetPeriod(0)",
            "Value=5", "Status=processing almanac", "GetAlmanac",
            "Value=6", "Status=receiving NEXRAD radar", "DownloadNexradImages(0)",
            "Value=7", "Status=updating products", "GetAvailableCategories",
            "Value=8", "DownloadServerMessages", "RotateServerMessages", "Status=saving", "SaveAllSettings",
            "Value=9", "Status=updating display", "LocationSelection=0",
            "Value=10", "Status=receiving sponsor", "ShowMainWindow",
            "Value=11", "Status=checking warnings", "CheckNWSAlerts",
            "Value=12", "Status=checking personal forecast alerts", "CheckPersonalAlerts",
            "Value=13",
            "TickerDisplay", "EnableClock", "EnableUpdateTimer",
            "HideProgressWindow", "Value=0",
        };
        QCOMPARE(services.calls, expected);
        QCOMPARE(services.tickerText, QStringLiteral("<html><body bgcolor='#000000' topmargin='0' leftmargin='0' "
                                                     "marginheight='0' marginwidth='0'></body></html>"));
        QCOMPARE(State().Player.LocalRadarView, QStringLiteral("True"));
        QCOMPARE(State().ClockValues.TickerLocation, 0);
        QCOMPARE(State().ClockValues.DockedWorkAreaHeight, 1000);
    }

    void firstRunOpensTheWizardOnly()
    {
        RecordingServices services;
        Form_Load(services);
        const QStringList expected{
            "AnotherInstanceRuns", "SetAppPath", "IsSmallFonts", "CheckServer(0)", "ShapeMainWindow",
            "AttachWindowStyles", "LoadAllSettings", "TickerText", "MoveTicker(965,0)", "SendUserProfile",
            "AddLocation(0)", "HideProgressWindow", "Value=0",
        };
        QCOMPARE(services.calls, expected);
        QCOMPARE(State().Player.LocalRadarView, QStringLiteral("True"));
    }

    void otherResolutionShowsOnlyTheNotice()
    {
        TwoLocations();
        RecordingServices services;
        services.smallFonts = false;
        Form_Load(services);
        QCOMPARE(services.calls, (QStringList{"AnotherInstanceRuns", "SetAppPath", "IsSmallFonts",
                                              "ShowSystemFontForm", "HideProgressWindow", "Value=0"}));
        QCOMPARE(State().Player.LocalRadarView, QStringLiteral("True"));
    }

    void secondCopyEndsAtOnce()
    {
        TwoLocations();
        RecordingServices services;
        services.anotherInstance = true;
        Form_Load(services);
        QCOMPARE(services.calls, (QStringList{"AnotherInstanceRuns", "EndProgram"}));
        QVERIFY(State().Player.LocalRadarView.isEmpty());
    }

    void tickerAfterTheChain_data()
    {
        QTest::addColumn<int>("showTicker");
        QTest::addColumn<int>("alwaysOnTop");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("hidden") << 0 << 0 << QStringList{};
        QTest::newRow("hidden, on top") << 0 << 1 << QStringList{};
        QTest::newRow("shown") << 1 << 0 << QStringList{"ShowTicker"};
        QTest::newRow("shown, on top") << 1 << 1 << QStringList{"ShowTicker", "TopMost=true"};
    }
    void tickerAfterTheChain()
    {
        QFETCH(int, showTicker);
        QFETCH(int, alwaysOnTop);
        QFETCH(QStringList, calls);
        TwoLocations();
        State().SystemOptions.setValue(OptionBox::ShowTicker, showTicker);
        State().SystemOptions.setValue(OptionBox::AlwaysOnTop, alwaysOnTop);
        RecordingServices services;
        Form_Load(services);
        QCOMPARE(services.callsNamed("ShowTicker") + services.callsNamed("TopMost"), calls);
        // AlwaysOnTop docks the ticker at the bottom.
        QCOMPARE(services.tickerTop, 965);
    }

    void tickerDocksAtTheTop()
    {
        TwoLocations();
        State().SystemOptions.setValue(OptionBox::TopScreenPosition, 1);
        RecordingServices services;
        services.workArea = {30, 994, 1024};
        Form_Load(services);
        QCOMPARE(services.tickerTop, 30);
        QCOMPARE(services.tickerLeft, 0);
        QCOMPARE(services.tickerWidth, 1024);
        QCOMPARE(State().ClockValues.DockedWorkAreaTop, 30);
    }

    void runningScrollSkipsTheFirstTickerPage()
    {
        TwoLocations();
        State().Alerts.NWSScrollActive = 1;
        RecordingServices services;
        Form_Load(services);
        QVERIFY(!services.calls.contains("TickerDisplay"));
        QVERIFY(services.calls.contains("EnableUpdateTimer"));
    }

    void failureDeletesTheCacheAndEnds_data()
    {
        QTest::addColumn<QString>("failAt");
        QTest::newRow("loading the settings") << "LoadAllSettings";
        QTest::newRow("choosing the location") << "LocationSelection=0";
        QTest::newRow("showing the window") << "ShowMainWindow";
    }
    void failureDeletesTheCacheAndEnds()
    {
        QFETCH(QString, failAt);
        QTemporaryDir app;
        TwoLocations();
        State().AppPath = app.path();
        QFile cache(CacheDataFilePath());
        QVERIFY(cache.open(QIODevice::WriteOnly));
        cache.write("stale\r\n");
        cache.close();
        RecordingServices services;
        services.failAt = failAt;
        Form_Load(services);
        QVERIFY(!QFile::exists(CacheDataFilePath()));
        QCOMPARE(services.calls.mid(services.calls.indexOf(failAt)), (QStringList{failAt, "EndProgram"}));
        QVERIFY(!services.calls.contains("EnableClock"));
        QVERIFY(State().Player.LocalRadarView.isEmpty());
    }

    // A start that fails after its save went to the writer thread deletes the cache file after
    // that write, not before it: the next start finds no cache, not the one just written.
    void failureAfterTheSaveDeletesTheCacheItWrote()
    {
        QTemporaryDir home;
        QTemporaryDir app;
        qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
        TwoLocations();
        State().AppPath = app.path();
        struct SavingServices : RecordingServices
        {
            void SaveAllSettingsInBackground() override
            {
                RecordingServices::SaveAllSettingsInBackground();
                ::SaveAllSettingsInBackground();
            }
        };
        SavingServices services;
        services.failAt = "ShowMainWindow";
        // The writer takes its time, as a slow disk does.
        DelayRenames(300);
        Form_Load(services);
        StopWatchingRenames();
        QVERIFY(services.calls.contains("SaveAllSettings"));
        QCOMPARE(services.calls.mid(services.calls.indexOf("ShowMainWindow")), (QStringList{"ShowMainWindow", "EndProgram"}));
        FinishBackgroundWrites();
        QVERIFY(!QFile::exists(CacheDataFilePath()));
    }
};

QTEST_GUILESS_MAIN(TestStartUp)
#include "tst_startup.moc"
