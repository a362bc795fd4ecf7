/*
 * Runs WindowStyle against real widgets: which objects it takes as client, how its setters and
 * getters follow the window's flags, and how it edits and opens the system menu. Each test makes
 * its own widgets and helper and calls SetClient before it uses the style, so no test builds on
 * another. Results are read back through the helper, from the widget itself, or from SystemMenuOf,
 * which gives the menu belonging to that window. OpenMenu tells whether a popup is on screen.
 */
#include "core/RuntimeError.h"
#include "player/SystemMenu.h"
#include "player/WindowRegion.h"
#include "player/WindowStyle.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

class TestWindowStyle : public QObject
{
    Q_OBJECT

    static QMenu *OpenMenu(QWidget *window)
    {
        // The search covers the window's descendants, so a popup is found only if it is parented
        // to the window. Hidden menus are passed over, which lets the callers read null as
        // "nothing popped up".
        for (QMenu *menu : window->findChildren<QMenu *>())
            if (menu->isVisible())
                return menu;
        return nullptr;
    }

private slots:
    void attachesOnlyWindows()
    {
        QWidget first, second;
        // Declared after its parent, so it is destroyed first and the parent does not try to
        // delete an object on the stack.
        QWidget child(&first);
        QObject plain;
        WindowStyle style;
        QCOMPARE(style.hWnd(), quintptr(0));
        QVERIFY(!style.Client());
        style.SetClient(&first);
        QCOMPARE(style.Client(), &first);
        // The window has not been shown, so the handle must be available before it appears.
        QVERIFY(style.hWnd() != 0);
        // An object that is no widget clears the handle but leaves the earlier client in place, so
        // the two can differ.
        style.SetClient(&plain);
        QCOMPARE(style.hWnd(), quintptr(0));
        QCOMPARE(style.Client(), &first);
        style.SetClient(&child);
        QCOMPARE(style.Client(), &first);
        style.SetClient(&second);
        QCOMPARE(style.Client(), &second);
    }

    // The ticker goes on top and back: it stays where it is, as large as it is, shown, with
    // its shape; the read then gives false.
    void topMostKeepsPlaceSizeAndShape()
    {
        QWidget ticker(nullptr, Qt::Window | Qt::FramelessWindowHint);
        ticker.setGeometry(30, 40, 300, 35);
        // The mask is smaller than the 300 by 35 window, so a lost shape cannot pass for this one.
        const QRegion shape = MakeWindowRegion(280, 30, 1, 1, 0, 0, 15, 15);
        ticker.setMask(shape);
        ticker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ticker));
        WindowStyle style;
        style.SetClient(&ticker);
        QVERIFY(!style.TopMost());
        style.SetTopMost(true);
        QVERIFY(style.TopMost());
        style.SetTopMost(false);
        QVERIFY(!style.TopMost());
        // Changing the flags of a QWidget hides it, so the helper has to show the window again and
        // keep place and mask through both switches.
        QCOMPARE(ticker.geometry(), QRect(30, 40, 300, 35));
        QVERIFY(ticker.isVisible());
        QCOMPARE(ticker.mask(), shape);
        QVERIFY(ticker.windowFlags() & Qt::FramelessWindowHint);
    }

    void styleReadsFollowTheWindow()
    {
        QWidget window;
        WindowStyle style;
        style.SetClient(&window);
        // A plain window has its default decorations.
        QVERIFY(style.Titlebar());
        QVERIFY(style.ControlBox());
        QVERIFY(style.MaxButton());
        QVERIFY(!style.ToolWindow());
        QVERIFY(style.ShowInTaskbar());
        QVERIFY(!style.WhatsThisButton());
        QVERIFY(style.Sizeable());

        style.SetMinButton(false);
        QVERIFY(!style.MinButton());
        QVERIFY(style.MaxButton()); // the other decorations stay
        QVERIFY(style.ControlBox());
        style.SetWhatsThisButton(true);
        QVERIFY(style.WhatsThisButton());
        style.SetTitlebar(false);
        QVERIFY(!style.Titlebar());
        QVERIFY(window.windowFlags() & Qt::FramelessWindowHint);
        style.SetTitlebar(true);
        QVERIFY(style.Titlebar());
        style.SetToolWindow(true);
        QVERIFY(style.ToolWindow());
        // Follows from the tool window flag alone; nothing here sets the taskbar state.
        QVERIFY(!style.ShowInTaskbar());
        style.SetSizeable(false);
        QVERIFY(!style.Sizeable());

        // A change made around the helper shows in its reads.
        window.setWindowFlag(Qt::WindowStaysOnTopHint, true);
        // The flag was set on the widget, so TopMost has to read the live flags and not a
        // remembered value.
        QVERIFY(style.TopMost());
    }

    void maxButtonGreysItsMenuItem()
    {
        QWidget window;
        WindowStyle style;
        style.SetClient(&window);
        style.SetMaxButton(false);
        QVERIFY(!style.MaxButton());
        const SystemMenu &menu = SystemMenuOf(&window);
        // Find still takes the ordinary command although the greyed item now carries another id.
        // It gives an index, or -1 when the item is missing.
        const int at = menu.Find(SysCommand::Maximize);
        QVERIFY(at >= 0);
        QCOMPARE(menu.At(at).Id, std::uint32_t(0x7030));
        QCOMPARE(menu.At(at).State, 1);
    }

    void closeItemGreyedAndBack()
    {
        QWidget window;
        WindowStyle style;
        style.SetClient(&window);
        style.EnableMenuItem(SysCommand::Close, false);
        const SystemMenu &menu = SystemMenuOf(&window);
        // Greying lowers the id by 0x8000, from 0xF060 to 0x7060, and enabling puts it back
        // together with state 0.
        QCOMPARE(menu.At(menu.Find(SysCommand::Close)).Id, std::uint32_t(0x7060));
        style.EnableMenuItem(SysCommand::Close, true);
        QCOMPARE(menu.At(menu.Find(SysCommand::Close)).Id, std::uint32_t(0xF060));
        QCOMPARE(menu.At(menu.Find(SysCommand::Close)).State, 0);
    }

    void moveableAndRemovedItems()
    {
        QWidget window;
        WindowStyle style;
        style.SetClient(&window);
        QVERIFY(style.Moveable());
        style.SetMoveable(false);
        QVERIFY(!style.Moveable());
        // A greyed item is removed as well.
        style.RemoveMenuItem(SysCommand::Move);
        QVERIFY(style.Moveable()); // no Move item: true

        const SystemMenu &menu = SystemMenuOf(&window);
        const int before = menu.Count();
        style.RemoveMenuItem(SysCommand::Close); // takes the separator above it as well
        // Close and its separator make two. The count was taken after Move had gone, so only this
        // removal is measured.
        QCOMPARE(menu.Count(), before - 2);
        QCOMPARE(menu.Find(SysCommand::Close), -1);
        for (const SystemMenuItem &item : menu.Items())
            QVERIFY(item.Id != SysCommand::Separator);

        // Removing the item also takes the minimize button from the window.
        style.RemoveMenuItem(SysCommand::Minimize);
        QVERIFY(!style.MinButton());
        QCOMPARE(menu.Find(SysCommand::Minimize), -1);
    }

    void systemMenuCoordinatesAre16Bit()
    {
        QWidget window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        WindowStyle style;
        style.SetClient(&window);
        // The range is -32768 to 32767. Each call goes one past an end, once in each argument, and
        // must throw before a menu opens.
        QVERIFY_THROWS_EXCEPTION(RuntimeError, style.ShowSysMenu(32768, 0));
        QVERIFY_THROWS_EXCEPTION(RuntimeError, style.ShowSysMenu(0, -32769));
        QVERIFY(!OpenMenu(&window));
        // The call has to return with the menu still open, since the next line looks for it.
        style.ShowSysMenu(10, 10);
        QMenu *menu = OpenMenu(&window);
        QVERIFY(menu);
        QCOMPARE(menu->actions().count(), SystemMenu::Standard().Count());
        menu->close();
    }

    void rightReleaseOpensMenuOnlyWhenAskedAndAlone()
    {
        QWidget window;
        window.resize(200, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        WindowStyle style;
        style.SetClient(&window);

        QTest::mouseClick(&window, Qt::RightButton, {}, QPoint(20, 20));
        QVERIFY(!OpenMenu(&window)); // AutoSysMenu is off

        style.SetAutoSysMenu(true);
        // Both buttons down: Button 3, neither drag nor menu.
        QMouseEvent both(QEvent::MouseButtonRelease, QPointF(20, 20), window.mapToGlobal(QPointF(20, 20)),
                         Qt::RightButton, Qt::LeftButton, Qt::NoModifier);
        // sendEvent delivers at once, so a menu opened by this release would already be visible in
        // the next check. The event says that the right button went up while the left is still
        // held.
        QApplication::sendEvent(&window, &both);
        QVERIFY(!OpenMenu(&window));

        QTest::mouseClick(&window, Qt::RightButton, {}, QPoint(20, 20));
        QMenu *menu = OpenMenu(&window);
        QVERIFY(menu);
        menu->close();
    }
};

QTEST_MAIN(TestWindowStyle)
#include "tst_windowstyle.moc"
