#include "core/DateText.h"
#include "core/RuntimeError.h"
#include "core/WeatherState.h"
#include "platform/Clock.h"
#include "player/TimeLists.h"
#include "products/ForecastPeriods.h"

#include <QTest>

namespace {

QDateTime Utc(int y, int mo, int d, int h = 0, int mi = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::UTC);
}

// A location in Chicago on Tuesday, 15 July 2025, 2:37 PM CDT. Its hourly slot k is 8:00 AM
// local (1:00 PM UTC) + k hours, the current observation is from 2:05 PM, its planner runs from "Tue" to
// "Thu", and the route model ran at 6:00 GMT (1:00 AM CDT).
void Chicago()
{
    State().reset();
    Clock::set(Utc(2025, 7, 15, 19, 37));
    WeatherState &s = State();
    s.LocationIndex = 1;
    s.LocationIndexMax = QStringLiteral("1");
    LocationProfile &p = s.LocationProfiles[1];
    p[Profile::TimeZone] = QStringLiteral("-6");
    p[Profile::Dst] = QStringLiteral("1");
    for (int k = 0; k < HourlySlots; ++k) {
        s.HourlyForecasts[1][k].Lt = DateText(Utc(2025, 7, 15, 8).addSecs(3600LL * k));
        s.HourlyForecasts[1][k].Ut = DateText(Utc(2025, 7, 15, 13).addSecs(3600LL * k));
    }
    s.CurrentObservations[1].Lt = QStringLiteral("7/15/2025 2:05:00 PM");
    s.PlannerPeriods[1][0].Name = QStringLiteral("Tue");
    s.PlannerPeriods[1][4].Name = QStringLiteral("Thu");
    s.ModelServerTrip = QStringLiteral("7/15/2025 6:00:00 AM");
    // What the previous product left.
    s.Player.HourIndex = 5;
    s.Player.FrameOffset = 4;
    s.Player.TimeIndexMax = 9;
    s.Player.TripFrameStart = 7;
}

struct Outcome
{
    QStringList entries;
    bool select = false;
    bool failed = false;
};

Outcome Run(const QString &code, const QString &period)
{
    Outcome out;
    out.failed = !EndsSilently([&] {
        out.select = ListTimesByCode(code, period, [&](const QString &e) { out.entries << e; });
    });
    return out;
}

// "Tuesday 3:00 PM CDT" ... for slots from to to: slot k is 8:00 AM on Tuesday + k hours.
QStringList Hours(int from, int to, const QString &zone)
{
    static const char *days[] = {"Tuesday", "Wednesday", "Thursday", "Friday"};
    QStringList list;
    for (int k = from; k <= to; ++k) {
        const int hour = (8 + k) % 24;
        const int h12 = hour % 12 == 0 ? 12 : hour % 12;
        list << QStringLiteral("%1 %2:00 %3 %4").arg(QLatin1String(days[(8 + k) / 24])).arg(h12)
                    .arg(QLatin1String(hour < 12 ? "AM" : "PM"), zone);
    }
    return list;
}

} // namespace

class TestTimeLists : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { Clock::useSystemClock(); }

    void listsByCode_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("period");
        QTest::addColumn<QString>("startHour");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<bool>("select");
        QTest::addColumn<bool>("failed");
        // HourIndex, FrameOffset, TimeIndexMax, TripFrameStart after the call.
        QTest::addColumn<QList<int>>("values");

        const QList<int> unchanged{5, 4, 9, 7};
        QTest::newRow("0: the observation") << "0" << "1" << "0"
            << QStringList{"Tuesday 2:05 PM CDT"} << true << false << QList<int>{0, 0, 1, 7};
        QTest::newRow("1: the first forecast slot") << "1" << "1" << "6"
            << QStringList{"Tuesday 2:00 PM CDT"} << true << false << QList<int>{0, 0, 1, 7};
        // The coming hour at 2:37 PM is 3:00 PM, slot 7.
        QTest::newRow("2: from the coming hour") << "2" << "12" << "0"
            << Hours(7, 11, "CDT") << true << false << QList<int>{7, 7, 11, 7};
        QTest::newRow("3: the same list as 2") << "3" << "12" << "0"
            << Hours(7, 11, "CDT") << true << false << QList<int>{7, 7, 11, 7};
        QTest::newRow("2: coming hour past the period") << "2" << "7" << "0"
            << QStringList{} << true << false << QList<int>{7, 7, 6, 7};
        QTest::newRow("3: period past the table") << "3" << "80" << "0"
            << Hours(7, 66, "CDT") << false << true << QList<int>{7, 7, 79, 7};
        QTest::newRow("2: period not a number") << "2" << "many" << "0"
            << QStringList{} << false << true << QList<int>{7, 4, 65, 7};
        QTest::newRow("4: half days from the first slot") << "4" << "4" << "0"
            << QStringList{"Tuesday, Jul 15", "Tuesday Night, Jul 15", "Wednesday, Jul 16",
                           "Wednesday Night, Jul 16"}
            << true << false << QList<int>{0, 0, 3, 7};
        // Slot 11 is 7:00 PM on Tuesday, slot 29 1:00 PM on Wednesday, whatever StartHourIndex.
        QTest::newRow("5: days from slot 11") << "5" << "3" << "6"
            << QStringList{"Tuesday, Jul 15", "Wednesday, Jul 16", "Thursday, Jul 17"}
            << true << false << QList<int>{0, 0, 2, 7};
        QTest::newRow("6: days from slot 17") << "6" << "2" << "0"
            << QStringList{"Wednesday, Jul 16", "Thursday, Jul 17"} << true << false << QList<int>{0, 0, 1, 7};
        QTest::newRow("7: days from slot 23") << "7" << "1" << "0"
            << QStringList{"Wednesday, Jul 16"} << true << false << QList<int>{0, 0, 0, 7};
        QTest::newRow("8: days from slot 29") << "8" << "2" << "0"
            << QStringList{"Wednesday, Jul 16", "Thursday, Jul 17"} << true << false << QList<int>{0, 0, 1, 7};
        QTest::newRow("9: the planner's span") << "9" << "1" << "0"
            << QStringList{"Tue thru Thu"} << true << false << QList<int>{0, 0, 1, 7};
        QTest::newRow("10: the location's present moment") << "10" << "1" << "0"
            << QStringList{"Tuesday 2:37 PM CDT"} << true << false << QList<int>{0, 0, 1, 7};
        // The run at 1:00 AM, one hour on: 2:00 AM, 2:00 PM, 2:00 AM ... The first step lies
        // before the first slot (8:00 AM) and is left out.
        QTest::newRow("11: route steps within the forecast") << "11" << "4" << "0"
            << QStringList{"Tuesday, Jul 15", "Tuesday Night, Jul 16", "Wednesday, Jul 16"}
            << true << false << QList<int>{0, 0, 2, 2};
        // Slot 18 is 2:00 AM on Wednesday, the third step.
        QTest::newRow("11: a step exactly at the first slot counts") << "11" << "3" << "18"
            << QStringList{"Tuesday Night, Jul 16"} << true << false << QList<int>{0, 0, 0, 3};
        QTest::newRow("11: no step within the forecast") << "11" << "2" << "40"
            << QStringList{} << false << false << QList<int>{5, 4, 9, 0};
        QTest::newRow("12: no such code") << "12" << "5" << "0"
            << QStringList{} << false << false << unchanged;
        QTest::newRow("-1: no such code") << "-1" << "5" << "0"
            << QStringList{} << false << false << unchanged;
        QTest::newRow("letters: ends the selection") << "abc" << "5" << "0"
            << QStringList{} << false << true << unchanged;
        QTest::newRow("empty code") << "" << "5" << "0"
            << QStringList{} << false << true << unchanged;
        QTest::newRow("4: a period far beyond any list") << "4" << "99999999" << "0"
            << QStringList{} << false << true << QList<int>{0, 0, 9, 7};
    }
    void listsByCode()
    {
        QFETCH(QString, code);
        QFETCH(QString, period);
        QFETCH(QString, startHour);
        QFETCH(QStringList, entries);
        QFETCH(bool, select);
        QFETCH(bool, failed);
        QFETCH(QList<int>, values);
        Chicago();
        State().StartHourIndex = startHour;
        const Outcome out = Run(code, period);
        QCOMPARE(out.entries, entries);
        QCOMPARE(out.failed, failed);
        QCOMPARE(out.select, select);
        const PlayerState &p = State().Player;
        QCOMPARE((QList<int>{p.HourIndex, p.FrameOffset, p.TimeIndexMax, p.TripFrameStart}), values);
    }

    // The zone abbreviation follows the location's daylight flag and the date: a place that
    // keeps daylight time is on standard time in January.
    void zoneOfTheLocation_data()
    {
        QTest::addColumn<QString>("timeZone");
        QTest::addColumn<QString>("dst");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("entry");
        QTest::newRow("Central, daylight, July") << "-6" << "1" << Utc(2025, 7, 15, 19, 37) << "Tuesday 2:37 PM CDT";
        QTest::newRow("Central, no daylight") << "-6" << "0" << Utc(2025, 7, 15, 19, 37) << "Tuesday 1:37 PM CST";
        QTest::newRow("Eastern, daylight, July") << "-5" << "1" << Utc(2025, 7, 15, 19, 37) << "Tuesday 3:37 PM EDT";
        QTest::newRow("Eastern, daylight flag, January") << "-5" << "1" << Utc(2025, 1, 14, 19, 37) << "Tuesday 2:37 PM EST";
        QTest::newRow("Mountain, no daylight") << "-7" << "0" << Utc(2025, 7, 15, 19, 37) << "Tuesday 12:37 PM MST";
        QTest::newRow("Pacific, daylight") << "-8" << "1" << Utc(2025, 7, 15, 19, 37) << "Tuesday 12:37 PM PDT";
        QTest::newRow("past midnight UTC") << "-6" << "1" << Utc(2025, 7, 16, 4, 5) << "Tuesday 11:05 PM CDT";
    }
    void zoneOfTheLocation()
    {
        QFETCH(QString, timeZone);
        QFETCH(QString, dst);
        QFETCH(QDateTime, now);
        QFETCH(QString, entry);
        Chicago();
        Clock::set(now);
        State().LocationProfiles[1][Profile::TimeZone] = timeZone;
        State().LocationProfiles[1][Profile::Dst] = dst;
        QCOMPARE(Run("10", "1").entries, QStringList{entry});
        // The July observation carries the zone of July, the same as now's in July.
        if (now.date().month() == 7)
            QVERIFY(Run("0", "1").entries.value(0).endsWith(entry.right(4)));
    }

    // Each entry takes the zone of its own moment, not the present one: a July hour reads
    // "CDT" in a list made in December, a January hour "CST" in a list made in July. A slot's
    // GMT time tells the two 1:30 AM hours of the night the clocks go back apart; without one
    // the local time decides.
    void zoneOfEachEntry_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("lt");
        QTest::addColumn<QString>("ut");
        QTest::addColumn<QString>("entry");
        const QDateTime december = Utc(2025, 12, 9, 19, 37);
        const QDateTime july = Utc(2025, 7, 15, 19, 37);
        QTest::newRow("July hour in December") << december << "7/15/2025 3:00:00 PM" << "7/15/2025 8:00:00 PM"
                                               << "Tuesday 3:00 PM CDT";
        QTest::newRow("July hour in December, local time only") << december << "7/15/2025 3:00:00 PM" << ""
                                                                << "Tuesday 3:00 PM CDT";
        QTest::newRow("January hour in July") << july << "1/13/2026 9:00:00 AM" << "1/13/2026 3:00:00 PM"
                                              << "Tuesday 9:00 AM CST";
        QTest::newRow("January hour in July, local time only") << july << "1/13/2026 9:00:00 AM" << ""
                                                               << "Tuesday 9:00 AM CST";
        QTest::newRow("first 1:30 AM of the night back") << july << "11/2/2025 1:30:00 AM" << "11/2/2025 6:30:00 AM"
                                                         << "Sunday 1:30 AM CDT";
        QTest::newRow("second 1:30 AM of the night back") << july << "11/2/2025 1:30:00 AM" << "11/2/2025 7:30:00 AM"
                                                          << "Sunday 1:30 AM CST";
        QTest::newRow("first hour of daylight time") << december << "3/8/2026 3:00:00 AM" << "" << "Sunday 3:00 AM CDT";
        QTest::newRow("last hour before it") << december << "3/8/2026 1:00:00 AM" << "" << "Sunday 1:00 AM CST";
    }
    void zoneOfEachEntry()
    {
        QFETCH(QDateTime, now);
        QFETCH(QString, lt);
        QFETCH(QString, ut);
        QFETCH(QString, entry);
        Chicago();
        Clock::set(now);
        HourlyForecastSlot &slot = State().HourlyForecasts[1][0];
        slot.Lt = lt;
        slot.Ut = ut;
        // Code 1 lists the first forecast slot, codes 2 and 3 every slot from the coming hour.
        QCOMPARE(Run("1", "1").entries, QStringList{entry});
        State().CurrentObservations[1].Lt = lt;
        if (ut.isEmpty())
            QCOMPARE(Run("0", "1").entries, QStringList{entry});
        for (int k = 1; k < HourlySlots; ++k)
            State().HourlyForecasts[1][k] = slot;
        QCOMPARE(Run("2", "3").entries.value(0), entry);
    }

    // Codes 4 to 8 and 11 step through dates: an hourly table that has not arrived yet ends
    // the list; codes 0 and 1 show a time text that is not a date as it stands.
    void timesThatAreNoDates()
    {
        Chicago();
        for (auto &slot : State().HourlyForecasts[1])
            slot.Lt.clear();
        for (const char *code : {"4", "5", "8", "11"}) {
            const Outcome out = Run(code, "3");
            QVERIFY2(out.failed && out.entries.isEmpty(), code);
        }
        QCOMPARE(Run("1", "1").entries, QStringList{" CDT"});
        State().CurrentObservations[1].Lt = QStringLiteral("N/A");
        QCOMPARE(Run("0", "1").entries, QStringList{"N/A CDT"});
        State().ModelServerTrip.clear();
        QVERIFY(Run("11", "3").failed);
    }

    // The hourly planner's times are the five planner periods under the names the period table
    // gives them, in full: a day period that starts at 3:00 AM in Hawaii or 4:00 AM in Alaska
    // is that day's, and a night that starts at 5:00 PM in California is a night.
    void plannerTimesNameThePeriods_data()
    {
        QTest::addColumn<int>("gmtHour");
        QTest::addColumn<int>("zone");
        QTest::addColumn<QDateTime>("slot0");
        QTest::addColumn<QStringList>("times");
        // Saturday 20 December 2025.
        QTest::newRow("Hawaii, 12z run") << 13 << -10 << Utc(2025, 12, 20, 13)
                                         << QStringList{"Saturday", "Saturday Night", "Sunday", "Sunday Night", "Monday"};
        QTest::newRow("Hawaii, 00z run") << 1 << -10 << Utc(2025, 12, 20, 1)
                                         << QStringList{"Friday Night", "Saturday", "Saturday Night", "Sunday",
                                                        "Sunday Night"};
        QTest::newRow("Alaska, 06z run") << 7 << -9 << Utc(2025, 12, 20, 7)
                                         << QStringList{"Saturday", "Saturday Night", "Sunday", "Sunday Night", "Monday"};
        QTest::newRow("California, 12z run") << 13 << -8 << Utc(2025, 12, 20, 13)
                                             << QStringList{"Saturday", "Saturday Night", "Sunday", "Sunday Night",
                                                            "Monday"};
        QTest::newRow("California, 00z run") << 1 << -8 << Utc(2025, 12, 20, 1)
                                             << QStringList{"Friday Night", "Saturday", "Saturday Night", "Sunday",
                                                            "Sunday Night"};
        QTest::newRow("New York, 18z run") << 19 << -5 << Utc(2025, 12, 20, 19)
                                           << QStringList{"Saturday Night", "Sunday", "Sunday Night", "Monday",
                                                          "Monday Night"};
    }
    void plannerTimesNameThePeriods()
    {
        QFETCH(int, gmtHour);
        QFETCH(int, zone);
        QFETCH(QDateTime, slot0);
        QFETCH(QStringList, times);
        Chicago();
        WeatherState &s = State();
        s.GMTStartTime = QString::number(gmtHour);
        s.StartHourIndex = gmtHour == 7 || gmtHour == 19 ? QStringLiteral("6") : QStringLiteral("0");
        for (int k = 0; k < HourlySlots; ++k) {
            s.HourlyForecasts[1][k].Ut = DateText(slot0.addSecs(3600LL * k));
            s.HourlyForecasts[1][k].Lt = DateText(slot0.addSecs(3600LL * (k + zone)));
        }
        QCOMPARE(PlannerPeriodTimes(), times);
        // The same names as the period table's.
        GetPeriod(0);
        for (int p = 0; p < PlannerPeriodCount; ++p)
            QCOMPARE(times[p].left(3) + (times[p].endsWith(" Night") ? " Night" : ""), s.PlannerPeriods[1][p].Name);
    }
};

QTEST_GUILESS_MAIN(TestTimeLists)
#include "tst_timelists.moc"
