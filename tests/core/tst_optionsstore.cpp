/*
 * Checks the rules of OptionsStore: its minute lists, its boxes that hold 0 or 1, and its texts.
 * Each list is tried at and just past the ends of its index range. The three window position boxes
 * affect one another, so each row brings a fresh store into a starting state through setValue,
 * makes one more change, and compares all three boxes at once. The same step checks whether the
 * Changed callback ran. The other boxes and texts are checked to stay independent.
 */
#include "core/OptionsStore.h"
#include "core/RuntimeError.h"

#include <QTest>

using Triple = QList<int>; // TopScreenPosition, BottomScreenPosition, AlwaysOnTop

namespace {
// Returns the three linked boxes in the order Triple documents, so one comparison also catches a
// side effect on a box the test did not set.
Triple Positions(const OptionsStore &store)
{
    return {store.value(OptionBox::TopScreenPosition), store.value(OptionBox::BottomScreenPosition),
            store.value(OptionBox::AlwaysOnTop)};
}
} // namespace

class TestOptionsStore : public QObject
{
    Q_OBJECT
private slots:
    void listsHoldTheirMinutes_data()
    {
        QTest::addColumn<OptionList>("list");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        // Only the size and both ends of a list are compared. The numbers fit steps of 1 for 2 to
        // 10 (9 entries) and steps of 5 for 10 to 60 (11 entries), but a wrong middle entry would
        // pass.
        QTest::newRow("NWS") << OptionList::NWSIndexMax << 9 << "2" << "10";
        QTest::newRow("Nexrad") << OptionList::NexradIndexMax << 11 << "10" << "60";
        QTest::newRow("Forecast") << OptionList::ForecastIndexMax << 12 << "5" << "60";
        QTest::newRow("Current") << OptionList::CurrentConditionsIndexMax << 12 << "5" << "60";
    }
    void listsHoldTheirMinutes()
    {
        QFETCH(OptionList, list);
        QFETCH(int, count);
        QFETCH(QString, first);
        QFETCH(QString, last);
        OptionsStore store;
        QCOMPARE(store.entries(list).size(), count);
        QCOMPARE(store.entries(list).first(), first);
        QCOMPARE(store.entries(list).last(), last);
        QCOMPARE(store.listIndex(list), -1);
        QCOMPARE(store.selectedText(list), "");
        store.setListIndex(list, count - 1);
        QCOMPARE(store.selectedText(list), last);
        // Valid indexes run from -1, meaning nothing selected, to count - 1. The two refused
        // values lie just outside that range, and the check after them shows that a refused call
        // keeps the old selection.
        QVERIFY_THROWS_EXCEPTION(RuntimeError, store.setListIndex(list, count));
        QVERIFY_THROWS_EXCEPTION(RuntimeError, store.setListIndex(list, -2));
        QCOMPARE(store.listIndex(list), count - 1);
        store.setListIndex(list, -1);
        QCOMPARE(store.selectedText(list), "");
    }

    void positionRules_data()
    {
        // start: the box checked on a fresh store (all clear) to reach the first state.
        QTest::addColumn<QList<OptionBox>>("start");
        QTest::addColumn<OptionBox>("box");
        QTest::addColumn<int>("value");
        QTest::addColumn<Triple>("result");
        const QList<OptionBox> top{OptionBox::TopScreenPosition};        // 1 0 0
        const QList<OptionBox> onTop{OptionBox::AlwaysOnTop};            // 0 1 1
        const QList<OptionBox> none;                                     // 0 0 0
        // Starting from 0 1 1, checking top must clear both other boxes, which gives 1 0 0.
        QTest::newRow("top checked") << onTop << OptionBox::TopScreenPosition << 1 << Triple{1, 0, 0};
        QTest::newRow("top cleared") << top << OptionBox::TopScreenPosition << 0 << Triple{0, 1, 0};
        QTest::newRow("bottom checked") << top << OptionBox::BottomScreenPosition << 1 << Triple{0, 1, 0};
        QTest::newRow("bottom cleared") << onTop << OptionBox::BottomScreenPosition << 0 << Triple{1, 0, 0};
        QTest::newRow("on top checked") << top << OptionBox::AlwaysOnTop << 1 << Triple{0, 1, 1};
        QTest::newRow("on top cleared") << onTop << OptionBox::AlwaysOnTop << 0 << Triple{0, 1, 0};
        QTest::newRow("bottom from clear") << none << OptionBox::BottomScreenPosition << 1 << Triple{0, 1, 0};
        QTest::newRow("same value, no rule") << none << OptionBox::TopScreenPosition << 0 << Triple{0, 0, 0};
    }
    void positionRules()
    {
        QFETCH(QList<OptionBox>, start);
        QFETCH(OptionBox, box);
        QFETCH(int, value);
        QFETCH(Triple, result);
        OptionsStore store;
        // The start state also comes from the rules: checking AlwaysOnTop alone must already give
        // 0 1 1.
        for (OptionBox checked : start)
            store.setValue(checked, 1);
        bool told = false;
        // Hooked up only after the start state is reached, so the start changes cannot set the
        // flag.
        store.Changed = [&] { told = true; };
        store.setValue(box, value);
        QCOMPARE(Positions(store), result);
        // Silence is expected only when a clear box is set to 0 on an untouched store. "bottom
        // from clear" also has an empty start, but its value is 1, so it must notify.
        QCOMPARE(told, !(start.isEmpty() && value == 0));
    }

    void otherBoxesHaveNoRules()
    {
        OptionsStore store;
        store.setValue(OptionBox::ShowTicker, 1);
        store.setValue(OptionBox::AutoConnect, 1);
        // The extra parentheses keep the macro from splitting its arguments at the commas inside
        // the braces.
        QCOMPARE(Positions(store), (Triple{0, 0, 0}));
        QCOMPARE(store.value(OptionBox::ShowTicker), 1);
    }

    void boxesTakeOnlyZeroOrOne()
    {
        OptionsStore store;
        store.setValue(OptionBox::ShowAlmanac, 1);
        QVERIFY_THROWS_EXCEPTION(RuntimeError, store.setValue(OptionBox::ShowAlmanac, 2));
        QVERIFY_THROWS_EXCEPTION(RuntimeError, store.setValue(OptionBox::ShowAlmanac, -1));
        QCOMPARE(store.value(OptionBox::ShowAlmanac), 1);
    }

    void emailBoxesAreSeparate()
    {
        OptionsStore store;
        store.setText(OptionText::Email1Value, "a@example.org");
        QCOMPARE(store.text(OptionText::Email1Value), "a@example.org");
        QCOMPARE(store.text(OptionText::Email2Value), "");
    }
};

QTEST_GUILESS_MAIN(TestOptionsStore)
#include "tst_optionsstore.moc"
