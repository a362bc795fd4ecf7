#include "core/DateText.h"
#include "core/WeatherState.h"
#include "platform/Clock.h"
#include "products/HourIndex.h"
#include "tests/support/PcTimeZone.h"

#include <QTest>
#include <QTimeZone>

namespace {

QDateTime Utc(int y, int mo, int d, int h = 0, int mi = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::UTC);
}

// Location slot 2 in Chicago; its hourly slot k is `first` + k hours, local time, on the
// location's clock in July (CDT, UTC-5) or January (CST, UTC-6).
void Chicago(const QDateTime &first, const QString &dst = QStringLiteral("1"))
{
    State().reset();
    WeatherState &s = State();
    s.LocationIndex = 2;
    s.LocationProfiles[2][Profile::TimeZone] = QStringLiteral("-6");
    s.LocationProfiles[2][Profile::Dst] = dst;
    const int offset = first.date().month() == 1 ? -6 : -5;
    for (int k = 0; k < HourlySlots; ++k) {
        const QDateTime lt = first.addSecs(3600LL * k);
        s.HourlyForecasts[2][k].Lt = DateText(lt);
        s.HourlyForecasts[2][k].Ut = DateText(lt.addSecs(-3600LL * offset));
    }
    s.Player.HourIndex = 40;
    s.Player.TimeIndexMax = 3;
}

// Location slot 2 in New York across a clock change: slot k is `firstUtc` + k hours, its local
// time on the clock of that moment.
void NewYork(const QDateTime &firstUtc)
{
    State().reset();
    WeatherState &s = State();
    s.LocationIndex = 2;
    s.LocationProfiles[2][Profile::TimeZone] = QStringLiteral("-5");
    s.LocationProfiles[2][Profile::Dst] = QStringLiteral("1");
    const QTimeZone newYork("America/New_York");
    for (int k = 0; k < HourlySlots; ++k) {
        const QDateTime ut = firstUtc.addSecs(3600LL * k);
        s.HourlyForecasts[2][k].Ut = DateText(ut);
        s.HourlyForecasts[2][k].Lt = DateText(DateValueOf(ut.toTimeZone(newYork)));
    }
}

} // namespace

class TestHourIndex : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { Clock::useSystemClock(); }

    void comingHour_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("dst");
        QTest::addColumn<int>("hourIndex");
        // Slot 0 is 8:00 AM on 15 July (CDT, UTC-5).
        QTest::newRow("2:37 PM: the 3:00 PM slot") << Utc(2025, 7, 15, 19, 37) << "1" << 7;
        QTest::newRow("11:20 PM: midnight of the next day") << Utc(2025, 7, 16, 4, 20) << "1" << 16;
        QTest::newRow("exactly on the hour") << Utc(2025, 7, 15, 13) << "1" << 1;
        QTest::newRow("before the table") << Utc(2025, 7, 15, 10) << "1" << 0;
        QTest::newRow("after the table") << Utc(2025, 7, 20, 10) << "1" << 0;
        // The slot is found by its moment: a profile whose flag disagrees with the forecast's
        // clock does not move it.
        QTest::newRow("no daylight flag") << Utc(2025, 7, 15, 19, 37) << "0" << 7;
    }
    void comingHour()
    {
        QFETCH(QDateTime, now);
        QFETCH(QString, dst);
        QFETCH(int, hourIndex);
        Chicago(Utc(2025, 7, 15, 8), dst);
        Clock::set(now);
        SetHourIndex();
        QCOMPARE(State().Player.HourIndex, hourIndex);
        QCOMPARE(State().Player.TimeIndexMax, 65);
    }

    // A place that keeps daylight time is on standard time in January.
    void winterIsStandardTime()
    {
        Chicago(Utc(2025, 1, 14, 8));
        Clock::set(Utc(2025, 1, 14, 19, 37)); // 1:37 PM CST
        SetHourIndex();
        QCOMPARE(State().Player.HourIndex, 6);
    }

    // Across a clock change the coming hour is the one that begins within the hour, whatever its
    // clock reading: at 1:20 AM EDT on 2 November it is 1:00 AM EST, 40 minutes ahead.
    void clockChanges_data()
    {
        QTest::addColumn<QDateTime>("firstUtc");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("comingUt");
        QTest::addColumn<QString>("comingLt");
        QTest::newRow("autumn, 1:20 AM EDT") << Utc(2025, 11, 1, 20) << Utc(2025, 11, 2, 5, 20)
                                             << "11/2/2025 6:00:00 AM" << "11/2/2025 1:00:00 AM";
        QTest::newRow("autumn, 1:20 AM EST") << Utc(2025, 11, 1, 20) << Utc(2025, 11, 2, 6, 20)
                                             << "11/2/2025 7:00:00 AM" << "11/2/2025 2:00:00 AM";
        QTest::newRow("autumn, 12:10 AM EDT") << Utc(2025, 11, 1, 20) << Utc(2025, 11, 2, 4, 10)
                                              << "11/2/2025 5:00:00 AM" << "11/2/2025 1:00:00 AM";
        // 2:00 AM never comes: 1:20 AM EST is followed by 3:00 AM EDT.
        QTest::newRow("spring, 1:20 AM EST") << Utc(2025, 3, 8, 20) << Utc(2025, 3, 9, 6, 20)
                                             << "3/9/2025 7:00:00 AM" << "3/9/2025 3:00:00 AM";
    }
    void clockChanges()
    {
        QFETCH(QDateTime, firstUtc);
        QFETCH(QDateTime, now);
        QFETCH(QString, comingUt);
        QFETCH(QString, comingLt);
        NewYork(firstUtc);
        Clock::set(now);
        SetHourIndex();
        const HourlyForecastSlot &coming = State().HourlyForecasts[2][State().Player.HourIndex];
        QCOMPARE(coming.Ut, comingUt);
        QCOMPARE(coming.Lt, comingLt);
    }

    // A slot whose times do not read is passed over; the search goes on to the coming hour.
    void unreadableSlotIsPassedOver_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("ut");
        QTest::addColumn<QString>("lt");
        QTest::addColumn<int>("hourIndex");
        QTest::newRow("a past slot without a local time") << 3 << "7/15/2025 4:00:00 PM" << "soon" << 7;
        QTest::newRow("a past slot without a UTC time") << 3 << "" << "7/15/2025 11:00:00 AM" << 7;
        QTest::newRow("a later slot") << 10 << "later" << "" << 7;
        QTest::newRow("the coming slot itself") << 7 << "" << "" << 0;
    }
    void unreadableSlotIsPassedOver()
    {
        QFETCH(int, slot);
        QFETCH(QString, ut);
        QFETCH(QString, lt);
        QFETCH(int, hourIndex);
        Chicago(Utc(2025, 7, 15, 8));
        Clock::set(Utc(2025, 7, 15, 19, 37)); // 2:37 PM CDT
        State().HourlyForecasts[2][slot].Ut = ut;
        State().HourlyForecasts[2][slot].Lt = lt;
        SetHourIndex();
        QCOMPARE(State().Player.HourIndex, hourIndex);
        QCOMPARE(State().Player.TimeIndexMax, 65);
    }

    // The ticker's hour is the present hour at location 0: its slot whose UTC time has the
    // present UTC date and hour, whatever zone the PC is in.
    void tickerHour_data()
    {
        QTest::addColumn<QByteArray>("pcZone");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<int>("tickerHourIndex");
        // Slot 0 is 13:00 UTC on 15 July.
        QTest::newRow("PC in Chicago") << QByteArray("America/Chicago") << Utc(2025, 7, 15, 19, 37) << 6;
        QTest::newRow("PC in Honolulu") << QByteArray("Pacific/Honolulu") << Utc(2025, 7, 15, 19, 37) << 6;
        QTest::newRow("PC in Tokyo, past midnight UTC") << QByteArray("Asia/Tokyo") << Utc(2025, 7, 16, 0, 5) << 11;
        QTest::newRow("on the hour") << QByteArray("UTC") << Utc(2025, 7, 15, 13) << 0;
        QTest::newRow("before the table") << QByteArray("UTC") << Utc(2025, 7, 15, 12, 59) << 0;
        QTest::newRow("after the table") << QByteArray("UTC") << Utc(2025, 7, 18, 8) << 0;
    }
    void tickerHour()
    {
        QFETCH(QByteArray, pcZone);
        QFETCH(QDateTime, now);
        QFETCH(int, tickerHourIndex);
        PcTimeZone pc(pcZone);
        State().reset();
        State().Player.TickerHourIndex = 40;
        // Location 0 in Phoenix, location 1 elsewhere: only location 0 counts.
        State().LocationProfiles[0][Profile::TimeZone] = QStringLiteral("-7");
        for (int k = 0; k < HourlySlots; ++k) {
            const QDateTime ut = Utc(2025, 7, 15, 13).addSecs(3600LL * k);
            State().HourlyForecasts[0][k].Ut = DateText(ut);
            State().HourlyForecasts[0][k].Lt = DateText(ut.addSecs(-7 * 3600));
            State().HourlyForecasts[1][k].Ut = DateText(ut.addSecs(3 * 3600));
        }
        Clock::set(now);
        SetTickerHourIndex();
        QCOMPARE(State().Player.TickerHourIndex, tickerHourIndex);
    }

    // Two slots of the same hour: the later counts; an unreadable slot is passed over.
    void tickerHourLastMatchAndUnreadableSlot()
    {
        State().reset();
        for (int k = 0; k < HourlySlots; ++k)
            State().HourlyForecasts[0][k].Ut = DateText(Utc(2025, 7, 15, 13).addSecs(3600LL * k));
        State().HourlyForecasts[0][9].Ut = State().HourlyForecasts[0][6].Ut;
        Clock::set(Utc(2025, 7, 15, 19, 37));
        SetTickerHourIndex();
        QCOMPARE(State().Player.TickerHourIndex, 9);
        State().HourlyForecasts[0][8].Ut = QStringLiteral("later");
        SetTickerHourIndex();
        QCOMPARE(State().Player.TickerHourIndex, 9);
        State().HourlyForecasts[0][2].Ut.clear();
        State().HourlyForecasts[0][9].Ut.clear();
        SetTickerHourIndex();
        QCOMPARE(State().Player.TickerHourIndex, 6);
    }
};

QTEST_GUILESS_MAIN(TestHourIndex)
#include "tst_hourindex.moc"
