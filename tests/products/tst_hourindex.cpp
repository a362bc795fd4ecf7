#include "core/DateText.h"
#include "core/WeatherState.h"
#include "platform/Clock.h"
#include "products/HourIndex.h"
#include "tests/support/PcTimeZone.h"

#include <QTest>

namespace {

QDateTime Utc(int y, int mo, int d, int h = 0, int mi = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::UTC);
}

// Location slot 2 in Chicago; its hourly slot k is `first` + k hours, local time.
void Chicago(const QDateTime &first, const QString &dst = QStringLiteral("1"))
{
    State().reset();
    WeatherState &s = State();
    s.LocationIndex = 2;
    s.LocationProfiles[2][Profile::TimeZone] = QStringLiteral("-6");
    s.LocationProfiles[2][Profile::Dst] = dst;
    for (int k = 0; k < HourlySlots; ++k)
        s.HourlyForecasts[2][k].Lt = DateText(first.addSecs(3600LL * k));
    s.Player.HourIndex = 40;
    s.Player.TimeIndexMax = 3;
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
        // Without daylight time the place is an hour behind: 1:37 PM, so the 2:00 PM slot.
        QTest::newRow("no daylight flag") << Utc(2025, 7, 15, 19, 37) << "0" << 6;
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

    // The hour repeated at the end of daylight time: the later slot wins.
    void repeatedHourTakesTheLaterSlot()
    {
        Chicago(Utc(2025, 11, 1, 20));
        State().HourlyForecasts[2][6].Lt = QStringLiteral("11/2/2025 1:00:00 AM");
        State().HourlyForecasts[2][7].Lt = QStringLiteral("11/2/2025 1:00:00 AM");
        Clock::set(Utc(2025, 11, 2, 5, 10)); // 12:10 AM CDT
        SetHourIndex();
        QCOMPARE(State().Player.HourIndex, 7);
    }

    // A slot time that is no date ends the search with what was found before it.
    void unreadableSlotEndsTheSearch()
    {
        Chicago(Utc(2025, 7, 15, 8));
        Clock::set(Utc(2025, 7, 15, 19, 37));
        State().HourlyForecasts[2][10].Lt.clear();
        SetHourIndex();
        QCOMPARE(State().Player.HourIndex, 7);
        State().HourlyForecasts[2][3].Lt = QStringLiteral("soon");
        SetHourIndex();
        QCOMPARE(State().Player.HourIndex, 0);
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

    // Two slots of the same hour: the later counts; an unreadable slot ends the search.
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
        QCOMPARE(State().Player.TickerHourIndex, 6);
        State().HourlyForecasts[0][2].Ut.clear();
        SetTickerHourIndex();
        QCOMPARE(State().Player.TickerHourIndex, 0);
    }
};

QTEST_GUILESS_MAIN(TestHourIndex)
#include "tst_hourindex.moc"
