// The ticker's page rotation, second by second: which page of which location each step shows,
// the option boxes, the ticker message at the end of a cycle, and how an error or a stopped
// scroll leaves the count.

#include "alerts/TickerRotation.h"
#include "core/WeatherState.h"
#include "platform/Clock.h"
#include "tests/alerts/MessageFixtures.h"
#include "tests/player/RecordingServices.h"
#include "tests/support/PcTimeZone.h"

#include <QRegularExpression>
#include <QTest>

using namespace MessageFixtures;

namespace {

// What the ticker was given: "<page title> <city>" for a data page, the text for a message.
QString Shown(const QString &page)
{
    static const QRegularExpression title(QStringLiteral("<title>([^<]*)</title>"));
    static const QRegularExpression city(QStringLiteral("(City \\d)"));
    const QRegularExpressionMatch t = title.match(page);
    if (!t.hasMatch())
        return page;
    return t.captured(1) + QLatin1Char(' ') + city.match(page).captured(1);
}

// Calls TickerDisplay once a second for `seconds` seconds; each page given to the ticker as
// "second: what".
QStringList Run(RecordingServices &s, int seconds)
{
    QStringList out;
    for (int second = 0; second < seconds; ++second) {
        s.calls.clear();
        TickerDisplay(s);
        if (s.calls.contains("TickerText"))
            out << QStringLiteral("%1: %2").arg(second).arg(Shown(s.tickerText));
    }
    return out;
}

void Locations(int count)
{
    for (int slot = 0; slot < count; ++slot)
        State().CurrentObservations[static_cast<size_t>(slot)].City = QStringLiteral("City %1").arg(slot);
    State().LocationIndexMax = QString::number(count - 1);
}

void Pages(bool current, bool hourly, bool threeDay, bool almanac)
{
    OptionsStore &options = State().SystemOptions;
    options.setValue(OptionBox::ShowCurrentConditions, current ? 1 : 0);
    options.setValue(OptionBox::ShowHourlyForecast, hourly ? 1 : 0);
    options.setValue(OptionBox::Show3DayForecast, threeDay ? 1 : 0);
    options.setValue(OptionBox::ShowAlmanac, almanac ? 1 : 0);
}

} // namespace

class TestTickerRotation : public QObject
{
    Q_OBJECT

    PcTimeZone m_pc{"UTC"};

private slots:
    void init() { Reset(); }
    void cleanupTestCase() { Clock::useSystemClock(); }

    void fourPagesAndTwoLocationsTakeAMinute()
    {
        RecordingServices s;
        Locations(2);
        Pages(true, true, true, true);
        QCOMPARE(Run(s, 61), (QStringList{"0: CurrentWeatherTicker City 0", "6: HourlyForecastTicker City 0",
                                          "12: 3DayForecastTicker City 0", "18: AlmanacTicker City 0",
                                          // 24: the almanac stays a second step
                                          "30: CurrentWeatherTicker City 1", "36: HourlyForecastTicker City 1",
                                          "42: 3DayForecastTicker City 1", "48: AlmanacTicker City 1",
                                          "60: CurrentWeatherTicker City 0"}));
        // The data pages take no clicks.
        QVERIFY(!s.tickerEnabled);
    }

    void pagesOffAreSkippedWithinTheStep()
    {
        RecordingServices s;
        Locations(1);
        Pages(false, true, false, true);
        QCOMPARE(Run(s, 25), (QStringList{"0: HourlyForecastTicker City 0", "6: AlmanacTicker City 0",
                                          "18: HourlyForecastTicker City 0", "24: AlmanacTicker City 0"}));
    }

    void allPagesOffShowOnlyTheTickerMessage()
    {
        RecordingServices s;
        Locations(2);
        Pages(false, false, false, false);
        Put(3, Of("3", "<html>news</html>"));
        QCOMPARE(Run(s, 19), (QStringList{"6: <html>news</html>", "18: <html>news</html>"}));
        QVERIFY(s.tickerEnabled); // a message's links take clicks
        QCOMPARE(State().ClockValues.TickerLocation, 0);
    }

    void onlyTheAlmanacOfOneLocation()
    {
        RecordingServices s;
        Locations(1);
        Pages(false, false, false, true);
        Put(3, Of("3", "<html>news</html>"));
        QCOMPARE(Run(s, 13), (QStringList{"0: AlmanacTicker City 0", "6: <html>news</html>", "12: AlmanacTicker City 0"}));
    }

    void emptiedCountStepsAtOnce()
    {
        RecordingServices s;
        Locations(1);
        Pages(true, true, false, false);
        Run(s, 3);
        State().ClockValues.TickerElapsed = -1; // an alert button stopped a scroll
        QCOMPARE(Run(s, 1), QStringList{"0: HourlyForecastTicker City 0"});
    }

    void emptyTickerSlotShowsNothing()
    {
        RecordingServices s;
        Locations(1);
        Pages(false, false, false, false);
        QVERIFY(Run(s, 30).isEmpty());
        QCOMPARE(State().MessageSlots[3].NextIndex, 0);
    }

    void tickerMessageSearch_data()
    {
        QTest::addColumn<QStringList>("ends");   // seconds from now each entry ends
        QTest::addColumn<QStringList>("starts"); // seconds from now each entry starts
        QTest::addColumn<int>("nextIndex");
        QTest::addColumn<QString>("shown");
        QTest::newRow("first current from NextIndex") << QStringList{"60", "60", "60"} << QStringList{"-60", "-60", "-60"} << 1 << "m1";
        QTest::newRow("ended one skipped") << QStringList{"-1", "60"} << QStringList{"-60", "-60"} << 0 << "m1";
        QTest::newRow("wraps when none is current after NextIndex") << QStringList{"60", "60"} << QStringList{"-60", "30"} << 1 << "m0";
        QTest::newRow("unreadable start is not current") << QStringList{"60", "60"} << QStringList{"later", "-60"} << 0 << "m1";
        QTest::newRow("none current") << QStringList{"-1"} << QStringList{"-60"} << 0 << "";
    }
    void tickerMessageSearch()
    {
        QFETCH(QStringList, ends);
        QFETCH(QStringList, starts);
        QFETCH(int, nextIndex);
        QFETCH(QString, shown);
        RecordingServices s;
        Locations(1);
        Pages(false, false, false, false);
        for (int i = 0; i < ends.size(); ++i) {
            Message m = Of("3", QStringLiteral("m%1").arg(i));
            bool number = false;
            const qint64 start = starts[i].toLongLong(&number);
            m.StartTime = number ? At(start) : starts[i];
            m.EndTime = At(ends[i].toLongLong());
            m.Interval = "3600";
            Put(3, m);
        }
        MessageSlot &slot = State().MessageSlots[3];
        slot.NextIndex = nextIndex;
        slot.Elapsed = 0;
        slot.Interval = 3600;
        const QStringList pages = Run(s, 1);
        QCOMPARE(pages, shown.isEmpty() ? QStringList{} : QStringList{"0: " + shown});
        // The slot moves on only once its interval has run out.
        QCOMPARE(slot.NextIndex, nextIndex);
    }

    void tickerSlotMovesOnOnceItsIntervalIsOver()
    {
        RecordingServices s;
        Locations(1);
        Pages(false, false, false, false);
        Put(3, Of("3", "first"));
        Put(3, Of("3", "second"));
        MessageSlot &slot = State().MessageSlots[3];
        // Right after a download the interval has run out: it shows entry 0 and moves on.
        QCOMPARE(Run(s, 1), QStringList{"0: first"});
        QCOMPARE(slot.NextIndex, 1);
        QCOMPARE(slot.Interval, 60);
        QCOMPARE(slot.Elapsed, 0);
        slot.Elapsed = 60; // two update ticks later
        QCOMPARE(Run(s, 6).last(), "5: second");
        QCOMPARE(slot.NextIndex, 0);
    }

    void errorEndsTheStepAndTheNextGoesOn()
    {
        RecordingServices s;
        Locations(1);
        Pages(true, true, false, false);
        State().ClockValues.TickerLocation = 7; // no such slot: the page cannot be built
        QVERIFY(Run(s, 1).isEmpty());
        QCOMPARE(State().ClockValues.TickerPage, 1);
        QCOMPARE(State().ClockValues.TickerElapsed, 0);
        State().ClockValues.TickerLocation = 0;
        QCOMPARE(Run(s, 7), QStringList{"5: HourlyForecastTicker City 0"});
    }

    void locationBeyondTheLastWrapsToTheFirst()
    {
        RecordingServices s;
        Locations(2);
        Pages(false, false, false, true);
        State().ClockValues.TickerLocation = 3; // left over from a larger set
        // Its page, then the end of a cycle, then the first location again.
        QCOMPARE(Run(s, 13), (QStringList{"0: AlmanacTicker ", "12: AlmanacTicker City 0"}));
    }
};

QTEST_GUILESS_MAIN(TestTickerRotation)
#include "tst_tickerrotation.moc"
