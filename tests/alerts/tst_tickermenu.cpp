// The ticker menu: what each item changes in the options store and the strip, and the single
// Options value it writes.

#include "alerts/MenuForm.h"
#include "alerts/TickerMenu.h"
#include "core/SettingsKeys.h"
#include "core/WeatherState.h"
#include "platform/SettingsStore.h"
#include "tests/player/RecordingServices.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace TickerMenu;

namespace {

// Runs the ticker menu's handlers and checks three places that must agree: the options in
// State().SystemOptions, the values stored under OptionsKeyPath, and the calls noted by the
// services. Prepare() fills an Items from the options and services, and a click handler then
// changes the item, the option and the stored value. Each test gets an empty settings folder
// before the options are loaded, so Stored() lists just what that test wrote. The last test goes
// through MenuForm and reads the results from its actions.
OptionsStore &Options()
{
    return State().SystemOptions;
}

// The Options values stored, as "Name=value" lines.
QStringList Stored()
{
    QStringList values;
    // Lines come out in the order of this list, not in the order of writing, so expected lists
    // must follow it. A name that was never written is left out, which makes an empty result mean
    // that nothing was stored.
    for (const char *name : {"ShowTicker", "TopScreenPosition", "BottomScreenPosition", "AlwaysOnTop",
                             "ShowCurrentConditions", "ShowHourlyForecast", "Show3DayForecast", "ShowAlmanac"}) {
        QString text;
        if (SettingsStore::read(SettingsHive::CurrentUser, OptionsKeyPath, QLatin1String(name), text) == StoreStatus::Done)
            values << QLatin1String(name) + QLatin1Char('=') + text;
    }
    return values;
}

} // namespace

class TestTickerMenu : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_config;
    // Handed to the handlers as an argument; only menuFormShowsTheItems() also installs it as
    // ProgramServices().
    RecordingServices m_services;

private slots:
    // The order counts: XDG_CONFIG_HOME has to name the new folder before LoadOptionsKey() reads
    // the store, and the reset has to come before the load or it would wipe the loaded options.
    // Replacing m_config deletes the previous test's folder.
    void init()
    {
        m_config = std::make_unique<QTemporaryDir>();
        qputenv("XDG_CONFIG_HOME", m_config->path().toUtf8());
        State().reset();
        LoadOptionsKey(); // the defaults: shown, at the bottom, not top-most, all pages
        m_services = RecordingServices();
        // The second number is the work area height that places the strip, the third its width.
        m_services.workArea = {0, 1000, 1280};
    }

    // The same Items is prepared twice, so Prepare() must clear flags as well as set them. The
    // caption names the move on offer, not the present place: a strip at the top offers Bottom
    // Screen Position.
    void popupFollowsTheStore()
    {
        Items items;
        m_services.mainWindowVisible = true;
        Prepare(items, m_services);
        QVERIFY(!items.ShowSkyvane2.Visible); // the main window is already shown
        QCOMPARE(items.ScreenPosition.Caption, "Top Screen Position");
        QVERIFY(!items.AlwaysOnTop.Checked);
        QVERIFY(items.ShowAlmanac.Checked);

        // BottomScreenPosition keeps its default here, so the caption has to follow
        // TopScreenPosition alone.
        Options().setValue(OptionBox::TopScreenPosition, 1);
        Options().setValue(OptionBox::ShowAlmanac, 0);
        m_services.mainWindowVisible = false;
        Prepare(items, m_services);
        QVERIFY(items.ShowSkyvane2.Visible);
        QCOMPARE(items.ScreenPosition.Caption, "Bottom Screen Position");
        QVERIFY(!items.ShowAlmanac.Checked);
        QVERIFY(items.ShowCurrentConditions.Checked);
    }

    void alwaysForegroundAtTheTopDoesNothing()
    {
        Options().setValue(OptionBox::TopScreenPosition, 1);
        Items items;
        Prepare(items, m_services);
        AlwaysOnTop_Click(items, m_services);
        QVERIFY(!items.AlwaysOnTop.Checked);
        QCOMPARE(Options().value(OptionBox::AlwaysOnTop), 0);
        QVERIFY(m_services.callsNamed("TopMost").isEmpty());
        // Also shows that LoadOptionsKey() does not write the defaults back to the store.
        QVERIFY(Stored().isEmpty());
    }

    // The store holds one value per name, so the second click replaces AlwaysOnTop=1 with 0, while
    // the recorded calls add up to two.
    void alwaysForegroundAtTheBottomToggles()
    {
        Items items;
        Prepare(items, m_services);
        AlwaysOnTop_Click(items, m_services);
        QVERIFY(items.AlwaysOnTop.Checked);
        QCOMPARE(Options().value(OptionBox::AlwaysOnTop), 1);
        QCOMPARE(Stored(), QStringList{"AlwaysOnTop=1"});
        AlwaysOnTop_Click(items, m_services);
        QCOMPARE(Options().value(OptionBox::AlwaysOnTop), 0);
        QCOMPARE(m_services.callsNamed("TopMost"), (QStringList{"TopMost=true", "TopMost=false"}));
        QCOMPARE(Stored(), QStringList{"AlwaysOnTop=0"});
    }

    // Going to the top switches always-on-top off in the item, the option and the store, and
    // returning to the bottom must leave it off.
    void movingToTheTopEndsAlwaysForegroundForGood()
    {
        Items items;
        Prepare(items, m_services);
        AlwaysOnTop_Click(items, m_services);
        // Drops the TopMost=true of the click above, so the lists below hold only what the moves
        // caused.
        m_services.calls.clear();

        ScreenPosition_Click(items, m_services); // to the top
        QCOMPARE(items.ScreenPosition.Caption, "Bottom Screen Position");
        QCOMPARE(m_services.tickerTop, 0);
        QCOMPARE(m_services.tickerLeft, 0);
        QCOMPARE(m_services.callsNamed("TopMost"), QStringList{"TopMost=false"});
        QVERIFY(!items.AlwaysOnTop.Checked);
        QCOMPARE(Stored(), (QStringList{"TopScreenPosition=1", "BottomScreenPosition=0", "AlwaysOnTop=0"}));

        // The handler must ask for the work area at each click: the strip lands at 990 - 35 = 955,
        // not at the 965 the earlier height of 1000 would give.
        m_services.workArea = {0, 990, 1280}; // the task bar grew meanwhile
        ScreenPosition_Click(items, m_services); // back to the bottom
        QCOMPARE(items.ScreenPosition.Caption, "Top Screen Position");
        QCOMPARE(m_services.tickerTop, 990 - 35);
        QCOMPARE(State().ClockValues.DockedWorkAreaHeight, 990);
        QCOMPARE(Options().value(OptionBox::AlwaysOnTop), 0); // not restored
        // Still the single call from the first move; going back to the bottom adds none.
        QCOMPARE(m_services.callsNamed("TopMost"), QStringList{"TopMost=false"});
        QCOMPARE(Stored(), (QStringList{"TopScreenPosition=0", "BottomScreenPosition=1", "AlwaysOnTop=0"}));
    }

    // The item number picks the case in the switch below. The pages start switched on, so one
    // click stores 0 and calls no service. Show Ticker stores its 1 even though the ticker is
    // already on by default, and Show Skyvane stores nothing.
    void eachItemWritesItsOneValue_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("Hide Ticker") << 0 << QStringList{"ShowTicker=0"} << QStringList{"HideTicker"};
        QTest::newRow("Show Ticker") << 1 << QStringList{"ShowTicker=1"} << QStringList{"ShowTicker"};
        QTest::newRow("Show Current Conditions") << 2 << QStringList{"ShowCurrentConditions=0"} << QStringList{};
        QTest::newRow("Show Hourly Forecast") << 3 << QStringList{"ShowHourlyForecast=0"} << QStringList{};
        QTest::newRow("Show 3-Day Forecast") << 4 << QStringList{"Show3DayForecast=0"} << QStringList{};
        QTest::newRow("Show Almanac") << 5 << QStringList{"ShowAlmanac=0"} << QStringList{};
        QTest::newRow("Show Skyvane") << 6 << QStringList{} << QStringList{"ShowMainWindow"};
    }
    void eachItemWritesItsOneValue()
    {
        QFETCH(int, item);
        QFETCH(QStringList, stored);
        QFETCH(QStringList, calls);
        Items items;
        Prepare(items, m_services);
        switch (item) {
        case 0: HideTicker_Click(m_services); break;
        case 1: ShowTicker_Click(m_services); break;
        case 2: TogglePage(items.ShowCurrentConditions, OptionBox::ShowCurrentConditions); break;
        case 3: TogglePage(items.ShowHourlyForecast, OptionBox::ShowHourlyForecast); break;
        case 4: TogglePage(items.Show3DayForecast, OptionBox::Show3DayForecast); break;
        case 5: TogglePage(items.ShowAlmanac, OptionBox::ShowAlmanac); break;
        case 6: ShowSkyvane2_Click(m_services); break;
        }
        QCOMPARE(Stored(), stored);
        QCOMPARE(m_services.calls, calls);
        if (!stored.isEmpty()) {
            const QString name = stored.first().section('=', 0, 0);
            const int value = stored.first().section('=', 1).toInt();
            // Splitting ShowAlmanac=0 at the equals sign gives the name to look up and the value
            // to expect. QHash::value() returns a zero enum value for an unknown name, so a new
            // row that stores something needs its entry here too.
            const QHash<QString, OptionBox> boxes = {
                {"ShowTicker", OptionBox::ShowTicker}, {"ShowCurrentConditions", OptionBox::ShowCurrentConditions},
                {"ShowHourlyForecast", OptionBox::ShowHourlyForecast}, {"Show3DayForecast", OptionBox::Show3DayForecast},
                {"ShowAlmanac", OptionBox::ShowAlmanac}};
            QCOMPARE(Options().value(boxes.value(name)), value); // the dialog's box says the same
        }
    }

    // The second click must store a 1 instead of removing the entry, and the item's check mark
    // must come back with it.
    void pageItemTurnsBackOn()
    {
        Items items;
        Prepare(items, m_services);
        TogglePage(items.ShowHourlyForecast, OptionBox::ShowHourlyForecast);
        TogglePage(items.ShowHourlyForecast, OptionBox::ShowHourlyForecast);
        QVERIFY(items.ShowHourlyForecast.Checked);
        QCOMPARE(Options().value(OptionBox::ShowHourlyForecast), 1);
        QCOMPARE(Stored(), QStringList{"ShowHourlyForecast=1"});
    }

    // MenuForm's handlers take no arguments, so the services are installed before the first click.
    // Instance() is a single shared object, and its menus can be used while the form itself stays
    // hidden. The action counts have to change when a menu gains or loses an entry.
    void menuFormShowsTheItems()
    {
        ProgramServices() = &m_services;
        MenuForm &form = MenuForm::Instance();
        QVERIFY(!form.isVisible());
        QCOMPARE(form.Ticker->actions().size(), 5);
        QCOMPARE(form.Customize->actions().size(), 4);
        form.ScreenPosition_Click(); // from the bottom to the top
        QCOMPARE(form.ScreenPosition->text(), "Bottom Screen Position");
        QCOMPARE(Options().value(OptionBox::TopScreenPosition), 1);
        form.ShowAlmanac_Click();
        QVERIFY(!form.ShowAlmanac->isChecked());
        ProgramServices() = nullptr;
    }
};

// A QApplication is needed because MenuForm holds real menus.
QTEST_MAIN(TestTickerMenu)
#include "tst_tickermenu.moc"
