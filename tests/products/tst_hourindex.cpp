#include "core/DateText.h"
#include "core/WeatherState.h"
#include "platform/Clock.h"
#include "products/HourIndex.h"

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
};

QTEST_GUILESS_MAIN(TestHourIndex)
#include "tst_hourindex.moc"
