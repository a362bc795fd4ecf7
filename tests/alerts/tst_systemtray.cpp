// The tray temperature: the pictures of each temperature, the tooltip, the icons as they are
// drawn and redrawn, and the two clicks.

#include "alerts/MenuForm.h"
#include "alerts/SystemTray.h"
#include "core/WeatherState.h"
#include "platform/widgets/TrayIcon.h"
#include "tests/player/RecordingServices.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {

// Drives the tray icons through SystemTray() and their click signals, then checks what they end up
// showing. Each test starts from a reset State() whose AppPath points at a temporary folder of
// icons, filled once for the run. Observe() writes an observation, SystemTray() turns it into
// pictures and a tooltip, and Drawn() reads the icons back as short strings. The click tests put a
// RecordingServices behind ProgramServices() and check the calls it noted or the menu that opened.
const QString SourceIcons = QStringLiteral(SKYVANE_FIXTURES "/../../data/icons");

// Each icon as "picture name" when shown, "-" when not.
QStringList Drawn()
{
    // The base name drops folder and extension, so icons/72.ico reads as 72. A shown picture named
    // - and a hidden icon read alike here; picturesOfATemperature() is where the minus sign is
    // told apart from an empty name.
    QStringList out;
    for (TrayIcon *icon : SysTray())
        out << (icon->IsShown() ? QFileInfo(icon->Picture()).completeBaseName() : QStringLiteral("-"));
    return out;
}

// Writes to the slot TrayLocationIndex names at the moment of the call, so the index must be valid
// by then. Nothing is redrawn until SystemTray() runs.
void Observe(const QString &tf, const QString &desc = QStringLiteral("partly cloudy"))
{
    State().CurrentObservations[static_cast<size_t>(State().TrayLocationIndex)].Tf = tf;
    State().CurrentObservations[static_cast<size_t>(State().TrayLocationIndex)].Desc = desc;
}

} // namespace

// The folder behind m_app lives as long as the test object and is shared by the tests, so a test
// that moves an icon has to put it back.
class TestSystemTray : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_app;

private slots:
    // Works on copies, so a test can rename an icon without touching the source tree. QFile::copy
    // does not create folders, hence the mkpath first. A failed copy fails initTestCase(), and
    // QtTest then skips the tests.
    void initTestCase()
    {
        // The install folder's icons, as start-up lays them out.
        m_app = std::make_unique<QTemporaryDir>();
        QDir().mkpath(m_app->filePath("icons"));
        for (const QString &name : QDir(SourceIcons).entryList({"*.ico"}, QDir::Files))
            QVERIFY(QFile::copy(SourceIcons + "/" + name, m_app->filePath("icons/" + name)));
    }

    // Runs before each test and each data row. AppPath and the titles are set after the reset,
    // which would otherwise wipe them. The icons keep their pictures between calls, so they are
    // hidden here as well.
    void init()
    {
        State().reset();
        State().AppPath = m_app->path();
        State().LocationIndexMax = "1";
        State().LocationProfiles[0][Profile::Title] = "Dallas, TX";
        State().LocationProfiles[1][Profile::Title] = "Anchorage, AK";
        HideTrayIcons();
    }

    // Runs even when a check failed and left the test early, so the next test does not start with
    // a pointer to a destroyed local.
    void cleanup() { ProgramServices() = nullptr; }

    // Pictures are listed in tray order: hundreds digit or minus sign, number, unit. Above 99 the
    // last two digits keep their zero, so 105 splits into 1 and 05, while 07 becomes plain 7.
    void picturesOfATemperature_data()
    {
        QTest::addColumn<QString>("tf");
        QTest::addColumn<QStringList>("pictures");
        QTest::newRow("72") << "72" << QStringList{"", "72", "F"};
        QTest::newRow("0") << "0" << QStringList{"", "0", "F"};
        QTest::newRow("99") << "99" << QStringList{"", "99", "F"};
        QTest::newRow("100") << "100" << QStringList{"1", "00", "F"};
        QTest::newRow("105") << "105" << QStringList{"1", "05", "F"};
        QTest::newRow("-5") << "-5" << QStringList{"-", "5", "F"};
        QTest::newRow("-15") << "-15" << QStringList{"-", "15", "F"};
        QTest::newRow("leading zero") << "07" << QStringList{"", "7", "F"};
        QTest::newRow("blanks around") << " 72 " << QStringList{"", "72", "F"};
        QTest::newRow("whole, written with decimals") << "72.0" << QStringList{"", "72", "F"};
        QTest::newRow("below zero, with decimals") << "-5.00" << QStringList{"-", "5", "F"};
        QTest::newRow("above 99, with decimals") << "105.0" << QStringList{"1", "05", "F"};
        // No whole temperature: no icon at all, rather than a sign that reads as a minus.
        QTest::newRow("none yet") << "" << QStringList{"", "", ""};
        QTest::newRow("not a number") << "N/A" << QStringList{"", "", ""};
        QTest::newRow("not whole") << "72.5" << QStringList{"", "", ""};
        // Picture names become file names in the icons folder, so text that is not a number must
        // yield no name at all.
        QTest::newRow("a path") << "../../x" << QStringList{"", "", ""};
        QTest::newRow("four digits") << "1000" << QStringList{"", "", ""};
        // The first icon would have to hold both the sign and the hundreds digit.
        QTest::newRow("below -99") << "-100" << QStringList{"", "", ""};
    }
    void picturesOfATemperature()
    {
        QFETCH(QString, tf);
        QFETCH(QStringList, pictures);
        const TrayPictures got = TrayPicturesFor(tf);
        QCOMPARE(QStringList(got.begin(), got.end()), pictures);
    }

    void toolTip()
    {
        QCOMPARE(TrayToolTip("Dallas, TX", "72", "Partly Cloudy"), "Dallas, TX 72 F PARTLY CLOUDY");
    }

    void drawsTheTrayLocation()
    {
        Observe("72");
        SystemTray();
        QCOMPARE(Drawn(), (QStringList{"-", "72", "F"}));
        for (TrayIcon *icon : SysTray())
            QCOMPARE(icon->ToolTip(), "Dallas, TX 72 F PARTLY CLOUDY"); // the hidden one too
    }

    // The icons are not hidden between steps, so a leftover picture would show up: the empty
    // temperature must clear all three, 105 must bring the first one in, and 99 must take it away
    // again.
    void redrawsAsTheTemperatureChanges()
    {
        QStringList seen;
        for (const char *tf : {"72", "75", "-5", "", "105", "99"}) {
            Observe(tf);
            SystemTray();
            seen << Drawn().join(' ');
        }
        QCOMPARE(seen, (QStringList{"- 72 F", "- 75 F", "- 5 F", "- - -", "1 05 F", "- 99 F"}));
    }

    // When a picture cannot be found the redraw must be all or nothing: the 72 stays, and so does
    // its tooltip, although the observation already says 73 and sunny.
    void missingPictureKeepsWhatIsShown()
    {
        Observe("72");
        SystemTray();
        QVERIFY(QFile::rename(m_app->filePath("icons/73.ico"), m_app->filePath("icons/73.away")));
        Observe("73", "sunny");
        SystemTray();
        QCOMPARE(Drawn(), (QStringList{"-", "72", "F"}));
        QCOMPARE(SysTray()[1]->ToolTip(), "Dallas, TX 72 F PARTLY CLOUDY");
        QVERIFY(QFile::rename(m_app->filePath("icons/73.away"), m_app->filePath("icons/73.ico")));
    }

    void trayLocationOutsideTheSlotsChangesNothing()
    {
        Observe("72");
        SystemTray();
        State().TrayLocationIndex = 5;
        SystemTray();
        QCOMPARE(Drawn(), (QStringList{"-", "72", "F"}));
    }

    void toolTipOfMarkupIsShownAsText()
    {
        State().LocationProfiles[0][Profile::Title] = "<b>Home</b>";
        Observe("72");
        SystemTray();
        QCOMPARE(SysTray()[2]->ToolTip(), "<b>Home</b> 72 F PARTLY CLOUDY");
    }

    // The main window is made topmost, brought forward and released again. If the ticker is set to
    // stay in front, it gets its own topmost state back last, after the main window has given it
    // up.
    void leftClickBringsTheMainWindowToTheFront_data()
    {
        QTest::addColumn<int>("alwaysOnTop");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("ticker free") << 0 << QStringList{"MainTopMost=true", "BringMainWindowToFront", "MainTopMost=false"};
        QTest::newRow("ticker always in front")
            << 1 << QStringList{"MainTopMost=true", "BringMainWindowToFront", "MainTopMost=false", "TopMost=true"};
    }
    void leftClickBringsTheMainWindowToTheFront()
    {
        QFETCH(int, alwaysOnTop);
        QFETCH(QStringList, calls);
        RecordingServices services;
        ProgramServices() = &services;
        State().SystemOptions.setValue(OptionBox::BottomScreenPosition, 1);
        State().SystemOptions.setValue(OptionBox::AlwaysOnTop, alwaysOnTop);
        // Stands in for a real click. The checks follow at once, so the handler has to finish
        // before the emit returns.
        emit SysTray()[2]->LeftClick();
        QCOMPARE(services.calls, calls);
        QVERIFY(services.mainWindowVisible);
    }

    void rightClickOffersWhatIsHidden_data()
    {
        QTest::addColumn<bool>("mainShown");
        QTest::addColumn<bool>("tickerShown");
        QTest::newRow("both shown") << true << true;
        QTest::newRow("main window hidden") << false << true;
        QTest::newRow("ticker hidden") << true << false;
        QTest::newRow("both hidden") << false << false;
    }
    void rightClickOffersWhatIsHidden()
    {
        QFETCH(bool, mainShown);
        QFETCH(bool, tickerShown);
        RecordingServices services;
        services.mainWindowVisible = mainShown;
        services.tickerVisible = tickerShown;
        ProgramServices() = &services;
        MenuForm &menus = MenuForm::Instance();
        QMenu *shown = nullptr;
        // The menu keeps the emit below from returning while it is open, so the timer must be
        // started first. It fires inside the menu's event loop, notes which popup is up and closes
        // it; without it the test would hang.
        QTimer::singleShot(200, [&] {
            shown = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (shown)
                shown->close();
        });
        emit SysTray()[0]->RightClick(); // returns when the menu closes
        QCOMPARE(shown, menus.Options);
        // QAction::isVisible() is the action's own setting, not whether it is on screen, so it can
        // still be read after the menu has closed. An entry is offered just when its window is
        // hidden.
        QCOMPARE(menus.ShowSkyvane->isVisible(), !mainShown);
        QCOMPARE(menus.ShowTicker->isVisible(), !tickerShown);
        // Line2 goes away only when both entries do: with the main window shown and the ticker
        // hidden it stays.
        QCOMPARE(menus.Line2->isVisible(), !(mainShown && tickerShown));
    }
};

// QTEST_MAIN creates the QApplication that menus need. The moc file is included because the
// Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestSystemTray)
#include "tst_systemtray.moc"
