// The wizard's Done: the call order and status texts of its three paths, a Done pressed again
// after a failure, a running scroll, the e-mail choices of the first run and the titles.

#include "core/RuntimeError.h"
#include "core/UserProfile.h"
#include "core/WeatherState.h"
#include "setup/WizardCompletion.h"
#include "tests/player/RecordingServices.h"

#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// The 15 values fill fields 0 to 14 by position, so one added in the middle shifts those behind
// it. City and state give the "Chicago, IL" of a blank title.
LocationRecord Chicago()
{
    LocationRecord r;
    const QStringList values{"60601", "Chicago", "IL", "Cook", "312", "-6", "41.8858", "-87.6181", "LOT",
                             "KLOT", "41.6045", "-88.0847", "http://radar.example/nexrad", "Illinois", "1"};
    for (int i = 0; i < values.size(); ++i)
        r[static_cast<size_t>(i)] = values[i];
    return r;
}

// Slots 0 to count - 1 in use, titled "Place 0" and so on, shown in the location list.
void StoredLocations(int count)
{
    WeatherState &s = State();
    for (int slot = 0; slot < count; ++slot) {
        LocationProfile &p = s.LocationProfiles[static_cast<size_t>(slot)];
        p[Profile::ZipCode] = QStringLiteral("1000%1").arg(slot);
        p[Profile::City] = QStringLiteral("City %1").arg(slot);
        p[Profile::State] = QStringLiteral("NY");
        p[Profile::Latitude] = QStringLiteral("40.75");
        p[Profile::Title] = QStringLiteral("Place %1").arg(slot);
        s.LocationSelection.addItem(p[Profile::Title]);
    }
    // LocationIndexMax is text: 3 locations give "2", and none gives an empty string instead of
    // "-1".
    s.LocationIndexMax = count ? QString::number(count - 1) : QString();
    s.LocationIndex = 0;
}

// One set of answers for all three modes, with the same address in both boxes and tornado warnings
// ticked. EditIndex keeps its default, which the edit of slot 0 relies on; an edit of another slot
// sets it.
WizardDoneInputs Inputs(SetupWizardMode mode, const QString &title = QStringLiteral("Home"))
{
    WizardDoneInputs in;
    in.Mode = mode;
    in.Title = title;
    in.Email1 = in.Email2 = QStringLiteral("user@example.com");
    in.EmailOptIn = true;
    in.Choices.box(AlertBox::TornadoWarning) = true;
    for (int i = 0; i < ThresholdListCount; ++i)
        in.Choices.Thresholds[static_cast<size_t>(i)] = QStringLiteral(" 30 ");
    return in;
}

// The calls a first run and an add share. Status texts and service calls stand in one list, so the
// comparison also fixes that a text such as "Wizard=receiving forecasts" appears before the work
// it announces.
const QStringList DownloadChain{
    "Wizard=initializing location", "Wizard=setting location profile",
    "Wizard=connecting to Skyvane Server", "GetServerMeta", "GetProductList",
    "Wizard=synchronizing", "Wizard=receiving sector data", "GetSectorList",
    "Wizard=receiving current conditions", "DownloadCurrentConditions",
    "Wizard=receiving forecasts", "DownloadForecasts(1)",
    "Wizard=processing forecasts", "GetPeriod(1)",
    "Wizard=processing almanac", "GetAlmanac",
    "Wizard=receiving NEXRAD radar", "DownloadNexradImages(0)",
};
// Labels and buttons come before both alert checks. In a first run and an add these checks follow
// the save, while an edit checks first and saves afterwards.
const QStringList MainWindowAndAlerts{
    "ShowMainWindow", "AlertLabels=true", "PersonalButton(,True,)", "TornadoButton(,True,)",
    "ThunderstormButton(,True,)", "FloodButton(,True,)",
    "Wizard=checking warnings", "CheckNWSAlerts",
    "Wizard=checking personal forecast alerts", "CheckPersonalAlerts",
};

} // namespace

class TestWizardCompletion : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_config;
    RecordingServices m_services;
    LocationRecord m_data;
    WizardRun m_run;

    // Both hooks write into m_services.calls, where the recorded service calls go too. That single
    // list is what lets a test compare their order.
    WizardWindowHooks Window()
    {
        return WizardWindowHooks{[this](const QString &text) { m_services.calls << "Wizard=" + text; },
                                 [this] { m_services.calls << "HideWizard"; }};
    }

    // m_data and m_run are members, so a second Finish() in the same test goes on with what the
    // first left in them; init() resets both between tests.
    void Finish(const WizardDoneInputs &inputs) { FinishWizard(inputs, m_data, m_run, m_services, Window()); }

private slots:
    void init()
    {
        m_config = std::make_unique<QTemporaryDir>();
        qputenv("XDG_CONFIG_HOME", m_config->path().toLocal8Bit());
        State().reset();
        // The services go to FinishWizard as an argument, so no global pointer is set here. A
        // fresh RecordingServices also drops the failAt and the recorded calls of the test before.
        m_services = RecordingServices();
        m_data = Chicago();
        m_run = WizardRun{};
    }

    void firstRunRunsTheWholeChain_data()
    {
        QTest::addColumn<int>("showTicker");
        QTest::addColumn<int>("alwaysOnTop");
        QTest::addColumn<QStringList>("tickerCalls");
        // With the ticker off, AlwaysOnTop is set but brings no call. With the ticker on,
        // TopMost=true follows ShowTicker when AlwaysOnTop is set; otherwise no TopMost call is
        // expected, not even with false.
        QTest::newRow("ticker off") << 0 << 1 << QStringList{};
        QTest::newRow("ticker on") << 1 << 0 << QStringList{"ShowTicker"};
        QTest::newRow("ticker on top") << 1 << 1 << QStringList{"ShowTicker", "TopMost=true"};
    }
    void firstRunRunsTheWholeChain()
    {
        QFETCH(int, showTicker);
        QFETCH(int, alwaysOnTop);
        QFETCH(QStringList, tickerCalls);
        State().SystemOptions.setValue(OptionBox::ShowTicker, showTicker);
        State().SystemOptions.setValue(OptionBox::AlwaysOnTop, alwaysOnTop);
        Finish(Inputs(SetupWizardMode::FirstRun));
        // The first run adds three things to the shared calls: the profile report ahead of them,
        // the product categories before the save, and the server messages before the main window
        // opens. Clock and timer start after the ticker calls, and the wizard hides last.
        const QStringList expected = QStringList{"SendUserProfile"} + DownloadChain
            + QStringList{"Wizard=updating products", "GetAvailableCategories", "Wizard=saving", "SaveAllSettings",
                          "Wizard=updating display", "LocationSelection=0", "DownloadServerMessages",
                          "RotateServerMessages"}
            + MainWindowAndAlerts + QStringList{"TickerDisplay"} + tickerCalls
            + QStringList{"EnableClock", "EnableUpdateTimer", "HideWizard"};
        QCOMPARE(m_services.calls, expected);

        const WeatherState &s = State();
        QCOMPARE(s.LocationIndexMax, "0");
        QCOMPARE(s.LocationIndex, 0);
        QCOMPARE(s.LocationSelection.items(), QStringList{"Home"});
        QCOMPARE(s.LocationProfiles[0][Profile::ZipCode], "60601");
        QCOMPARE(s.LocationProfiles[0][Profile::Title], "Home");
        QCOMPARE(s.LocationProfiles[0][Profile::TornadoWarning], "1");
        QCOMPARE(s.Player.LocalRadarView, "True");
        QCOMPARE(m_data[RecordTitle], "Home");
    }

    // The report of the first run carries an identifier made for it, and the options dialog
    // shows what the wizard's first frame took.
    void firstRunTakesTheEmailChoices_data()
    {
        QTest::addColumn<bool>("optIn");
        QTest::newRow("opted in") << true;
        QTest::newRow("opted out") << false;
    }
    void firstRunTakesTheEmailChoices()
    {
        QFETCH(bool, optIn);
        QVERIFY(UserID().isEmpty());
        WizardDoneInputs in = Inputs(SetupWizardMode::FirstRun);
        in.Email1 = in.Email2 = QStringLiteral("someone@example.org");
        in.EmailOptIn = optIn;
        Finish(in);
        const WeatherState &s = State();
        QCOMPARE(s.EmailAddress, "someone@example.org");
        // One choice is kept in two forms, the text "1" or "0" in EmailOption and the number 1 or
        // 0 in the options box, and the two have to agree.
        QCOMPARE(s.EmailOption, optIn ? "1" : "0");
        QCOMPARE(s.SystemOptions.text(OptionText::Email1Value), "someone@example.org");
        QCOMPARE(s.SystemOptions.text(OptionText::Email2Value), "someone@example.org");
        QCOMPARE(s.SystemOptions.value(OptionBox::EmailOptionValue), optIn ? 1 : 0);
        QVERIFY(!UserID().isEmpty());
    }

    void addTakesTheNextSlot()
    {
        // Slots 0 to 2 are taken, so the new place goes to slot 3 and LocationIndexMax goes from
        // "2" to "3". The new place also becomes the current one.
        StoredLocations(3);
        Finish(Inputs(SetupWizardMode::Add));
        const QStringList expected = DownloadChain
            + QStringList{"Wizard=saving", "SaveAllSettings", "Wizard=updating display", "LocationSelection=3"}
            + MainWindowAndAlerts + QStringList{"TickerDisplay", "EnableClock", "EnableUpdateTimer", "HideWizard"};
        QCOMPARE(m_services.calls, expected);
        const WeatherState &s = State();
        QCOMPARE(s.LocationSelection.items(), (QStringList{"Place 0", "Place 1", "Place 2", "Home"}));
        QCOMPARE(s.LocationIndexMax, "3");
        QCOMPARE(s.LocationIndex, 3);
        QCOMPARE(s.LocationProfiles[3][Profile::ZipCode], "60601");
        // The record holds "KLOT"; the profile keeps it in lower case.
        QCOMPARE(s.LocationProfiles[3][Profile::NEXRADLocation], "klot");
        QCOMPARE(s.LocationProfiles[2][Profile::ZipCode], "10002");
        QVERIFY(s.EmailAddress.isEmpty()); // the e-mail boxes belong to the first run
    }

    // A Done that stopped half-way and is pressed again takes no second list entry or slot;
    // a title changed in between replaces the entry's text.
    void doneAgainAfterAFailure_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("stored");
        QTest::newRow("first run") << static_cast<int>(SetupWizardMode::FirstRun) << 0;
        QTest::newRow("add") << static_cast<int>(SetupWizardMode::Add) << 2;
    }
    void doneAgainAfterAFailure()
    {
        QFETCH(int, mode);
        QFETCH(int, stored);
        StoredLocations(stored);
        // GetSectorList comes after the slot and the list entry have been taken, so the failure
        // leaves a half-finished location behind.
        m_services.failAt = QStringLiteral("GetSectorList");
        QVERIFY_THROWS_EXCEPTION(RuntimeError, Finish(Inputs(static_cast<SetupWizardMode>(mode))));
        QVERIFY(!m_services.calls.contains("HideWizard"));
        QCOMPARE(State().LocationSelection.listCount(), stored + 1);

        m_services.failAt.clear();
        // The recorded calls go too, since the HideWizard looked for at the end has to come from
        // the second run.
        m_services.calls.clear();
        Finish(Inputs(static_cast<SetupWizardMode>(mode), QStringLiteral("Office")));
        const WeatherState &s = State();
        QCOMPARE(s.LocationSelection.listCount(), stored + 1);
        QCOMPARE(s.LocationSelection.items().last(), "Office");
        QCOMPARE(s.LocationIndexMax, QString::number(stored));
        QCOMPARE(s.LocationIndex, stored);
        QCOMPARE(s.LocationProfiles[static_cast<size_t>(stored)][Profile::Title], "Office");
        // In the add row stored is 2: the place sits in slot 2, the list has three entries, and
        // slot 3 must still be empty.
        QVERIFY(s.LocationProfiles[static_cast<size_t>(stored + 1)][Profile::ZipCode].isEmpty());
        QVERIFY(m_services.calls.contains("HideWizard"));
    }

    // Slots 0 to 4 are in use. The add is refused before the first status text or service call,
    // with the list and the highest index as they were, so nothing has to be undone.
    void noSlotLeftForAFifthAdd()
    {
        StoredLocations(5);
        QVERIFY_THROWS_EXCEPTION(RuntimeError, Finish(Inputs(SetupWizardMode::Add)));
        QCOMPARE(State().LocationSelection.listCount(), 5);
        QCOMPARE(State().LocationIndexMax, "4");
        QVERIFY(m_services.calls.isEmpty());
    }

    // While a scroll runs the ticker keeps it: no page turn.
    void runningScrollKeepsTheTicker_data()
    {
        QTest::addColumn<int>("nws");
        QTest::addColumn<int>("personal");
        QTest::addColumn<bool>("turned");
        QTest::newRow("no scroll") << 0 << 0 << true;
        QTest::newRow("NWS scroll") << 1 << 0 << false;
        QTest::newRow("personal scroll") << 0 << 1 << false;
    }
    void runningScrollKeepsTheTicker()
    {
        QFETCH(int, nws);
        QFETCH(int, personal);
        QFETCH(bool, turned);
        StoredLocations(1);
        State().Alerts.NWSScrollActive = nws;
        State().Alerts.PersonalScrollActive = personal;
        Finish(Inputs(SetupWizardMode::Add));
        QCOMPARE(m_services.calls.contains("TickerDisplay"), turned);
    }

    void editRewritesChoicesAndTitleOnly()
    {
        StoredLocations(3);
        LocationProfile &edited = State().LocationProfiles[1];
        edited[Profile::NWSForecastOffice] = QStringLiteral("OKX");
        edited[20] = QStringLiteral("1"); // a kind the wizard has no box for
        // The edited slot 1 is not the current one. The edit must leave 0 selected, which is why
        // LocationSelection=0 is expected below.
        State().LocationIndex = 0;
        // With an empty record, a field the edit copied from it would be blanked; the zip code,
        // latitude and forecast office checked below would show that.
        m_data = LocationRecord{}; // no lookup in an edit
        WizardDoneInputs in = Inputs(SetupWizardMode::Edit, QStringLiteral("Cabin"));
        in.EditIndex = 1;
        Finish(in);
        // No downloads and no main window calls: an edit changes the choices and the title, then
        // runs both alert checks on the new choices before it saves.
        QCOMPARE(m_services.calls,
                 (QStringList{"Wizard=setting location profile", "Wizard=checking warnings", "CheckNWSAlerts",
                              "Wizard=checking personal forecast alerts", "CheckPersonalAlerts", "Wizard=saving",
                              "SaveAllSettings", "Wizard=updating display", "LocationSelection=0", "HideWizard"}));
        const WeatherState &s = State();
        QCOMPARE(s.LocationSelection.items(), (QStringList{"Place 0", "Cabin", "Place 2"}));
        QCOMPARE(s.LocationIndex, 0);
        QCOMPARE(s.LocationIndexMax, "2");
        QCOMPARE(edited[Profile::Title], "Cabin");
        QCOMPARE(edited[Profile::TornadoWarning], "1");
        QCOMPARE(edited[Profile::ZipCode], "10001");
        QCOMPARE(edited[Profile::Latitude], "40.75");
        QCOMPARE(edited[Profile::NWSForecastOffice], "OKX");
        QCOMPARE(edited[20], "1");
    }

    // Blanks matter just for the question whether a title was typed: "   " turns into city and
    // state, while " My House " is stored with its blanks.
    void blankTitleBecomesCityAndState_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        const int add = static_cast<int>(SetupWizardMode::Add);
        const int edit = static_cast<int>(SetupWizardMode::Edit);
        QTest::newRow("add, empty") << add << "" << "Chicago, IL";
        QTest::newRow("add, blanks") << add << "   " << "Chicago, IL";
        QTest::newRow("add, typed") << add << " My House " << " My House ";
        // m_data still holds Chicago in this row, so "City 0, NY" shows that an edit takes city
        // and state from the stored profile.
        QTest::newRow("edit, empty") << edit << "" << "City 0, NY";
        QTest::newRow("edit, typed") << edit << "Work" << "Work";
    }
    void blankTitleBecomesCityAndState()
    {
        QFETCH(int, mode);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        StoredLocations(1);
        Finish(Inputs(static_cast<SetupWizardMode>(mode), typed));
        // One place is stored, so an add lands in slot 1, while the edit goes to slot 0.
        const int slot = mode == static_cast<int>(SetupWizardMode::Edit) ? 0 : 1;
        QCOMPARE(State().LocationProfiles[static_cast<size_t>(slot)][Profile::Title], stored);
        QCOMPARE(State().LocationSelection.items().at(slot), stored);
        // The title in effect is written back to the record in both modes, also when it was made
        // from city and state.
        QCOMPARE(m_data[RecordTitle], stored);
    }
};

QTEST_MAIN(TestWizardCompletion)
#include "tst_wizardcompletion.moc"
