/*
 * Checks that removing one location closes the gap in the per-location tables, and that the menu
 * handler around it asks first, refuses when it must, and then saves and redraws. Mark fills a
 * slot with one letter and TagOf reads the slot back as that letter, so a shifted slot shows up as
 * a changed letter. Before each test init rebuilds the shared State with slots 0 to 2 tagged A, B
 * and C. The message box and tray hooks are installed once and record into the test object, which
 * also supplies the answer to the question.
 */
#include "core/AllSettings.h"
#include "core/LocationKeys.h"
#include "core/LocationRemoval.h"
#include "core/ProgramHooks.h"
#include "core/Registry.h"
#include "core/RuntimeError.h"
#include "core/SettingsKeys.h"
#include "core/WeatherState.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// Writes `tag` into every field of one slot of the five per-location tables.
void Mark(int slot, const QString &tag)
{
    WeatherState &s = State();
    for (int cell = 0; cell < ProfileCells; ++cell)
        s.LocationProfiles[slot][cell] = tag;
    CurrentObservation &o = s.CurrentObservations[slot];
    for (QString *f : {&o.ObsTimeLocal, &o.ObsTimeServer, &o.City, &o.State, &o.Lt, &o.Desc, &o.Icon, &o.Tf,
                       &o.Df, &o.At, &o.Rh, &o.Ws, &o.Spare, &o.Wd, &o.Vi, &o.Slp})
        *f = tag;
    AlmanacRecord &a = s.AlmanacRecords[slot];
    for (QString *f : {&a.AverageHigh, &a.AverageLow, &a.SunRise, &a.SunSet, &a.MoonRise, &a.MoonSet})
        *f = tag;
    for (HourlyForecastSlot &h : s.HourlyForecasts[slot])
        for (QString *f : {&h.Ut, &h.Lt, &h.Desc, &h.Icon, &h.Tf, &h.Df, &h.Rh, &h.Wd, &h.Ws, &h.At, &h.Rn, &h.Sn})
            *f = tag;
    for (ExtendedForecastSlot &x : s.ExtendedForecasts[slot])
        for (QString *f : {&x.Ut, &x.Spare, &x.Desc, &x.Icon, &x.Th, &x.Tl, &x.Rn, &x.Sn, &x.Wd, &x.Ws})
            *f = tag;
}

// The tag every field of the slot holds, or "mixed" when they differ.
QString TagOf(int slot)
{
    // Gathers every profile cell and chosen fields of the other four tables, then drops
    // duplicates. A slot that moved as a whole leaves one text; a slot where one table stayed
    // behind leaves two and gives "mixed".
    QStringList seen;
    const WeatherState &s = State();
    for (int cell = 0; cell < ProfileCells; ++cell)
        seen << s.LocationProfiles[slot][cell];
    const CurrentObservation &o = s.CurrentObservations[slot];
    seen << o.ObsTimeLocal << o.ObsTimeServer << o.City << o.Spare << o.Slp;
    const AlmanacRecord &a = s.AlmanacRecords[slot];
    seen << a.AverageHigh << a.AverageLow << a.SunRise << a.MoonSet;
    for (const HourlyForecastSlot &h : s.HourlyForecasts[slot])
        seen << h.Ut << h.Tf << h.Sn;
    for (const ExtendedForecastSlot &x : s.ExtendedForecasts[slot])
        seen << x.Ut << x.Spare << x.Ws;
    seen.removeDuplicates();
    return seen.size() == 1 ? seen.first() : QStringLiteral("mixed");
}

} // namespace

// One recorded message box call, so that a test can check how often the user was asked as well as
// the exact wording, buttons and icon.
struct Asked
{
    QString prompt;
    MsgBoxButtons buttons;
    MsgBoxIcon icon;
};

class TestLocationRemoval : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_home;
    // Both directories are replaced in init, and replacing one deletes the old directory with its
    // files, so no row sees what an earlier one saved.
    std::unique_ptr<QTemporaryDir> m_app;
    QList<Asked> m_asked;
    MsgBoxResult m_answer = MsgBoxResult::No;
    int m_trayRedraws = 0;

    // Reads back what was written to the settings rather than what State holds in memory, so a
    // value that was changed but not saved is noticed.
    static QString stored(const QString &key, const QString &name)
    {
        QVariant result;
        ReadRegistryValue("HKCU", key, name, "S", "<missing>", result);
        return result.toString();
    }

    // Three locations on screen: the list holds their titles and its handler sets the
    // current location, as the main window's does.
    void showThreeLocations(int current, int tray)
    {
        WeatherState &s = State();
        for (const char *title : {"A", "B", "C"})
            s.LocationSelection.addItem(title);
        // The handler is attached before setListIndex, so that a Click raised by that selection
        // already reaches it.
        s.LocationSelection.Click = [] { State().LocationIndex = State().LocationSelection.listIndex(); };
        s.LocationSelection.setListIndex(current);
        s.TrayLocationIndex = tray;
    }

private slots:
    void initTestCase()
    {
        Hooks().MsgBox = [this](const QString &prompt, MsgBoxButtons buttons, MsgBoxIcon icon) {
            m_asked.append({prompt, buttons, icon});
            // The lambda holds the test object, not a copy of the answer, so a test may change
            // m_answer right up to the call.
            return m_answer;
        };
        Hooks().SystemTray = [this] { ++m_trayRedraws; };
    }

    void cleanupTestCase()
    {
        // The installed hooks point into this object, so they are dropped before it goes away.
        Hooks() = ProgramHooks{};
    }

    // Qt Test runs this before every test function and every data row.
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        m_app = std::make_unique<QTemporaryDir>();
        // Sends the per-user configuration to the fresh directory, which keeps the tests away from
        // the real settings of whoever runs them.
        qputenv("XDG_CONFIG_HOME", m_home->path().toUtf8());
        m_asked.clear();
        m_answer = MsgBoxResult::No;
        m_trayRedraws = 0;
        // The reset has to come before the lines below, as it would wipe the tags and settings
        // they put in.
        State().reset();
        State().AppPath = m_app->path();
        Mark(0, "A");
        Mark(1, "B");
        Mark(2, "C");
        // This is the index of the last location held as text, not a count: three locations give
        // "2", and "1" after a deletion.
        State().LocationIndexMax = "2";
        State().FrameUrls[0] = "frame";
    }

    void removesOneOfThree_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("first") << 0 << QStringList{"B", "C", ""};
        // Removing slot 1 moves C from slot 2 down to slot 1 and leaves slot 2 empty; A, before
        // the gap, stays put.
        QTest::newRow("middle") << 1 << QStringList{"A", "C", ""};
        QTest::newRow("last") << 2 << QStringList{"A", "B", ""};
    }
    void removesOneOfThree()
    {
        QFETCH(int, index);
        QFETCH(QStringList, after);
        RemoveLocationData(index, 2);
        for (int slot = 0; slot < 3; ++slot)
            QCOMPARE(TagOf(slot), after[slot]);
        QCOMPARE(TagOf(3), "");
        // Settings and the product's frames are not the removal's business.
        QCOMPARE(State().LocationIndexMax, "2");
        QCOMPARE(State().FrameUrls[0], "frame");
    }

    void removingTheOnlySlotEmptiesIt()
    {
        // With last = 0 there is nothing behind the slot to move up. B in slot 1 lies past that
        // range and must stay, even though it holds data.
        RemoveLocationData(0, 0);
        QCOMPARE(TagOf(0), "");
        QCOMPARE(TagOf(1), "B");
    }

    void brokenPreconditionChangesNothing_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("last");
        QTest::newRow("index past last") << 3 << 2;
        QTest::newRow("negative index") << -1 << 2;
        // Index 0 is valid here, so only the value of last can cause the refusal.
        QTest::newRow("last past the table") << 0 << 5;
    }
    void brokenPreconditionChangesNothing()
    {
        QFETCH(int, index);
        QFETCH(int, last);
        // The range has to be checked before the first write: a throw halfway through the shift
        // would leave the tables partly moved.
        QVERIFY_THROWS_EXCEPTION(RuntimeError, RemoveLocationData(index, last));
        QCOMPARE(TagOf(0), "A");
        QCOMPARE(TagOf(2), "C");
    }

    void deleteRefusesTheLastLocation()
    {
        State().LocationIndexMax = "0";
        // Answering Yes shows that the refusal does not depend on the user's reply.
        m_answer = MsgBoxResult::Yes;
        DeleteLocationTitle_Click(0);
        QCOMPARE(m_asked.size(), 1);
        QCOMPARE(m_asked[0].prompt, "ERROR: Skyvane requires at least 1 location!");
        QCOMPARE(m_asked[0].buttons, MsgBoxButtons::OKOnly);
        QCOMPARE(m_asked[0].icon, MsgBoxIcon::Critical);
        QCOMPARE(TagOf(0), "A");
        QCOMPARE(State().LocationIndexMax, "0");
        // No settings file may appear, so the refusal has to come before anything is saved.
        QVERIFY(!QFile::exists(m_home->path() + "/skyvane/HKCU.ini"));
    }

    void deleteAsksFirst()
    {
        showThreeLocations(1, 1);
        // The answer is still the No from init, so the question is the only effect allowed:
        // tables, list, last index and tray all stay as they were.
        DeleteLocationTitle_Click(1);
        QCOMPARE(m_asked.size(), 1);
        QCOMPARE(m_asked[0].prompt, "WARNING: This will delete B from your location profile! Are you sure?");
        QCOMPARE(m_asked[0].buttons, MsgBoxButtons::YesNo);
        QCOMPARE(TagOf(1), "B");
        QCOMPARE(State().LocationSelection.listCount(), 3);
        QCOMPARE(State().LocationIndexMax, "2");
        QCOMPARE(m_trayRedraws, 0);
    }

    void deleteOnYes_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("tray");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("trayAfter");
        QTest::addColumn<bool>("redrawn");
        // The tray index stays 0, but slot 0 now holds B instead of A, so the tray still needs a
        // redraw.
        QTest::newRow("first, shown in the tray") << 0 << 0 << QStringList{"B", "C"} << 0 << 0 << true;
        // A tray location behind the gap moves down with its data, from 2 to 1.
        QTest::newRow("middle, tray after it") << 1 << 2 << QStringList{"A", "C"} << 1 << 1 << true;
        QTest::newRow("middle, tray before it") << 1 << 0 << QStringList{"A", "C"} << 1 << 0 << false;
        QTest::newRow("last, tray before it") << 2 << 0 << QStringList{"A", "B"} << 1 << 0 << false;
        // The tray's own location is gone and index 2 no longer exists, so the tray falls back to
        // the new last slot, 1. The list selection is limited in the same way.
        QTest::newRow("last, shown in the tray") << 2 << 2 << QStringList{"A", "B"} << 1 << 1 << true;
    }
    void deleteOnYes()
    {
        QFETCH(int, index);
        QFETCH(int, tray);
        QFETCH(QStringList, titles);
        QFETCH(int, selected);
        QFETCH(int, trayAfter);
        QFETCH(bool, redrawn);
        showThreeLocations(0, tray);
        // Saving first puts "C" under the key of slot 2, which the check near the end relies on to
        // show that this key is left alone.
        SaveAllSettings();
        m_answer = MsgBoxResult::Yes;

        DeleteLocationTitle_Click(index);
        const WeatherState &s = State();
        QCOMPARE(s.LocationSelection.items(), titles);
        QCOMPARE(s.LocationSelection.listIndex(), selected);
        QCOMPARE(s.LocationIndex, selected);
        QCOMPARE(s.LocationIndexMax, "1");
        QCOMPARE(s.TrayLocationIndex, trayAfter);
        QCOMPARE(m_trayRedraws, redrawn ? 1 : 0);
        // The titles double as tags, because Mark wrote the same letters into the tables, so one
        // list checks both the titles and the data.
        QCOMPARE(TagOf(0), titles[0]);
        QCOMPARE(TagOf(1), titles[1]);
        QCOMPARE(TagOf(2), "");

        // Everything was saved; the freed slot's menus are hidden and its key is not rewritten.
        QCOMPARE(stored(SettingsKeyPath, "LocationIndexMax"), "1");
        QCOMPARE(stored(LocationKeyPath(1), "Title"), titles[1]);
        QCOMPARE(stored(LocationKeyPath(2), "Title"), "C");
        QVERIFY(!s.LocationMenuItems.DeleteLocationTitle[2].Visible);
        QVERIFY(s.LocationMenuItems.TrayLocationTitle[trayAfter].Checked);
    }
};

QTEST_GUILESS_MAIN(TestLocationRemoval)
#include "tst_locationremoval.moc"
