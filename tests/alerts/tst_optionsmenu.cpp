// The Options menu: what it offers at each popup, and what adding, deleting, choosing the tray
// location, the category items and Exit do.

#include "alerts/MenuForm.h"
#include "alerts/OptionsMenu.h"
#include "alerts/SystemTray.h"
#include "core/AllSettings.h"
#include "core/ProgramHooks.h"
#include "core/SettingsKeys.h"
#include "core/WeatherState.h"
#include "platform/SettingsStore.h"
#include "platform/widgets/TrayIcon.h"
#include "tests/player/RecordingServices.h"

#include <QAction>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace OptionsMenu;

namespace {

// What one intercepted message box asked to show. The buttons are not kept, so tests can compare
// the prompt and icon but not which buttons were offered.
struct ShownBox
{
    QString prompt;
    MsgBoxIcon icon;
};

QString StoredSetting(const char *name)
{
    // Reads from the settings store and not from State(), so a match proves that the choice was
    // written out. The text starts empty, and a read that finds nothing is not reported here.
    QString text;
    SettingsStore::read(SettingsHive::CurrentUser, SettingsKeyPath, QLatin1String(name), text);
    return text;
}

// The slots whose "Set Tray Location" item carries a check mark.
QList<int> Checked()
{
    QList<int> out;
    const LocationMenuItems &items = State().LocationMenuItems.TrayLocationTitle;
    // Walks all the slots, not just those in use, so a mark left behind on a deleted location
    // would show up too.
    for (int slot = 0; slot < LocationSlots; ++slot)
        if (items[static_cast<size_t>(slot)].Checked)
            out << slot;
    return out;
}

} // namespace

class TestOptionsMenu : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_home;
    // Becomes State().AppPath. As with m_home, init() puts a new directory in the pointer, which
    // deletes the one from the test before.
    std::unique_ptr<QTemporaryDir> m_app;
    RecordingServices m_services;
    QList<ShownBox> m_boxes;
    // What the MsgBox hook answers. It is No at the start of each test, so a test that wants a
    // deletion to go through must set Yes first.
    MsgBoxResult m_answer = MsgBoxResult::No;
    int m_trayRedraws = 0;

    // Locations with these titles, saved as a finished setup leaves them.
    void locations(const QStringList &titles)
    {
        WeatherState &state = State();
        for (int slot = 0; slot < titles.size(); ++slot) {
            state.LocationProfiles[static_cast<size_t>(slot)][Profile::Title] = titles[slot];
            // addItem appends, so titles and slots line up only on an empty selection; call this
            // once, after the reset in init().
            state.LocationSelection.addItem(titles[slot]);
        }
        // The last index, not the count: three titles store "2".
        state.LocationIndexMax = QString::number(titles.size() - 1);
        SaveAllSettings();
    }

private slots:
    void initTestCase()
    {
        // Replaces the real dialog, which would block the test waiting for a click. The box is
        // recorded before the answer is given.
        Hooks().MsgBox = [this](const QString &prompt, MsgBoxButtons, MsgBoxIcon icon) {
            m_boxes.append({prompt, icon});
            return m_answer;
        };
        Hooks().SystemTray = [this] { ++m_trayRedraws; };
    }
    // The hooks capture this test object, so they are dropped before it is destroyed.
    void cleanupTestCase() { Hooks() = ProgramHooks{}; }

    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        m_app = std::make_unique<QTemporaryDir>();
        // On Linux this names the user's configuration directory. A new one for each test keeps
        // settings saved by one test from being loaded by the next.
        qputenv("XDG_CONFIG_HOME", m_home->path().toUtf8());
        State().reset();
        State().AppPath = m_app->path();
        // A fresh object also clears what a test set on it, such as setupWizardOpen, categories or
        // failAt.
        m_services = RecordingServices();
        m_boxes.clear();
        m_answer = MsgBoxResult::No;
        m_trayRedraws = 0;
    }

    void addRefusesASixthLocation_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<int>("boxes");
        // Five locations fill slots 0 to 4. Below that the count is also the first free slot, so
        // four locations send the wizard to slot 4.
        QTest::newRow("five") << 5 << QStringList{} << 1;
        QTest::newRow("four: the wizard on slot 4") << 4 << QStringList{"AddLocation(4)"} << 0;
        QTest::newRow("one") << 1 << QStringList{"AddLocation(1)"} << 0;
    }
    void addRefusesASixthLocation()
    {
        QFETCH(int, count);
        QFETCH(QStringList, calls);
        QFETCH(int, boxes);
        QStringList titles;
        for (int i = 0; i < count; ++i)
            titles << QStringLiteral("Place %1").arg(i);
        locations(titles);
        AddLocation_Click(m_services);
        QCOMPARE(m_services.calls, calls);
        QCOMPARE(m_boxes.size(), boxes);
        // The size check above leaves the test when it fails, so m_boxes[0] is read only when a
        // box was recorded.
        if (boxes) {
            QCOMPARE(m_boxes[0].prompt, "ERROR: The maximum number of locations is 5.");
            QCOMPARE(m_boxes[0].icon, MsgBoxIcon::Critical);
        }
    }

    void deleteRefusesTheOnlyLocation()
    {
        locations({"Home"});
        // With Yes ready, a confirmation would let the deletion through. One box, and that the
        // error, shows that the refusal comes instead of the question.
        m_answer = MsgBoxResult::Yes;
        DeleteLocationTitle_Click(0, m_services);
        QCOMPARE(m_boxes.size(), 1);
        QCOMPARE(m_boxes[0].prompt, "ERROR: Skyvane requires at least 1 location!");
        QCOMPARE(State().LocationIndexMax, "0");
    }

    // An open wizard (an add halfway through, say) is never thrown away or worked under.
    void locationItemsWaitForTheWizard()
    {
        locations({"Home", "Work"});
        m_services.setupWizardOpen = true;
        Items items;
        Prepare(items, false, false, false, m_services);
        QVERIFY(!items.AddLocation.Enabled);
        QVERIFY(!items.DeleteLocation.Enabled);
        QVERIFY(!items.EditLocation.Enabled);
        m_answer = MsgBoxResult::Yes;
        // The handlers are called directly, past the disabled items, to show that each one checks
        // for the wizard itself. Yes is the ready answer, and the empty box list proves that
        // nothing was even asked.
        AddLocation_Click(m_services);
        DeleteLocationTitle_Click(0, m_services);
        EditLocationTitle_Click(1, m_services);
        QVERIFY(m_services.calls.isEmpty());
        QVERIFY(m_boxes.isEmpty());
        QCOMPARE(State().LocationIndexMax, "1");

        m_services.setupWizardOpen = false;
        // Enabled flags are worked out inside Prepare, so the same items need another call once
        // the wizard has closed.
        Prepare(items, false, false, false, m_services);
        QVERIFY(items.AddLocation.Enabled && items.DeleteLocation.Enabled && items.EditLocation.Enabled);
    }

    void deleteKeepsTheTickerOnALocation()
    {
        locations({"A", "B", "C"});
        // The ticker stands on the last slot, which is then deleted. The last index falls from 2
        // to 1, and a ticker left at 2 would point at a slot without a location.
        State().ClockValues.TickerLocation = 2;
        m_answer = MsgBoxResult::Yes;
        DeleteLocationTitle_Click(2, m_services);
        QCOMPARE(State().LocationIndexMax, "1");
        QCOMPARE(State().ClockValues.TickerLocation, 1);
    }

    void deletedTrayLocationLeavesOneMark_data()
    {
        QTest::addColumn<int>("tray");
        QTest::addColumn<int>("deleted");
        QTest::addColumn<int>("trayAfter");
        // A tray location at or above the deleted slot moves down by one, but not below 0. With
        // tray 2 and slot 0 deleted, "C" moves to slot 1 and the mark follows it.
        QTest::newRow("tray 1, slot 1 deleted") << 1 << 1 << 0;
        QTest::newRow("tray 2, slot 0 deleted") << 2 << 0 << 1;
        QTest::newRow("tray 0, slot 2 deleted") << 0 << 2 << 0;
        QTest::newRow("tray 0, slot 0 deleted") << 0 << 0 << 0;
    }
    void deletedTrayLocationLeavesOneMark()
    {
        QFETCH(int, tray);
        QFETCH(int, deleted);
        QFETCH(int, trayAfter);
        locations({"A", "B", "C"});
        // Goes through the click, so that the index and the check mark are both in place before
        // the deletion.
        TrayLocationTitle_Click(tray);
        m_answer = MsgBoxResult::Yes;
        DeleteLocationTitle_Click(deleted, m_services);
        QCOMPARE(State().TrayLocationIndex, trayAfter);
        QCOMPARE(Checked(), QList<int>{trayAfter});
    }

    void trayLocationMovesTheSingleMarkAndIsStored()
    {
        locations({"A", "B", "C"});
        QCOMPARE(Checked(), QList<int>{0});
        TrayLocationTitle_Click(2);
        QCOMPARE(Checked(), QList<int>{2});
        QCOMPARE(State().TrayLocationIndex, 2);
        QCOMPARE(m_trayRedraws, 1);
        QCOMPARE(StoredSetting("TrayLocationIndex"), "2");
        // The next start marks it again.
        State().reset();
        // The configuration directory is still the same, so the load below finds what the click
        // stored. AppPath is set again first, as in init().
        State().AppPath = m_app->path();
        LoadAllSettings();
        QCOMPARE(State().TrayLocationIndex, 2);
        QCOMPARE(Checked(), QList<int>{2});
    }

    void trayLocationOutsideTheLocationsChangesNothing()
    {
        locations({"A", "B"});
        // Two locations use slots 0 and 1, so 2 is the first index out of range. The throw must
        // come before the index changes or the tray is redrawn.
        QVERIFY_THROWS_EXCEPTION(RuntimeError, TrayLocationTitle_Click(2));
        QCOMPARE(State().TrayLocationIndex, 0);
        QCOMPARE(m_trayRedraws, 0);
    }

    void editOpensTheWizardOnTheLocation()
    {
        locations({"A", "B"});
        EditLocationTitle_Click(1, m_services);
        QCOMPARE(m_services.calls, QStringList{"EditLocation(1)"});
    }

    void categoryItemsOnlyForListedCategories()
    {
        m_services.categories = QStringList{"Weather Planners", "Share Skyvane", "Technical Support"};
        PlayerState &player = State().Player;
        // Positions in the list above. Index 0 counts as not found, so the newsletter item stays
        // off although position 0 holds a category.
        player.ShareCategoryIndex = 1;
        player.TechnicalSupportCategoryIndex = 2;
        player.NewsletterCategoryIndex = 0; // the catalogue has none
        Items items;
        Prepare(items, false, false, false, m_services);
        QVERIFY(items.Share.Enabled);
        QVERIFY(items.TechnicalSupport.Enabled);
        QVERIFY(!items.MonthlyNewsletter.Enabled);

        TechnicalSupport_Click(m_services);
        // The category is selected before the window is shown, and the comparison fixes that
        // order.
        QCOMPARE(m_services.calls, (QStringList{"CategorySelection=2", "ShowMainWindow"}));

        m_services.categories.clear(); // no catalogue yet
        // The player still holds indexes 1 and 2, so this fails unless they are checked against
        // the length of the list as well.
        Prepare(items, false, false, false, m_services);
        QVERIFY(!items.Share.Enabled && !items.TechnicalSupport.Enabled);
    }

    void exitSavesRemovesTheIconsAndEnds()
    {
        // Puts one icon up first; otherwise the check that no icon is shown would prove nothing.
        SysTray()[1]->Show();
        ExitSkyvane_Click(m_services);
        QCOMPARE(m_services.calls, (QStringList{"SaveAllSettings", "EndProgram"}));
        for (TrayIcon *icon : SysTray())
            QVERIFY(!icon->IsShown());
        // It ends even when the save fails.
        m_services = RecordingServices();
        m_services.failAt = "SaveAllSettings";
        ExitSkyvane_Click(m_services);
        QCOMPARE(m_services.calls.last(), "EndProgram");
    }

    void menuShowsTheLocationTitlesAsTheyAre()
    {
        locations({"Dallas & Fort Worth, TX", "Home"});
        // Qt takes a single & in an action's text as the mark of a shortcut letter; doubling it
        // makes the menu show one.
        QCOMPARE(MenuCaption("Dallas & Fort Worth, TX"), "Dallas && Fort Worth, TX");
        MenuForm &menus = MenuForm::Instance();
        // The menu form is a shared instance, so its captions, marks and visibility have to be
        // brought up to date with State() before they are read.
        menus.ShowOptionsItems();
        QCOMPARE(menus.TrayLocationTitle[0]->text(), "Dallas && Fort Worth, TX");
        QVERIFY(menus.TrayLocationTitle[0]->isChecked());
        // Two locations fill slots 0 and 1, so the item for slot 1 shows and the one for slot 2 is
        // hidden.
        QVERIFY(menus.DeleteLocationTitle[1]->isVisible());
        QVERIFY(!menus.EditLocationTitle[2]->isVisible());
        // actions() also lists hidden actions, so this count does not depend on how many locations
        // there are.
        QCOMPARE(menus.Options->actions().size(), 14);
    }
};

// Sets up the application object that the QMenu and its actions need. The .moc file is included
// below because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestOptionsMenu)
#include "tst_optionsmenu.moc"
