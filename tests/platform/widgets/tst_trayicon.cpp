// The tray icon layer: pictures that load or not, a tooltip shown as text, and clicks that
// reach the program only after the tray's own handling has returned.

#include "platform/widgets/TrayIcon.h"

#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>

namespace {

// SKYVANE_FIXTURES must be a string literal from the build, since it is joined to the text after
// it at compile time. The trailing slash lets the tests append bare file names.
const QString Icons = QStringLiteral(SKYVANE_FIXTURES "/../../data/icons/");

} // namespace

class TestTrayIcon : public QObject
{
    Q_OBJECT
private slots:
    void pictureLoadsOrIsKept()
    {
        TrayIcon icon;
        QVERIFY(icon.SetPicture(Icons + "72.ico"));
        QVERIFY(!icon.SetPicture(Icons + "nothing.ico"));
        // Steps up from icons to data and names a text file. Neither refused load may replace the
        // path kept from 72.ico.
        QVERIFY(!icon.SetPicture(Icons + "../CMakeLists.txt"));
        QCOMPARE(icon.Picture(), Icons + "72.ico");
    }

    void toolTipIsText()
    {
        TrayIcon icon;
        // Found through QObject parentage, so the native icon must stay a descendant of TrayIcon;
        // otherwise this is null.
        auto *native = icon.findChild<QSystemTrayIcon *>();
        icon.SetToolTip("Dallas, TX 72 F SUNNY");
        QCOMPARE(native->toolTip(), "Dallas, TX 72 F SUNNY");
        icon.SetToolTip("<b>Home</b> 72 F SUNNY");
        QCOMPARE(icon.ToolTip(), "<b>Home</b> 72 F SUNNY");
        // Text with tags reaches the native icon escaped inside a qt element, so the tags show as
        // characters, while ToolTip() still returns the text as given.
        QCOMPARE(native->toolTip(), "<qt>&lt;b&gt;Home&lt;/b&gt; 72 F SUNNY</qt>");
    }

    void clicksArriveAfterTheTraysOwnHandling_data()
    {
        QTest::addColumn<int>("reason");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("right");
        QTest::newRow("left") << int(QSystemTrayIcon::Trigger) << 1 << 0;
        QTest::newRow("right") << int(QSystemTrayIcon::Context) << 0 << 1;
        // A double click counts as neither a left nor a right click.
        QTest::newRow("double") << int(QSystemTrayIcon::DoubleClick) << 0 << 0;
    }
    void clicksArriveAfterTheTraysOwnHandling()
    {
        QFETCH(int, reason);
        QFETCH(int, left);
        QFETCH(int, right);
        TrayIcon icon;
        QSignalSpy lefts(&icon, &TrayIcon::LeftClick);
        QSignalSpy rights(&icon, &TrayIcon::RightClick);
        // Emitting the native signal stands in for a real click, so no desktop tray is needed.
        emit icon.findChild<QSystemTrayIcon *>()->activated(QSystemTrayIcon::ActivationReason(reason));
        QCOMPARE(lefts.count() + rights.count(), 0); // not inside the tray's handler
        // The clicks are delivered from the event loop; without this turn both counts would stay
        // 0.
        QCoreApplication::processEvents();
        QCOMPARE(lefts.count(), left);
        QCOMPARE(rights.count(), right);
    }

    void trayAvailabilityCanBeDecided()
    {
        TrayIcon::SetSystemTrayAvailableForTests(true);
        QVERIFY(TrayIcon::SystemTrayAvailable());
        TrayIcon::SetSystemTrayAvailableForTests(false);
        QVERIFY(!TrayIcon::SystemTrayAvailable());
        // The override is static and outlives this test; nullopt hands the answer back to Qt.
        TrayIcon::SetSystemTrayAvailableForTests(std::nullopt);
        QCOMPARE(TrayIcon::SystemTrayAvailable(), QSystemTrayIcon::isSystemTrayAvailable());
    }
};

QTEST_MAIN(TestTrayIcon)
#include "tst_trayicon.moc"
