/*
 * Checks how a location's local time follows from its stored standard offset, its daylight flag
 * and a moment in UTC. The US change rule is tested first by itself, at the seconds around each
 * change. Then the effective flag, the offset, the displayed time and the zone abbreviation are
 * compared for one moment, once with the moment passed in and once with it taken from Clock. The
 * last test repeats part of this under several time zones of the PC. Clock is shared by all tests,
 * so it is put back after each one.
 */
#include "core/DateText.h"
#include "core/LocationTime.h"
#include "platform/Clock.h"
#include "tests/support/PcTimeZone.h"

#include <QTest>

namespace {
// Builds the moment in UTC explicitly, since a QDateTime without a zone would be read in the PC's
// own.
QDateTime Utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
}

// Takes texts rather than numbers because profile cells hold text, which lets a row try blanks
// around the value.
LocationProfile Place(const QString &timeZone, const QString &dst)
{
    LocationProfile p;
    p[Profile::TimeZone] = timeZone;
    p[Profile::Dst] = dst;
    return p;
}
}

class TestLocationTime : public QObject
{
    Q_OBJECT
private slots:
    // Runs after every data row too, so a clock fixed by one row cannot leak into the next.
    void cleanup() { Clock::useSystemClock(); }

    void usDaylightTime_data()
    {
        QTest::addColumn<double>("standardOffset");
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<bool>("inEffect");
        // 2026: March 1 and November 1 are Sundays, so the change days are 3/8 and 11/1.
        QTest::newRow("Central, 1:59:59 CST on 3/8") << -6.0 << Utc(2026, 3, 8, 7, 59, 59) << false;
        // The start counts in standard time and is inclusive: 2:00 CST is 2 + 6 = 8:00 UTC. The
        // row before it, one second earlier, is still standard time.
        QTest::newRow("Central, 2:00 CST on 3/8") << -6.0 << Utc(2026, 3, 8, 8) << true;
        QTest::newRow("Eastern, 2:00 EST on 3/8") << -5.0 << Utc(2026, 3, 8, 7) << true;
        // The change falls on the second Sunday of March. As March 1 is itself a Sunday in 2026,
        // that is the 8th.
        QTest::newRow("Eastern, first Sunday is not it") << -5.0 << Utc(2026, 3, 1, 12) << false;
        // The end counts in daylight time, one hour nearer to UTC: 2:00 CDT is 2 + 5 = 7:00 UTC,
        // so 6:59:59 is the last second of daylight time.
        QTest::newRow("Central, 1:59:59 CDT on 11/1") << -6.0 << Utc(2026, 11, 1, 6, 59, 59) << true;
        QTest::newRow("Central, 2:00 CDT on 11/1") << -6.0 << Utc(2026, 11, 1, 7) << false;
        // With the standard offset of -8, daylight time is -7, so 2:00 PDT is 9:00 UTC.
        QTest::newRow("Pacific, 2:00 PDT on 11/1") << -8.0 << Utc(2026, 11, 1, 9) << false;
        QTest::newRow("Pacific, a second earlier") << -8.0 << Utc(2026, 11, 1, 8, 59, 59) << true;
        // 2025: March 9 and November 2.
        QTest::newRow("Eastern, 3/9/2025 just after") << -5.0 << Utc(2025, 3, 9, 7) << true;
        // In 2026 this same date is the change day, but in 2025 it is the Saturday before, so a
        // fixed date would fail here.
        QTest::newRow("Eastern, 3/8/2025") << -5.0 << Utc(2025, 3, 8, 12) << false;
        QTest::newRow("Eastern, 11/2/2025 just before") << -5.0 << Utc(2025, 11, 2, 5, 59, 59) << true;
        QTest::newRow("Eastern, 11/2/2025 at the change") << -5.0 << Utc(2025, 11, 2, 6) << false;
        QTest::newRow("midsummer") << -7.0 << Utc(2026, 7, 15, 18) << true;
        QTest::newRow("New Year's Eve, local") << -6.0 << Utc(2026, 12, 31, 23) << false;
        // 3:00 UTC on January 1 is still 9:00 PM on December 31 at an offset of -6.
        QTest::newRow("new year in UTC, old year locally") << -6.0 << Utc(2027, 1, 1, 3) << false;
        // The rule looks at the date and the offset alone. Whether a place keeps daylight time at
        // all is decided by its Dst flag, which the Hawaii row of the next test sets to 0.
        QTest::newRow("Hawaii offset, July") << -10.0 << Utc(2026, 7, 1) << true;
    }
    void usDaylightTime()
    {
        QFETCH(double, standardOffset);
        QFETCH(QDateTime, moment);
        QFETCH(bool, inEffect);
        QCOMPARE(UsDaylightTimeInEffect(moment, standardOffset), inEffect);
    }

    // A location's flag, offset, local time and zone abbreviation at one moment.
    void locationTime_data()
    {
        QTest::addColumn<QString>("timeZone");
        QTest::addColumn<QString>("dst");
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<int>("effectiveDst");
        QTest::addColumn<double>("offset");
        QTest::addColumn<QString>("localTime");
        QTest::addColumn<QString>("zone");
        QTest::newRow("Eastern, afternoon in July") << "-5" << "1" << Utc(2026, 7, 15, 19, 7, 9)
                                                    << 1 << -4.0 << "7/15/2026 3:07:09 PM" << "EDT";
        // Dst 1 counts only while daylight time is in effect: no EDT in January.
        QTest::newRow("Eastern, January") << "-5" << "1" << Utc(2026, 1, 15, 20, 7, 9)
                                          << 0 << -5.0 << "1/15/2026 3:07:09 PM" << "EST";
        // The local clock jumps from 1:59:59 to 3:00:00: at 8:00 UTC the offset becomes -5, and 8
        // - 5 is 3.
        QTest::newRow("Central, spring change") << "-6" << "1" << Utc(2026, 3, 8, 8)
                                                << 1 << -5.0 << "3/8/2026 3:00:00 AM" << "CDT";
        QTest::newRow("Central, a second before") << "-6" << "1" << Utc(2026, 3, 8, 7, 59, 59)
                                                  << 0 << -6.0 << "3/8/2026 1:59:59 AM" << "CST";
        QTest::newRow("Central, autumn change") << "-6" << "1" << Utc(2026, 11, 1, 7)
                                                << 0 << -6.0 << "11/1/2026 1:00:00 AM" << "CST";
        // In autumn the hour from 1:00 to 2:00 comes twice. 6:59:59 UTC less 5 hours is 1:59:59
        // CDT, and a second later 7:00 less 6 hours is 1:00:00 CST, so only the zone tells the two
        // passes apart.
        QTest::newRow("Central, a second before") << "-6" << "1" << Utc(2026, 11, 1, 6, 59, 59)
                                                  << 1 << -5.0 << "11/1/2026 1:59:59 AM" << "CDT";
        QTest::newRow("Central, back over the year's end") << "-6" << "1" << Utc(2027, 1, 1, 5, 59, 59)
                                                           << 0 << -6.0 << "12/31/2026 11:59:59 PM" << "CST";
        // The text has no time part because DateText leaves it out at midnight: 6:00 UTC less 6
        // hours is 0:00.
        QTest::newRow("Central, new year at midnight") << "-6" << "1" << Utc(2027, 1, 1, 6)
                                                       << 0 << -6.0 << "1/1/2027" << "CST";
        // The US rule holds in July, but a flag of 0 overrides it, so the offset stays at -7.
        QTest::newRow("Arizona keeps standard time") << "-7" << "0" << Utc(2026, 7, 15, 18)
                                                     << 0 << -7.0 << "7/15/2026 11:00:00 AM" << "MST";
        QTest::newRow("Pacific, July") << "-8" << "1" << Utc(2026, 7, 15, 18)
                                       << 1 << -7.0 << "7/15/2026 11:00:00 AM" << "PDT";
        QTest::newRow("Pacific, December") << "-8" << "1" << Utc(2026, 12, 21, 18)
                                           << 0 << -8.0 << "12/21/2026 10:00:00 AM" << "PST";
        QTest::newRow("Hawaii") << "-10" << "0" << Utc(2026, 7, 15, 18)
                                << 0 << -10.0 << "7/15/2026 8:00:00 AM" << "HST";
        QTest::newRow("Alaska, July") << "-9" << "1" << Utc(2026, 7, 15, 18)
                                      << 1 << -8.0 << "7/15/2026 10:00:00 AM" << "AKDT";
        QTest::newRow("Alaska, December") << "-9" << "1" << Utc(2026, 12, 21, 18)
                                          << 0 << -9.0 << "12/21/2026 9:00:00 AM" << "AKST";
        // The Aleutians west of 169.5 W keep Hawaii-Aleutian time with daylight time.
        QTest::newRow("Aleutians, July") << "-10" << "1" << Utc(2026, 7, 15, 18)
                                         << 1 << -9.0 << "7/15/2026 9:00:00 AM" << "HDT";
        // In winter this place reads the same as Hawaii; only the flag, together with the date,
        // separates HDT from HST.
        QTest::newRow("Aleutians, December") << "-10" << "1" << Utc(2026, 12, 21, 18)
                                             << 0 << -10.0 << "12/21/2026 8:00:00 AM" << "HST";
        QTest::newRow("Puerto Rico keeps standard time") << "-4" << "0" << Utc(2026, 7, 15, 18)
                                                         << 0 << -4.0 << "7/15/2026 2:00:00 PM" << "AST";
        // Both cells are read as numbers with the blanks ignored, so the result equals that of the
        // Pacific row for July.
        QTest::newRow("flag read by its number") << " -8 " << " 1" << Utc(2026, 7, 15, 18)
                                                 << 1 << -7.0 << "7/15/2026 11:00:00 AM" << "PDT";
        // Only the value 1 turns daylight time on; 2 is not taken as a mere "not zero".
        QTest::newRow("other flag values keep no daylight time")
            << "-5" << "2" << Utc(2026, 7, 15, 18) << 0 << -5.0 << "7/15/2026 1:00:00 PM" << "EST";
        QTest::newRow("empty profile is UTC") << "" << "" << Utc(2026, 7, 15, 18)
                                              << 0 << 0.0 << "7/15/2026 6:00:00 PM" << "PST";
    }
    void locationTime()
    {
        QFETCH(QString, timeZone);
        QFETCH(QString, dst);
        QFETCH(QDateTime, moment);
        QFETCH(int, effectiveDst);
        QFETCH(double, offset);
        QFETCH(QString, localTime);
        QFETCH(QString, zone);
        const LocationProfile place = Place(timeZone, dst);
        QCOMPARE(EffectiveDst(place, moment), effectiveDst);
        QCOMPARE(LocationOffsetHours(place, moment), offset);
        QCOMPARE(DateText(LocationTime(place, moment)), localTime);
        QCOMPARE(LocationZone(place, moment), zone);

        // Now is the clock's moment.
        Clock::set(moment);
        QCOMPARE(EffectiveDst(place), effectiveDst);
        QCOMPARE(LocationOffsetHours(place), offset);
        QCOMPARE(DateText(LocationNow(place)), localTime);
        QCOMPARE(LocationZone(place), zone);
    }

    // A location's time does not depend on the PC's own zone.
    void pcZonePlaysNoPart_data()
    {
        QTest::addColumn<QByteArray>("pcZone");
        QTest::newRow("UTC") << QByteArray("UTC");
        QTest::newRow("Phoenix") << QByteArray("America/Phoenix");
        QTest::newRow("Chicago") << QByteArray("America/Chicago");
        // This zone is 5:30 ahead of UTC, so if the PC's zone slipped into the sum, the minutes
        // would be wrong as well as the hour.
        QTest::newRow("Kolkata") << QByteArray("Asia/Kolkata");
    }
    void pcZonePlaysNoPart()
    {
        QFETCH(QByteArray, pcZone);
        // A named local, so it lives to the end of the function and covers every comparison below.
        PcTimeZone pc(pcZone);
        // Eastern time changed at 7:00 UTC that day, so the offset is already -4 and 8:30 reads
        // 4:30 AM. Chicago changes at 8:00 UTC and Phoenix not at all, so the rows put the PC in
        // different states at this same moment.
        Clock::set(Utc(2026, 3, 8, 8, 30));
        const LocationProfile eastern = Place(QStringLiteral("-5"), QStringLiteral("1"));
        QCOMPARE(DateText(LocationNow(eastern)), QStringLiteral("3/8/2026 4:30:00 AM"));
        QCOMPARE(EffectiveDst(eastern), 1);
        // A GMT time read from a reply is a moment too.
        const QDateTime frame = DateValue(QStringLiteral("7/15/2026 9:30:00 PM"));
        // The text names no zone and is taken as UTC. In July the offset is -6 + 1 = -5, so 9:30
        // PM becomes 4:30 PM.
        QCOMPARE(DateText(LocationTime(Place(QStringLiteral("-6"), QStringLiteral("1")), frame)),
                 QStringLiteral("7/15/2026 4:30:00 PM"));
    }
};

QTEST_GUILESS_MAIN(TestLocationTime)
#include "tst_locationtime.moc"
