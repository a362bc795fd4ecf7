// The update timer's counters and order, the alert scroll ends, and the clock's tick, driven
// tick by tick with the settable clock.

#include "RecordingServices.h"

#include "core/WeatherState.h"
#include "platform/Clock.h"
#include "alerts/TickerDocking.h"
#include "player/UpdateScheduler.h"
#include "tests/support/PcTimeZone.h"

#include <QRegularExpression>
#include <QTest>

// The tests call UpdateTimer_Timer, Clock_Timer and PrepareTicker directly and pass a
// RecordingServices, which logs what the code asks of the program as text entries such as
// "ThumbnailDisplay(nexr,klot)". Assertions then compare the names, arguments, number and order of
// those entries with the counters and alert fields left in State(). State() and the settable Clock
// are global, so init() rebuilds both before a test and cleanup() gives the clock back. Counters
// carry over from one tick to the next within a test, so the number of timer calls made earlier is
// part of the expected result.
Q_DECLARE_METATYPE(WorkArea)

namespace {

// Picks the list entries behind the periods the tests count on: entry 3 gives NWS 300 s, entry 0
// radar 600 s, entry 2 conditions 900 s and entry 11 forecasts 3600 s. The same index means a
// different time in another list: entry 0 is 10 minutes for radar but 5 minutes for forecasts.
void DefaultOptions()
{
    OptionsStore &options = State().SystemOptions;
    options.setListIndex(OptionList::NWSIndexMax, 3);
    options.setListIndex(OptionList::NexradIndexMax, 0);
    options.setListIndex(OptionList::CurrentConditionsIndexMax, 2);
    options.setListIndex(OptionList::ForecastIndexMax, 11);
}

// LocationIndexMax is the highest index, not a count, so "1" stands for two locations. The pair
// differs in station, zone and daylight saving, so a test that selects index 1 can tell from
// "kiwa" or "MST" that the chosen profile was used and not the first one.
void TwoLocations()
{
    WeatherState &state = State();
    state.LocationIndexMax = QStringLiteral("1");
    state.LocationProfiles[0][Profile::Title] = QStringLiteral("Chicago, IL");
    state.LocationProfiles[0][Profile::NEXRADLocation] = QStringLiteral("KLOT");
    state.LocationProfiles[0][Profile::TimeZone] = QStringLiteral("-6");
    state.LocationProfiles[0][Profile::Dst] = QStringLiteral("1");
    state.LocationProfiles[1][Profile::Title] = QStringLiteral("Phoenix, AZ");
    state.LocationProfiles[1][Profile::NEXRADLocation] = QStringLiteral("KIWA");
    state.LocationProfiles[1][Profile::TimeZone] = QStringLiteral("-7");
    state.LocationProfiles[1][Profile::Dst] = QStringLiteral("0");
    state.AppPath = QStringLiteral("/app");
}

// Runs `ticks` update ticks 30 s apart and gives the tick numbers (1-based) at which `call`
// was made.
QList<int> TicksCalling(RecordingServices &services, int ticks, const QString &call)
{
    QList<int> at;
    for (int tick = 1; tick <= ticks; ++tick) {
        // Emptied before the tick, so that a match below belongs to this tick and not to an
        // earlier one. The match is on the whole entry: "DownloadForecasts(0)" has to be given
        // with its argument.
        services.calls.clear();
        // The scheduler's counters grow by 30 s for a timer call, whatever this clock says; tests
        // that call the timer without advancing the clock see the same periods.
        Clock::advanceSeconds(UpdateTickSeconds);
        UpdateTimer_Timer(services);
        if (services.calls.contains(call))
            at << tick;
    }
    return at;
}

// Every(10, 240) gives 10, 20, ... 240; `last` itself is in the list only when it is a multiple of
// `step`. The step must be above 0, or the loop would not end.
QList<int> Every(int step, int last)
{
    QList<int> out;
    for (int t = step; t <= last; t += step)
        out << t;
    return out;
}

} // namespace

// Qt Test runs init() and cleanup() around each test function, and around each row when a function
// has a matching _data slot, so rows cannot pass counters on to one another.
class TestUpdateScheduler : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // The reset comes first because it would wipe the locations and options set below. The
        // fixed instant is 2:07:09 PM in Chicago and 1:07:09 PM in Phoenix, well away from a
        // change of date in either.
        State().reset();
        Clock::set(QDateTime(QDate(2026, 1, 15), QTime(20, 7, 9), Qt::UTC));
        TwoLocations();
        DefaultOptions();
    }
    // Runs after a failed test too, so a pinned clock does not outlive the test that set it.
    void cleanup() { Clock::useSystemClock(); }

    // A tick at which every counter ends one second short of its period does only what runs
    // every tick, the purge and the message rotation; each counter goes on by 30 s. (The
    // default periods: NWS 300, radar 600, conditions 900, forecasts 3600, messages 300.)
    void tickWithNothingDue()
    {
        // Without an interval the message period is 0, and the download would be due at this tick
        // as well.
        State().Hosts.MessageInterval = QStringLiteral("300");
        State().ModelLocal = QStringLiteral("a");
        State().ModelServer = QStringLiteral("b"); // a due forecast check would do much
        SchedulerCounters &c = State().Scheduler;
        // 269 + 30 = 299, one short of 300. The other four values are chosen in the same way
        // against their own periods.
        c.NWSElapsed = 269;
        c.NexradElapsed = 569;
        c.CurrentConditionsElapsed = 869;
        c.ForecastElapsed = 3569;
        c.MessageElapsed = 269;
        RecordingServices services;
        UpdateTimer_Timer(services);
        QCOMPARE(services.calls, (QStringList{"PurgeTempFiles", "RotateServerMessages"}));
        QCOMPARE(c.NWSElapsed, 299);
        QCOMPARE(c.NexradElapsed, 599);
        QCOMPARE(c.CurrentConditionsElapsed, 899);
        QCOMPARE(c.ForecastElapsed, 3599);
        QCOMPARE(c.MessageElapsed, 299);
        // One more tick and each is due.
        UpdateTimer_Timer(services);
        // The log is not cleared between the two ticks, but the first one was just shown to hold
        // two other entries, so these come from the second. By then the NWS counter, for one, has
        // reached 299 + 30 = 329, past its 300.
        for (const char *call : {"CheckNWSAlerts", "DownloadServerMessages", "DownloadNexradImages(0)",
                                 "DownloadCurrentConditions", "DownloadForecasts(0)"})
            QVERIFY2(services.calls.contains(QLatin1String(call)), call);
    }

    void defaultPeriods_data()
    {
        // The 240 ticks cover two hours, so even the hourly forecasts come round twice. A period
        // divided by the 30 s tick gives the step: 300 / 30 = 10 for NWS, 3600 / 30 = 120 for
        // forecasts.
        QTest::addColumn<QString>("call");
        QTest::addColumn<QList<int>>("ticks");
        QTest::newRow("NWS every 5 min") << "CheckNWSAlerts" << Every(10, 240);
        QTest::newRow("radar every 10 min") << "DownloadNexradImages(0)" << Every(20, 240);
        QTest::newRow("conditions every 15 min") << "DownloadCurrentConditions" << Every(30, 240);
        QTest::newRow("forecasts every 60 min") << "DownloadForecasts(0)" << Every(120, 240);
    }
    void defaultPeriods()
    {
        QFETCH(QString, call);
        QFETCH(QList<int>, ticks);
        // The forecast row counts on these stamps staying unequal after a recorded download. If
        // something made them equal at tick 120, the check at tick 240 would find no new run and
        // that tick would be missing.
        State().ModelLocal = QStringLiteral("1/15/2026 12:00:00 PM");
        State().ModelServer = QStringLiteral("1/15/2026 6:00:00 PM"); // a new run at every check
        RecordingServices services;
        QCOMPARE(TicksCalling(services, 240, call), ticks);
    }

    void orderOfATickWithEverythingDue()
    {
        // Nothing selected in the lists and no message interval: every period is 0.
        State().SystemOptions = OptionsStore();
        State().ModelLocal = QStringLiteral("a");
        State().ModelServer = QStringLiteral("b");
        RecordingServices services;
        UpdateTimer_Timer(services);
        // The order carries dependencies: the stamps are asked for before the conditions and again
        // before the forecasts, the sector list and catalogue come before the categories that are
        // filled from them, and the settings are saved last, once the new run is in. "klot" is the
        // first location's station in lower case.
        const QStringList expected{
            "PurgeTempFiles",
            "CheckNWSAlerts",
            "DownloadServerMessages", "RotateServerMessages",
            "DownloadNexradImages(0)", "ThumbnailDisplay(nexr,klot)",
            "GetServerMeta", "DownloadCurrentConditions", "CurrentConditions", "SetTickerHourIndex",
            "ProductName=Current Temperatures",
            "GetServerMeta", "SendUserProfile", "CheckServer(1)", "GetSectorList", "GetProductList",
            "DownloadForecasts(0)", "GetPeriod(0)", "GetAlmanac", "CheckPersonalAlerts",
            "GetAvailableCategories", "SaveAllSettings",
        };
        QCOMPARE(services.calls, expected);
        // The counters started at 0 and are only added to or set back, so a zero sum means that
        // all five were set back, even with a period of 0.
        const SchedulerCounters &c = State().Scheduler;
        QCOMPARE(c.NWSElapsed + c.MessageElapsed + c.NexradElapsed + c.CurrentConditionsElapsed + c.ForecastElapsed, 0);
    }

    void sameModelRunOnlyAsksForStamps()
    {
        State().SystemOptions.setListIndex(OptionList::ForecastIndexMax, 0); // 5 min
        State().ModelLocal = State().ModelServer = QStringLiteral("1/15/2026 12:00:00 PM");
        // Both texts must be filled: an empty one is asked for again at the forecast period even
        // when the model run is unchanged, and the checks below would fail.
        State().ProductCatalogueText = QStringLiteral("<products/>");
        State().SectorListText = QStringLiteral("<sectors/>");
        RecordingServices services;
        for (int i = 0; i < 10; ++i)
            UpdateTimer_Timer(services);
        // Ten ticks make 300 s, which is one forecast period but short of the 900 s for
        // conditions. The conditions step asks for the stamps too, so a longer loop would add to
        // this count.
        QCOMPARE(services.callsNamed("GetServerMeta").size(), 1);
        QVERIFY(services.callsNamed("DownloadForecasts").isEmpty());
        QVERIFY(services.callsNamed("CheckServer").isEmpty());
        QVERIFY(services.callsNamed("GetProductList").isEmpty());
        QVERIFY(services.callsNamed("GetSectorList").isEmpty());
        QVERIFY(services.callsNamed("SaveAllSettings").isEmpty());
    }

    // A catalogue or sector list that the start could not fetch is asked again at each
    // forecast period, not only with the next model run; the lists are filled once a
    // catalogue arrives (not while a loop plays).
    void missingCatalogueFilesAreAskedAgain_data()
    {
        QTest::addColumn<bool>("catalogueHeld");
        QTest::addColumn<bool>("sectorsHeld");
        QTest::addColumn<bool>("catalogueArrives");
        QTest::addColumn<bool>("loopPlays");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("both missing, catalogue arrives")
            << false << false << true << false
            << QStringList{"GetServerMeta", "GetSectorList", "GetProductList", "GetAvailableCategories"};
        // The lists are filled on the arrival of a catalogue, not on the asking: with the text
        // still empty after GetProductList, GetAvailableCategories is not called.
        QTest::newRow("both missing, nothing arrives")
            << false << false << false << false << QStringList{"GetServerMeta", "GetSectorList", "GetProductList"};
        QTest::newRow("catalogue missing, loop plays")
            << false << true << true << true << QStringList{"GetServerMeta", "GetProductList"};
        // A sector list fetched by itself does not refill the lists, because the catalogue was
        // held already.
        QTest::newRow("sectors missing") << true << false << false << false << QStringList{"GetServerMeta", "GetSectorList"};
        QTest::newRow("both held") << true << true << false << false << QStringList{"GetServerMeta"};
    }
    void missingCatalogueFilesAreAskedAgain()
    {
        QFETCH(bool, catalogueHeld);
        QFETCH(bool, sectorsHeld);
        QFETCH(bool, catalogueArrives);
        QFETCH(bool, loopPlays);
        QFETCH(QStringList, calls);
        State().SystemOptions.setListIndex(OptionList::ForecastIndexMax, 0);
        State().ModelLocal = State().ModelServer = QStringLiteral("1/15/2026 12:00:00 PM");
        State().ProductCatalogueText = catalogueHeld ? QStringLiteral("<products/>") : QString();
        State().SectorListText = sectorsHeld ? QStringLiteral("<sectors/>") : QString();
        // One tick takes this to 330, past the 300 s period, so a single timer call is enough. The
        // conditions stand at 30 of 900 and stay out of the way.
        State().Scheduler.ForecastElapsed = 300;
        RecordingServices services;
        services.imageForwardTimer = loopPlays;
        // Plays the part of a download that succeeds, by storing the catalogue while
        // GetProductList is being called. Without the hook the text stays empty, as after a failed
        // download.
        if (catalogueArrives)
            services.onGetProductList = [] { State().ProductCatalogueText = QStringLiteral("<products/>"); };
        UpdateTimer_Timer(services);
        // Takes the log from the last request for stamps, which opens the forecast step, and keeps
        // the entries beginning with Get or Download. An unwanted DownloadForecasts would
        // therefore show up in the comparison, while other kinds of call are left out.
        const QStringList forecastCalls = services.calls.mid(services.calls.lastIndexOf("GetServerMeta"))
                                              .filter(QRegularExpression("^(Get|Download)"));
        QCOMPARE(forecastCalls, calls);
    }

    void newModelRunWhileTheLoopPlays()
    {
        State().SystemOptions.setListIndex(OptionList::ForecastIndexMax, 0);
        State().ModelLocal = QStringLiteral("a");
        State().ModelServer = QStringLiteral("b");
        RecordingServices services;
        services.imageForwardTimer = true;
        // With a 300 s period only the tenth tick is due, so one pass through the forecast step
        // accounts for the counts of 1 below.
        for (int i = 0; i < 10; ++i)
            UpdateTimer_Timer(services);
        QCOMPARE(services.callsNamed("DownloadForecasts").size(), 1);
        QCOMPARE(services.callsNamed("GetPeriod(0)").size(), 1);
        QCOMPARE(services.callsNamed("GetAlmanac").size(), 1);
        QCOMPARE(services.callsNamed("CheckPersonalAlerts").size(), 1);
        // The forecasts, almanac and personal alerts go ahead during a loop; only the refill of
        // the lists is held back.
        QVERIFY(services.callsNamed("GetAvailableCategories").isEmpty());
        // The new run is saved once, after its forecasts are in.
        QCOMPARE(services.callsNamed("SaveAllSettings").size(), 1);
    }

    void messageInterval_data()
    {
        QTest::addColumn<QString>("interval");
        QTest::addColumn<QList<int>>("ticks");
        // The counter reads 30 at the first tick and 60 at the second, which passes 45, and then
        // goes back to 0. The 15 s left over are dropped: if they were carried on, 15 + 30 = 45
        // would make tick 3 due as well.
        QTest::newRow("45 s: every second tick") << "45" << QList<int>{2, 4, 6};
        QTest::newRow("60 s") << "60" << QList<int>{2, 4, 6};
        QTest::newRow("90 s") << "90" << QList<int>{3, 6};
        // Text that gives no number counts as a period of 0, which any counter value reaches.
        QTest::newRow("empty: every tick") << "" << QList<int>{1, 2, 3, 4, 5, 6};
        QTest::newRow("not a number: every tick") << "soon" << QList<int>{1, 2, 3, 4, 5, 6};
    }
    void messageInterval()
    {
        QFETCH(QString, interval);
        QFETCH(QList<int>, ticks);
        State().Hosts.MessageInterval = interval;
        RecordingServices services;
        QCOMPARE(TicksCalling(services, 6, QStringLiteral("DownloadServerMessages")), ticks);
    }

    void nwsScrollEndsAfterItsDuration_data()
    {
        QTest::addColumn<QString>("tornado");
        QTest::addColumn<QString>("flood");
        QTest::addColumn<QStringList>("buttons");
        // A button is on, with the icon whose name ends in "s", when its alert text is not empty;
        // otherwise it is off, with the one ending in "d". The thunderstorm text is left empty in
        // both rows, so that button is off in each.
        QTest::newRow("tornado and flood")
            << "TORNADO WARNING" << "FLASH FLOOD WARNING"
            << QStringList{"TornadoButton(True,,icons/tornados.gif)", "ThunderstormButton(False,,icons/tstormd.gif)",
                           "FloodButton(True,,icons/floods.gif)"};
        QTest::newRow("none left")
            << "" << ""
            << QStringList{"TornadoButton(False,,icons/tornadod.gif)", "ThunderstormButton(False,,icons/tstormd.gif)",
                           "FloodButton(False,,icons/floodd.gif)"};
    }
    void nwsScrollEndsAfterItsDuration()
    {
        QFETCH(QString, tornado);
        QFETCH(QString, flood);
        QFETCH(QStringList, buttons);
        AlertScrolls &alerts = State().Alerts;
        alerts.NWSScrollActive = 1;
        // 120 s are four ticks of 30 s: the scroll is still active at 90 and ends when the elapsed
        // time reaches the duration.
        alerts.NWSScrollDuration = 120;
        alerts.TornadoAlertText = tornado;
        alerts.FloodAlertText = flood;
        RecordingServices services;
        services.tickerVisible = true;
        for (int tick = 1; tick <= 3; ++tick) {
            UpdateTimer_Timer(services);
            QCOMPARE(alerts.NWSScrollActive, 1);
        }
        QCOMPARE(alerts.NWSScrollElapsed, 90);
        // Leaves just the fourth tick's calls in the log, so the button and sponsor entries
        // checked below belong to the end of the scroll.
        services.calls.clear();
        UpdateTimer_Timer(services); // the 4th tick ends it
        QCOMPARE(alerts.NWSScrollActive, 0);
        QCOMPARE(alerts.NWSScrollElapsed, 0);
        QCOMPARE(alerts.NWSScrollDuration, 0);
        QCOMPARE(services.callsNamed("HideTicker").size(), 1); // ShowTicker is off
        // callsNamed also matches the start of an entry: "Tornado" finds "TornadoButton(...)". The
        // three results are joined in a fixed order, so this checks what the buttons were set to,
        // not which was set first.
        QStringList shown = services.callsNamed("Tornado") + services.callsNamed("Thunderstorm")
            + services.callsNamed("Flood");
        QCOMPARE(shown, buttons);
        // A missing sponsor call gives -1 here, which fails the comparison below as well, since
        // the last button was already found in the log.
        const qsizetype sponsor = services.calls.indexOf("ShowAlertSponsorMessage");
        QVERIFY(sponsor > services.calls.indexOf(buttons.last()));
    }

    void tickerStaysWhenItsOptionIsOn()
    {
        State().SystemOptions.setValue(OptionBox::ShowTicker, 1);
        State().Alerts.PersonalScrollActive = 1;
        // One tick is the whole scroll. It ends at once, and the option alone keeps the strip up,
        // as no other scroll is running.
        State().Alerts.PersonalScrollDuration = 30;
        RecordingServices services;
        services.tickerVisible = true;
        UpdateTimer_Timer(services);
        QCOMPARE(State().Alerts.PersonalScrollActive, 0);
        QVERIFY(services.callsNamed("HideTicker").isEmpty());
        QCOMPARE(services.callsNamed("Personal"), QStringList{"PersonalButton(True,,icons/personals.gif)"});
    }

    // An NWS scroll takes the strip while a personal scroll still counts (and the reverse):
    // the end of one leaves the strip up while the other runs, and the last end hides it.
    void scrollEndLeavesTheStripToTheOtherScroll_data()
    {
        QTest::addColumn<bool>("nwsEndsFirst");
        QTest::newRow("personal scroll ends during a warning") << false;
        QTest::newRow("warning ends during a personal scroll") << true;
    }
    void scrollEndLeavesTheStripToTheOtherScroll()
    {
        QFETCH(bool, nwsEndsFirst);
        AlertScrolls &alerts = State().Alerts;
        alerts.NWSScrollActive = 1;
        alerts.PersonalScrollActive = 1;
        // The scroll with 30 s ends at the first tick and the one with 120 s at the fourth. The
        // row flag swaps which is which, so both directions take the same steps.
        alerts.NWSScrollDuration = nwsEndsFirst ? 30 : 120;
        alerts.PersonalScrollDuration = nwsEndsFirst ? 120 : 30;
        RecordingServices services;
        services.tickerVisible = true;
        UpdateTimer_Timer(services); // the first one ends
        QCOMPARE(alerts.NWSScrollActive, nwsEndsFirst ? 0 : 1);
        QCOMPARE(alerts.PersonalScrollActive, nwsEndsFirst ? 1 : 0);
        QVERIFY(services.callsNamed("HideTicker").isEmpty()); // ShowTicker is off, but a scroll runs
        QVERIFY(services.tickerVisible);
        for (int tick = 2; tick <= 4; ++tick)
            UpdateTimer_Timer(services); // the 4th tick ends the other one
        QCOMPARE(alerts.NWSScrollActive + alerts.PersonalScrollActive, 0);
        // Counted over all four ticks: together with the check after the first one, this shows
        // that the strip is hidden by the last scroll to end.
        QCOMPARE(services.callsNamed("HideTicker").size(), 1);
    }

    void overdueCheckWaitsForTheTickAfterTheScroll()
    {
        AlertScrolls &alerts = State().Alerts;
        // Traced: the counter reads 630 and then 660 in the two ticks of the scroll, which ends at
        // 60 s. The check is held back on that ending tick too; the third tick makes it and sets
        // the counter to 0. The counter is not paused meanwhile, so nothing has to be waited for
        // again.
        State().Scheduler.NWSElapsed = 600; // long overdue
        alerts.NWSScrollActive = 1;
        alerts.NWSScrollDuration = 60;
        RecordingServices services;
        UpdateTimer_Timer(services);
        UpdateTimer_Timer(services); // ends the scroll
        QVERIFY(services.callsNamed("CheckNWSAlerts").isEmpty());
        QCOMPARE(State().Scheduler.NWSElapsed, 660);
        UpdateTimer_Timer(services);
        QCOMPARE(services.callsNamed("CheckNWSAlerts").size(), 1);
        QCOMPARE(State().Scheduler.NWSElapsed, 0);
    }

    // The radar step downloads and shows the newest frame in the thumbnail every time; it
    // lists the new frames only while the radar product itself shows and no loop plays (a
    // playing loop keeps its Stop button, the precipitation products their "Latest" entry).
    void radarRefreshRelistsTheRadarProduct_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("product");
        QTest::addColumn<bool>("playing");
        QTest::addColumn<bool>("relists");
        QTest::newRow("radar product") << "NEXRAD Radar" << "Reflectivity" << false << true;
        QTest::newRow("radar loop playing") << "NEXRAD Radar" << "Reflectivity" << true << false;
        QTest::newRow("1-hour precipitation") << "NEXRAD Radar" << "1-Hour Precipitation" << false << false;
        QTest::newRow("total precipitation") << "NEXRAD Radar" << "Total Precipitation" << false << false;
        // Uses the product name of the relisting row, so the category alone makes the difference.
        QTest::newRow("another category") << "Forecast Maps" << "Reflectivity" << false << false;
    }
    void radarRefreshRelistsTheRadarProduct()
    {
        QFETCH(QString, category);
        QFETCH(QString, product);
        QFETCH(bool, playing);
        QFETCH(bool, relists);
        State().SystemOptions = OptionsStore();
        State().SystemOptions.setListIndex(OptionList::NWSIndexMax, 0);
        State().Scheduler.NexradElapsed = 570;
        // Selects Phoenix, so "kiwa" in the log shows that the radar step works for the chosen
        // location and not for the first one.
        State().LocationIndex = 1;
        RecordingServices services;
        services.categoryText = category;
        services.productName = product;
        services.imageForwardTimer = playing;
        services.timeEntries = {QStringLiteral("3:02 PM"), QStringLiteral("2:57 PM"), QStringLiteral("2:52 PM")};
        services.productText.clear(); // ends the tick in the conditions section, after the radar
        UpdateTimer_Timer(services);
        const qsizetype at = services.calls.indexOf("ThumbnailDisplay(nexr,kiwa)");
        // Makes sure the entry was found and has one before it; otherwise the index below would be
        // out of range.
        QVERIFY(at > 0);
        QCOMPARE(services.calls[at - 1], QStringLiteral("DownloadNexradImages(0)"));
        // Worked from the three entries above: the highest index is 3 - 1 = 2, the newest frame
        // comes first, so the offset is 0 and the title takes "3:02 PM".
        const QStringList relisting{"NexradLoad(nexr,kiwa)", "FrameOffset=0", "TimeIndexMax=2",
                                    "ProductTitle=" + product + " 3:02 PM"};
        if (relists) {
            // The four calls must follow the thumbnail directly and in this order, with nothing in
            // between.
            QCOMPARE(services.calls.mid(at + 1, 4), relisting);
        } else {
            QVERIFY(services.callsNamed("NexradLoad").isEmpty());
            QVERIFY(services.callsNamed("FrameOffset").isEmpty());
            QVERIFY(services.callsNamed("TimeIndexMax").isEmpty());
            QVERIFY(services.callsNamed("ProductTitle").isEmpty());
        }
    }

    void failureEndsTheTickOnly()
    {
        State().SystemOptions = OptionsStore(); // everything due
        State().ModelLocal = QStringLiteral("a");
        State().ModelServer = QStringLiteral("b");
        State().Scheduler.ForecastElapsed = 90;
        RecordingServices services;
        // Stops the tick inside the conditions step: SetTickerHourIndex is still called, but the
        // product step that follows it in a full tick is not reached.
        services.productText.clear(); // an empty product list
        UpdateTimer_Timer(services);
        QCOMPARE(services.calls.last(), QStringLiteral("SetTickerHourIndex"));
        // A full tick asks for the stamps twice, so a single request shows that the forecast step
        // did not start.
        QCOMPARE(services.callsNamed("GetServerMeta").size(), 1);
        // The counter was set back before the failure, so the conditions wait for their next
        // period instead of being due at once.
        QCOMPARE(State().Scheduler.CurrentConditionsElapsed, 0);
        // Not even the tick's 30 s were added: a step counts its own time when it is reached. Had
        // the forecast step begun, this would be 120 or 0.
        QCOMPARE(State().Scheduler.ForecastElapsed, 90); // its section never ran
        services.calls.clear();
        // A filled product list lets the conditions step finish, and the same tick goes on to the
        // forecasts, so the earlier failure leaves nothing blocked.
        services.productText = QStringLiteral("003 Hourly Planner");
        UpdateTimer_Timer(services);
        QVERIFY(services.calls.contains("ProductSelection_Click"));
        QVERIFY(services.calls.contains("DownloadForecasts(0)"));
    }

    // The clock.

    void localTimeText_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("dst");
        QTest::addColumn<QDateTime>("utc");
        QTest::addColumn<QString>("text");
        const QDateTime winter(QDate(2026, 1, 15), QTime(20, 7, 9), Qt::UTC);
        const QDateTime summer(QDate(2026, 7, 15), QTime(19, 7, 9), Qt::UTC);
        // The Dst field says whether the place keeps daylight saving, not whether it is in force;
        // the date decides that. 20:07:09 UTC less 5 hours and, in the next row, 19:07:09 UTC less
        // 4 both give 3:07:09 PM, with EST and EDT telling them apart.
        QTest::newRow("eastern, winter") << "-5" << "1" << winter << "Local Time: 3:07:09 PM EST";
        QTest::newRow("eastern, summer") << "-5" << "1" << summer << "Local Time: 3:07:09 PM EDT";
        QTest::newRow("arizona, summer") << "-7" << "0" << summer << "Local Time: 12:07:09 PM MST";
        // Hour 0 has to be written as 12 AM.
        QTest::newRow("central, midnight")
            << "-6" << "1" << QDateTime(QDate(2026, 1, 16), QTime(6, 0, 0), Qt::UTC)
            << "Local Time: 12:00:00 AM CST";
        // The day after daylight saving ends in 2026: 17:30:05 less 8 hours is 9:30:05. If summer
        // time were still applied it would read 10:30:05 AM PDT.
        QTest::newRow("pacific, morning")
            << "-8" << "1" << QDateTime(QDate(2026, 11, 2), QTime(17, 30, 5), Qt::UTC)
            << "Local Time: 9:30:05 AM PST";
    }
    void localTimeText()
    {
        QFETCH(QString, zone);
        QFETCH(QString, dst);
        QFETCH(QDateTime, utc);
        QFETCH(QString, text);
        LocationProfile profile;
        profile[Profile::TimeZone] = zone;
        profile[Profile::Dst] = dst;
        QCOMPARE(LocalTimeText(profile, utc), text);
    }

    void clockShowsTheChosenLocation()
    {
        // 20:07:09 UTC less 7 hours; the first location would show 2:07:09 PM CST.
        State().LocationIndex = 1;
        RecordingServices services;
        Clock_Timer(services);
        QCOMPARE(services.timeValue, QStringLiteral("Local Time: 1:07:09 PM MST"));
    }

    // The almanac holds one PC date's times; the first tick of a new date asks for new ones.
    void almanacOfANewDate()
    {
        // The almanac goes by the date of the PC, so the test fixes the PC's zone rather than a
        // location's.
        PcTimeZone pc("America/Chicago");
        RecordingServices services;
        Clock::set(QDateTime(QDate(2026, 1, 16), QTime(5, 59, 59), Qt::UTC)); // 11:59:59 PM CST
        Clock_Timer(services);
        QVERIFY(!services.calls.contains("GetAlmanac")); // none computed yet: start-up does it
        // In UTC it is already the 16th, so a comparison made with the UTC date would ask for the
        // almanac at the next tick, a second too early.
        State().AlmanacDate = QDate(2026, 1, 15);
        Clock_Timer(services);
        QVERIFY(!services.calls.contains("GetAlmanac"));
        Clock::advanceSeconds(1);
        Clock_Timer(services);
        QCOMPARE(services.callsNamed("GetAlmanac").size(), 1);
    }

    void channelGreysOutAtTheThirdSecond()
    {
        RecordingServices services;
        Clock_Timer(services);
        Clock_Timer(services);
        QVERIFY(services.callsNamed("Channel").isEmpty());
        Clock_Timer(services);
        Clock_Timer(services);
        // The third and fourth ticks both grey the channel out, while the counter stops at 3 and
        // does not grow for as long as the program runs.
        QCOMPARE(services.callsNamed("Channel"), (QStringList{"Channel=false", "Channel=false"}));
        QCOMPARE(State().ClockValues.ChannelCounter, 3);
    }

    void tickerPagesTurnOnlyWhenShownWithoutScroll_data()
    {
        QTest::addColumn<bool>("visible");
        QTest::addColumn<int>("nws");
        QTest::addColumn<int>("personal");
        QTest::addColumn<bool>("turns");
        // The one row in which the page turns; the rows after it change a single condition each,
        // so any one of them is enough to hold the page.
        QTest::newRow("shown") << true << 0 << 0 << true;
        QTest::newRow("hidden") << false << 0 << 0 << false;
        QTest::newRow("NWS scroll") << true << 1 << 0 << false;
        QTest::newRow("personal scroll") << true << 0 << 1 << false;
    }
    void tickerPagesTurnOnlyWhenShownWithoutScroll()
    {
        QFETCH(bool, visible);
        QFETCH(int, nws);
        QFETCH(int, personal);
        QFETCH(bool, turns);
        State().Alerts.NWSScrollActive = nws;
        State().Alerts.PersonalScrollActive = personal;
        RecordingServices services;
        services.tickerVisible = visible;
        Clock_Timer(services);
        QCOMPARE(services.calls.contains("TickerDisplay"), turns);
    }

    void tickerFollowsTheWorkArea_data()
    {
        QTest::addColumn<int>("top");
        QTest::addColumn<WorkArea>("moved");
        QTest::addColumn<int>("tickerTop");
        // The fields are top, height and width. At the bottom edge the strip sits at top + height
        // - 35: 0 + 960 - 35 = 925, and in the next row 40 + 984 - 35 = 989. At the top edge it
        // takes the work area's top, 40.
        QTest::newRow("bottom edge, task bar grows") << 0 << WorkArea{0, 960, 1280} << 925;
        QTest::newRow("bottom edge, task bar to the top") << 0 << WorkArea{40, 984, 1280} << 989;
        QTest::newRow("top edge, task bar to the top") << 1 << WorkArea{40, 984, 1280} << 40;
        QTest::newRow("bottom edge, smaller screen") << 0 << WorkArea{0, 728, 1024} << 693;
    }
    void tickerFollowsTheWorkArea()
    {
        QFETCH(int, top);
        QFETCH(WorkArea, moved);
        QFETCH(int, tickerTop);
        State().SystemOptions.setValue(OptionBox::TopScreenPosition, top);
        RecordingServices services;
        services.workArea = {0, 1000, 1280};
        // Docks the strip and gives the clock's tick a work area to compare with: 0 + 1000 - 35 =
        // 965 at the bottom edge, 0 at the top.
        PrepareTicker(services);
        QCOMPARE(services.tickerWidth, 1280);
        QCOMPARE(services.tickerHeightSet, 35);
        QCOMPARE(services.tickerTop, top ? 0 : 965);
        services.calls.clear();
        Clock_Timer(services); // unchanged: no move
        QVERIFY(services.callsNamed("MoveTicker").isEmpty());
        services.workArea = moved;
        Clock_Timer(services);
        QCOMPARE(services.callsNamed("MoveTicker"), QStringList{QStringLiteral("MoveTicker(%1,0)").arg(tickerTop)});
        QCOMPARE(services.tickerWidth, moved.Width); // the width follows the work area
        // The tick must store the new area along with the move; otherwise the next tick would see
        // a difference again and move the strip every second, which the last check rules out.
        QCOMPARE(State().ClockValues.DockedWorkAreaTop, moved.Top);
        QCOMPARE(State().ClockValues.DockedWorkAreaHeight, moved.Height);
        Clock_Timer(services);
        QCOMPARE(services.callsNamed("MoveTicker").size(), 1);
    }
};

// Runs the tests on a QCoreApplication, without a display: the recording services take the place
// of the windows.
QTEST_GUILESS_MAIN(TestUpdateScheduler)
#include "tst_updatescheduler.moc"
