#include "core/LocationRemoval.h"
#include "core/RuntimeError.h"
#include "core/WeatherState.h"

#include <QTest>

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

class TestLocationRemoval : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        State().reset();
        Mark(0, "A");
        Mark(1, "B");
        Mark(2, "C");
        State().LocationIndexMax = "2";
        State().FrameUrls[0] = "frame";
    }

    void removesOneOfThree_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("first") << 0 << QStringList{"B", "C", ""};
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
        QTest::newRow("last past the table") << 0 << 5;
    }
    void brokenPreconditionChangesNothing()
    {
        QFETCH(int, index);
        QFETCH(int, last);
        QVERIFY_THROWS_EXCEPTION(RuntimeError, RemoveLocationData(index, last));
        QCOMPARE(TagOf(0), "A");
        QCOMPARE(TagOf(2), "C");
    }
};

QTEST_GUILESS_MAIN(TestLocationRemoval)
#include "tst_locationremoval.moc"
