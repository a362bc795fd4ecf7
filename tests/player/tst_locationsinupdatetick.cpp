// The update tick that takes up a new model run, with a location removed, added or edited, or
// the options saved, at each of its yields (its turns and the waits of its downloads): the
// program ends as the two leave it one after the other, and skyv.dat never holds one place's
// weather under another's name (tests/player/ActionPairs.h).

#include "tests/player/ActionPairs.h"

class TestLocationsInUpdateTick : public QObject
{
    Q_OBJECT

    ActionPairs m_pairs;

private slots:
    void initTestCase() { QVERIFY(m_pairs.setUp()); }
    void cleanupTestCase() { m_pairs.tearDown(); }

    void secondActionInsideEachYieldOfTheTick_data()
    {
        ActionPairs::AddRows({{"update tick with a new model run", {"remove location 1", "remove location 2", "Done adding Anchorage", "Done editing location 0", "Options OK"}}});
    }

    void secondActionInsideEachYieldOfTheTick()
    {
        const QString differences = m_pairs.differencesOfRow();
        QVERIFY2(differences.isEmpty(), qPrintable(differences));
    }
};

QTEST_MAIN(TestLocationsInUpdateTick)
#include "tst_locationsinupdatetick.moc"
