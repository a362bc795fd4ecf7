/*
 * Checks how a drop-down list keeps its selection and when it emits Click. Setting an index emits
 * Click inside the call, even when the index stays the same, while adding, removing and clearing
 * entries stay silent. ListIndex is -1 when nothing is selected. No test shares a list with
 * another, so they can run in any order.
 */
#include "platform/widgets/DropDownList.h"

#include <QSignalSpy>
#include <QTest>

class TestDropDownList : public QObject
{
    Q_OBJECT
private slots:
    void addingNeverSelects()
    {
        DropDownList list;
        // The spy is connected before the first AddItem, so a Click from an entry going into the
        // empty list would be counted.
        QSignalSpy clicks(&list, &DropDownList::Click);
        list.AddItem("a");
        list.AddItem("b");
        QCOMPARE(list.ListIndex(), -1);
        QCOMPARE(list.ListCount(), 2);
        QCOMPARE(list.Text(), QString());
        QCOMPARE(clicks.count(), 0);
        // Adding to a list with a selection keeps that selection.
        QVERIFY(list.SetListIndex(1));
        list.AddItem("c");
        QCOMPARE(list.ListIndex(), 1);
    }

    void settingRunsHandlerAtOnceEvenWithoutChange()
    {
        DropDownList list;
        list.AddItem("a");
        list.AddItem("b");
        QList<int> seen;
        // The handler reads ListIndex itself, so each recorded number is the index in force while
        // Click is being emitted.
        connect(&list, &DropDownList::Click, this, [&] { seen << list.ListIndex(); });
        QVERIFY(list.SetListIndex(1));
        QCOMPARE(seen, QList<int>{1}); // ran before SetListIndex returned, with the new index
        QVERIFY(list.SetListIndex(1));
        QCOMPARE(seen, (QList<int>{1, 1}));
        // Setting -1 is a valid way to deselect: it succeeds and runs the handler, whereas Clear
        // reaches -1 silently.
        QVERIFY(list.SetListIndex(-1));
        QCOMPARE(seen, (QList<int>{1, 1, -1}));
    }

    // Choosing a category fills the products and selects the first; that selects a time. The
    // whole chain finishes inside the first SetListIndex.
    void cascadeRunsNestedInOrder()
    {
        DropDownList categories, products, times;
        QStringList trace;
        connect(&categories, &DropDownList::Click, this, [&] {
            trace << QStringLiteral("category %1").arg(categories.ListIndex());
            products.Clear();
            products.AddItem("001 Radar");
            products.AddItem("002 Planner");
            // A failing QVERIFY returns from this lambda only; "category done" would then be
            // absent and the final comparison would fail too.
            QVERIFY(products.SetListIndex(0));
            trace << QStringLiteral("category done");
        });
        connect(&products, &DropDownList::Click, this, [&] {
            trace << QStringLiteral("product %1").arg(products.Text());
            times.Clear();
            times.AddItem("3 PM");
            QVERIFY(times.SetListIndex(0));
        });
        connect(&times, &DropDownList::Click, this, [&] {
            trace << QStringLiteral("time %1").arg(times.Text());
        });
        categories.AddItem("Forecasts");
        categories.AddItem("Radar");
        QVERIFY(categories.SetListIndex(1));
        // "category done" comes last because both inner handlers return before
        // products.SetListIndex(0) does. Queued delivery would put it ahead of the product and the
        // time.
        QCOMPARE(trace, (QStringList{"category 1", "product 001 Radar", "time 3 PM", "category done"}));
    }

    void clearGivesMinusOneWithoutHandler()
    {
        DropDownList list;
        list.AddItem("a");
        QVERIFY(list.SetListIndex(0));
        QSignalSpy clicks(&list, &DropDownList::Click);
        list.Clear();
        QCOMPARE(list.ListIndex(), -1);
        QCOMPARE(list.ListCount(), 0);
        QCOMPARE(clicks.count(), 0);
    }

    void indexOutsideListFailsWithoutEffect_data()
    {
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("index");
        QTest::newRow("empty list, entry 0") << 0 << 0;
        QTest::newRow("one past the end") << 3 << 3;
        // -1 itself is legal as "no selection", so -2 is the first invalid index on the low side.
        QTest::newRow("below -1") << 3 << -2;
    }
    void indexOutsideListFailsWithoutEffect()
    {
        QFETCH(int, entries);
        QFETCH(int, index);
        DropDownList list;
        for (int i = 0; i < entries; ++i)
            list.AddItem(QString::number(i));
        // Selecting the last entry gives the failing call something to lose: with 3 entries the
        // index must stay 2, not fall back to -1.
        if (entries > 0)
            QVERIFY(list.SetListIndex(entries - 1));
        const int before = list.ListIndex();
        QSignalSpy clicks(&list, &DropDownList::Click);
        QVERIFY(!list.SetListIndex(index));
        QCOMPARE(list.ListIndex(), before);
        QCOMPARE(clicks.count(), 0);
    }

    void removingKeepsOrDropsSelectionQuietly()
    {
        DropDownList list;
        for (const char *t : {"a", "b", "c"})
            list.AddItem(t);
        QVERIFY(list.SetListIndex(2));
        QSignalSpy clicks(&list, &DropDownList::Click);
        QVERIFY(list.RemoveItem(0));
        QCOMPARE(list.ListIndex(), 1); // still "c"
        QCOMPARE(list.Text(), QString("c"));
        // The list is now "b", "c", so index 1 is the selected entry itself; removing it leaves no
        // selection instead of moving to a neighbour.
        QVERIFY(list.RemoveItem(1));
        QCOMPARE(list.ListIndex(), -1);
        QVERIFY(!list.RemoveItem(5));
        QCOMPARE(clicks.count(), 0);
    }

    void usersChoiceRunsHandler()
    {
        DropDownList list;
        list.AddItem("a");
        list.AddItem("b");
        QVERIFY(list.SetListIndex(0));
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        list.setFocus();
        // Created after SetListIndex(0), so the one expected Click can only come from the key
        // press that moves the selection from 0 to 1.
        QSignalSpy clicks(&list, &DropDownList::Click);
        QTest::keyClick(&list, Qt::Key_Down);
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(list.ListIndex(), 1);
    }
};

// The class is declared in this source file, so its generated moc code has to be included here as
// well.
QTEST_MAIN(TestDropDownList)
#include "tst_dropdownlist.moc"
