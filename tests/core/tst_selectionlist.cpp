/*
 * Checks how a list's selected index and its Click handler react to adding, selecting, removing
 * and clearing, and that an index outside the list raises RuntimeError; of these actions only
 * setListIndex runs the handler.
 */
#include "core/RuntimeError.h"
#include "core/SelectionList.h"

#include <QTest>

class TestSelectionList : public QObject
{
    Q_OBJECT
private slots:
    void selectingRunsTheHandlerAtOnce()
    {
        SelectionList list;
        QList<int> seen;
        list.Click = [&] { seen << list.listIndex(); };
        list.addItem("a");
        list.addItem("b");
        QCOMPARE(list.listIndex(), -1); // adding selects nothing
        list.setListIndex(1);
        list.setListIndex(1); // unchanged index still runs the handler
        QCOMPARE(seen, (QList<int>{1, 1}));
        QCOMPARE(list.text(), "b");
        list.clear();
        QCOMPARE(list.listIndex(), -1);
        QCOMPARE(seen.size(), 2); // clearing runs no handler
    }

    // Each row starts from the entries a, b, c at 0 to 2. With c selected at 2, removing entry 0
    // moves c to 1, so the index drops by one and still names the same entry.
    void removingFollowsTheSelection_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("removed");
        QTest::addColumn<int>("after");
        QTest::newRow("before the selection") << 2 << 0 << 1;
        QTest::newRow("the selection") << 1 << 1 << -1;
        QTest::newRow("after the selection") << 0 << 2 << 0;
    }
    void removingFollowsTheSelection()
    {
        QFETCH(int, selected);
        QFETCH(int, removed);
        QFETCH(int, after);
        SelectionList list;
        for (const char *item : {"a", "b", "c"})
            list.addItem(item);
        list.setListIndex(selected);
        int clicks = 0;
        // Attached after the selection is made, so the counter sees only what removeItem causes.
        list.Click = [&] { ++clicks; };
        list.removeItem(removed);
        QCOMPARE(list.listIndex(), after);
        QCOMPARE(list.listCount(), 2);
        QCOMPARE(clicks, 0);
    }

    void outsideTheListIsARunTimeError()
    {
        SelectionList list;
        list.addItem("a");
        QVERIFY_THROWS_EXCEPTION(RuntimeError, list.setListIndex(1));
        QVERIFY_THROWS_EXCEPTION(RuntimeError, list.removeItem(1));
        // -1 is the valid index for no selection, while 1 is refused because the single entry has
        // index 0.
        list.setListIndex(-1);
        QCOMPARE(list.listIndex(), -1);
    }
};

QTEST_GUILESS_MAIN(TestSelectionList)
#include "tst_selectionlist.moc"
