// A choice, a removal, the wizard's Done or Options OK, with another action arriving while it
// yields: the program ends as the two leave it one after the other (tests/player/ActionPairs.h).
// The update tick as the first action has tests of its own: tst_actionsinupdatetick and
// tst_locationsinupdatetick.

#include "tests/player/ActionPairs.h"

class TestActionsInTurns : public QObject
{
    Q_OBJECT

    ActionPairs m_pairs;

private slots:
    void initTestCase() { QVERIFY(m_pairs.setUp()); }
    void cleanupTestCase() { m_pairs.tearDown(); }

    void secondActionInsideEachYieldOfTheFirst_data()
    {
        ActionPairs::AddRows({
            // The hourly planner lays out its page and shows it in turns of their own.
            {"Hourly Planner", {"Weekly Planner", "update tick with a new model run", "remove location 1", "close the main window"}},
            {"Historical Conditions", {"Hourly Planner"}},
            {"Forecast Maps", {"update tick with a new model run", "location 2"}},
            {"location 2", {"Weekly Planner", "update tick with a new model run"}},
            {"time 3", {"Weekly Planner"}},
            {"remove location 1", {"Weekly Planner", "update tick with a new model run"}},
            {"Done adding Anchorage", {"Weekly Planner", "update tick with a new model run", "remove location 1"}},
            {"Done editing location 0", {"Weekly Planner", "update tick with a new model run"}},
            {"Options OK", {"Weekly Planner", "update tick with a new model run"}},
        });
    }

    void secondActionInsideEachYieldOfTheFirst()
    {
        const QString differences = m_pairs.differencesOfRow();
        QVERIFY2(differences.isEmpty(), qPrintable(differences));
    }
};

QTEST_MAIN(TestActionsInTurns)
#include "tst_actionsinturns.moc"
