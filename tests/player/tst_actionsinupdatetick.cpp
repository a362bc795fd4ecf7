// The update tick that takes up a new model run, with a choice of the user (a product, a time,
// a location) or a close of the main window arriving at each of its yields (its turns and the
// waits of its downloads): the program ends as the two leave it one after the other
// (tests/player/ActionPairs.h). tst_locationsinupdatetick has the changes of the locations.

#include "tests/player/ActionPairs.h"

class TestActionsInUpdateTick : public QObject
{
    Q_OBJECT

    ActionPairs m_pairs;

private slots:
    void initTestCase() { QVERIFY(m_pairs.setUp()); }
    void cleanupTestCase() { m_pairs.tearDown(); }

    void secondActionInsideEachYieldOfTheTick_data()
    {
        ActionPairs::AddRows({{"update tick with a new model run", {"Weekly Planner", "Hourly Planner", "time 3", "location 2", "close the main window"}}});
    }

    void secondActionInsideEachYieldOfTheTick()
    {
        const QString differences = m_pairs.differencesOfRow();
        QVERIFY2(differences.isEmpty(), qPrintable(differences));
    }
};

QTEST_MAIN(TestActionsInUpdateTick)
#include "tst_actionsinupdatetick.moc"
