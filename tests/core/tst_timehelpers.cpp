/*
 * Checks the weekday names, the day and night labels and the conversions between PC local time and
 * GMT. The zone tests take a zone name and a UTC instant from their data rows, hand them to
 * PcTimeZone and Clock::set, and so do not depend on the machine they run on. Date texts and their
 * DateValue numbers go through separate overloads that must give the same answer. The clock
 * setting is shared by the whole program and outlives a test body, so cleanup() has to put the
 * system clock back.
 */
#include "core/DateText.h"
#include "core/RuntimeError.h"
#include "core/TimeHelpers.h"
#include "platform/Clock.h"
#include "tests/support/PcTimeZone.h"

#include <QTest>

namespace {
// Builds the instant from UTC fields, so a row means the same moment whatever zone PcTimeZone
// sets. The time defaults to midnight.
QDateTime Utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
}
}

class TestTimeHelpers : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this after each row, even when a failed comparison has left the test body
    // early, so a pinned clock cannot reach the next test.
    void cleanup() { Clock::useSystemClock(); }

    void weekday_data()
    {
        QTest::addColumn<int>("day");
        QTest::addColumn<QString>("shortName");
        QTest::addColumn<QString>("fullName");
        QTest::newRow("1 is Sunday") << 1 << "Sun" << "Sunday";
        QTest::newRow("2") << 2 << "Mon" << "Monday";
        QTest::newRow("4") << 4 << "Wed" << "Wednesday";
        QTest::newRow("7 is Saturday") << 7 << "Sat" << "Saturday";
        // Outside 1 to 7 neither function writes to its argument, so the expected text is the one
        // weekday() puts in beforehand.
        QTest::newRow("0 leaves it") << 0 << "kept" << "kept";
        QTest::newRow("8 leaves it") << 8 << "kept" << "kept";
        QTest::newRow("-1 leaves it") << -1 << "kept" << "kept";
    }
    void weekday()
    {
        QFETCH(int, day);
        QFETCH(QString, shortName);
        QFETCH(QString, fullName);
        QString name = QStringLiteral("kept");
        GetWeekday(name, day);
        QCOMPARE(name, shortName);
        name = QStringLiteral("kept");
        GetWeekdayFull(name, day);
        QCOMPARE(name, fullName);
    }

    // The night label changes at 4:00, 6:00 and 18:00. Before 4:00 it is the previous day's night,
    // from 4:00 to 5:59:59 the night of the day itself, from 6:00 the plain day name, and from
    // 18:00 that day's night again. The day label ignores the hour.
    void weekDayPeriod_data()
    {
        QTest::addColumn<QString>("when");
        QTest::addColumn<QString>("dayLabel");
        QTest::addColumn<QString>("periodLabel");
        // 1/5/2026 is a Monday, 1/4/2026 a Sunday.
        QTest::newRow("Monday 02:00") << "1/5/2026 2:00:00 AM" << "Monday" << "Sunday Night";
        // Stepping back from Sunday, day 1, has to give Saturday, day 7, and not a day 0, which
        // has no name.
        QTest::newRow("Sunday 01:00 wraps") << "1/4/2026 1:00:00 AM" << "Sunday" << "Saturday Night";
        // A date without a time counts as midnight, so it falls before 4:00 and belongs to the
        // previous night.
        QTest::newRow("Monday midnight") << "1/5/2026" << "Monday" << "Sunday Night";
        QTest::newRow("Monday 03:59") << "1/5/2026 3:59:00 AM" << "Monday" << "Sunday Night";
        QTest::newRow("Monday 04:00") << "1/5/2026 4:00:00 AM" << "Monday" << "Monday Night";
        QTest::newRow("Monday 05:59") << "1/5/2026 5:59:59 AM" << "Monday" << "Monday Night";
        QTest::newRow("Monday 06:00") << "1/5/2026 6:00:00 AM" << "Monday" << "Monday";
        QTest::newRow("Monday 17:59") << "1/5/2026 5:59:00 PM" << "Monday" << "Monday";
        QTest::newRow("Monday 18:00") << "1/5/2026 6:00:00 PM" << "Monday" << "Monday Night";
        QTest::newRow("Saturday 23:00") << "1/3/2026 11:00:00 PM" << "Saturday" << "Saturday Night";
        // The day before lies in the previous year: 12/31/2026 is a Thursday.
        QTest::newRow("New Year 01:00") << "1/1/2027 1:00:00 AM" << "Friday" << "Thursday Night";
    }
    void weekDayPeriod()
    {
        QFETCH(QString, when);
        QFETCH(QString, dayLabel);
        QFETCH(QString, periodLabel);
        QString label;
        GetWeekDayPeriod(label, when);
        QCOMPARE(label, dayLabel);
        GetWeekDayPeriod(label, DateValue(when));
        QCOMPARE(label, dayLabel);
        GetWeekDayNightPeriod(label, when);
        QCOMPARE(label, periodLabel);
        GetWeekDayNightPeriod(label, DateValue(when));
        QCOMPARE(label, periodLabel);
    }

    void unreadableDateReachesTheCaller()
    {
        // The output texts start with a known value, because a call that throws must leave them as
        // they were.
        QString label = QStringLiteral("kept");
        QVERIFY_THROWS_EXCEPTION(RuntimeError, GetWeekDayPeriod(label, QStringLiteral("soon")));
        QVERIFY_THROWS_EXCEPTION(RuntimeError, GetWeekDayNightPeriod(label, QStringLiteral("")));
        QString gmt = QStringLiteral("kept");
        int state = 7;
        // Month 13 does not exist in month/day order. A reader that fell back to day/month would
        // accept this as 13 January, so the throw pins the order down.
        QVERIFY_THROWS_EXCEPTION(RuntimeError, GetGMT(gmt, state, QStringLiteral("13/1/2026")));
        QVERIFY_THROWS_EXCEPTION(RuntimeError, GMTtoLT(state, QStringLiteral("noon")));
        QCOMPARE(label, QStringLiteral("kept"));
        QCOMPARE(gmt, QStringLiteral("kept"));
    }

    // The PC's zone, the moment of the call (the clock), a PC local time and its GMT text.
    void getGmt_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("local");
        QTest::addColumn<QString>("gmt");
        // The state is 1 while daylight time is in force, 0 in standard time, -1 for a zone
        // without daylight time and -2 when the zone cannot be read.
        QTest::addColumn<int>("tzState");
        const QDateTime january = Utc(2026, 1, 15, 18);
        const QDateTime july = Utc(2026, 7, 15, 18);
        // Standard time is 5 hours behind GMT, so 8:00 AM becomes 1:00 PM. The July row has a
        // shift of 4 hours and gives 12:00 PM.
        QTest::newRow("Eastern, January") << QByteArray("America/New_York") << january
                                          << "1/15/2026 8:00:00 AM" << "1/15/2026 1:00:00 PM" << 0;
        QTest::newRow("Eastern, July") << QByteArray("America/New_York") << july
                                       << "7/15/2026 8:00:00 AM" << "7/15/2026 12:00:00 PM" << 1;
        // The daylight state is that of the call, not of the converted time.
        QTest::newRow("July time converted in January")
            << QByteArray("America/New_York") << january << "7/15/2026 8:00:00 AM"
            << "7/15/2026 1:00:00 PM" << 0;
        // The 4-hour shift of July is applied to a January time, giving 12:00 PM where January's
        // own 5 hours would give 1:00 PM.
        QTest::newRow("January time converted in July")
            << QByteArray("America/New_York") << july << "1/15/2026 8:00:00 AM"
            << "1/15/2026 12:00:00 PM" << 1;
        // Chicago changes at 2:00 CST on 3/8/2026 (08:00 UTC) and 2:00 CDT on 11/1/2026 (07:00 UTC).
        QTest::newRow("Chicago, last second of March standard time")
            << QByteArray("America/Chicago") << Utc(2026, 3, 8, 7, 59, 59)
            << "3/8/2026 1:59:59 AM" << "3/8/2026 7:59:59 AM" << 0;
        // One second after the row above, the local reading jumps from 1:59:59 to 3:00:00 while
        // the shift drops from 6 to 5 hours, so the GMT text moves on by a single second.
        QTest::newRow("Chicago, first second of daylight time")
            << QByteArray("America/Chicago") << Utc(2026, 3, 8, 8)
            << "3/8/2026 3:00:00 AM" << "3/8/2026 8:00:00 AM" << 1;
        QTest::newRow("Chicago, last second of daylight time")
            << QByteArray("America/Chicago") << Utc(2026, 11, 1, 6, 59, 59)
            << "11/1/2026 1:59:59 AM" << "11/1/2026 6:59:59 AM" << 1;
        // 1:00 AM occurs twice on this day, so the text alone cannot settle the shift. The clock's
        // moment does: 6 hours, giving 7:00 AM.
        QTest::newRow("Chicago, back on standard time")
            << QByteArray("America/Chicago") << Utc(2026, 11, 1, 7)
            << "11/1/2026 1:00:00 AM" << "11/1/2026 7:00:00 AM" << 0;
        // 6:00 PM plus 6 hours is midnight of the next year, and midnight is written as a date
        // without a time.
        QTest::newRow("Chicago, year's end lands on midnight")
            << QByteArray("America/Chicago") << Utc(2027, 1, 1, 5)
            << "12/31/2026 6:00:00 PM" << "1/1/2027" << 0;
        QTest::newRow("Phoenix keeps no daylight time")
            << QByteArray("America/Phoenix") << july
            << "7/15/2026 8:00:00 AM" << "7/15/2026 3:00:00 PM" << -1;
        QTest::newRow("UTC keeps no daylight time")
            << QByteArray("UTC") << july << "7/15/2026 8:00:00 AM" << "7/15/2026 8:00:00 AM" << -1;
        // January is daylight time here, 11 hours ahead of GMT, so 12:00 PM goes back to 1:00 AM.
        // The state must come from the zone's rules and not from the month.
        QTest::newRow("southern summer in January")
            << QByteArray("Australia/Sydney") << january
            << "1/16/2026 12:00:00 PM" << "1/16/2026 1:00:00 AM" << 1;
        // Bias -330 minutes: 5.5 hours round away from zero to 6.
        QTest::newRow("half-hour zone rounds to whole hours")
            << QByteArray("Asia/Kolkata") << january
            << "1/15/2026 12:00:00 PM" << "1/15/2026 6:00:00 AM" << -1;
        // A zone that cannot be read is not an error. The text comes back unshifted, as for UTC,
        // and only -2 instead of -1 tells the two apart.
        QTest::newRow("unreadable zone shifts nothing")
            << QByteArray("No/Such_Zone") << january
            << "1/15/2026 8:00:00 AM" << "1/15/2026 8:00:00 AM" << -2;
    }
    void getGmt()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, now);
        QFETCH(QString, local);
        QFETCH(QString, gmt);
        QFETCH(int, tzState);
        PcTimeZone pc(zone);
        Clock::set(now);

        QString text;
        // 99 is none of the states in the table, so a call that never sets the state fails the
        // comparison.
        int state = 99;
        GetGMT(text, state, local);
        QCOMPARE(text, gmt);
        QCOMPARE(state, tzState);

        // Cleared so that the number overload cannot pass on the text left by the first call.
        text.clear();
        state = 99;
        GetGMT(text, state, DateValue(local));
        QCOMPARE(text, gmt);
        QCOMPARE(state, tzState);

        // GMTtoLT undoes it with the same shift.
        state = 99;
        // Going through DateValue and DateText puts the row's local time into the form GMTtoLT
        // writes. The half-hour row returns to 12:00 PM only because both directions use the same
        // rounded 6 hours.
        QCOMPARE(GMTtoLT(state, gmt), DateText(DateValue(local)));
        QCOMPARE(state, tzState);
    }

    void gmtToLt_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("gmt");
        QTest::addColumn<QString>("local");
        QTest::newRow("Eastern, July") << QByteArray("America/New_York") << Utc(2026, 7, 15, 18)
                                       << "7/15/2026 12:00:00 PM" << "7/15/2026 8:00:00 AM";
        // 3:00 AM less 6 hours is 9:00 PM of the day before, which takes the month and the year
        // back as well.
        QTest::newRow("back over the year's end")
            << QByteArray("America/Chicago") << Utc(2027, 1, 1, 3)
            << "1/1/2027 3:00:00 AM" << "12/31/2026 9:00:00 PM";
        QTest::newRow("lands on midnight") << QByteArray("America/Chicago") << Utc(2026, 7, 15, 18)
                                           << "7/15/2026 5:00:00 AM" << "7/15/2026";
        // Phoenix is 7 hours behind GMT in July too, so 12:07 AM becomes 5:07 PM of the previous
        // day.
        QTest::newRow("bulletin expiry in Phoenix")
            << QByteArray("America/Phoenix") << Utc(2026, 7, 15, 18)
            << "7/16/2026 12:07:00 AM" << "7/15/2026 5:07:00 PM";
    }
    void gmtToLt()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, now);
        QFETCH(QString, gmt);
        QFETCH(QString, local);
        PcTimeZone pc(zone);
        Clock::set(now);
        int state = 99;
        QCOMPARE(GMTtoLT(state, gmt), local);
        QCOMPARE(GMTtoLT(state, DateValue(gmt)), local);
    }

    // The PC's clock reading follows the clock and the PC's zone, across a change of time.
    void pcNow_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("reading");
        QTest::newRow("Chicago before the spring change")
            << QByteArray("America/Chicago") << Utc(2026, 3, 8, 7, 59, 59) << "3/8/2026 1:59:59 AM";
        // One second later than the row above in UTC, but an hour and a second later on the PC's
        // clock.
        QTest::newRow("Chicago after the spring change")
            << QByteArray("America/Chicago") << Utc(2026, 3, 8, 8) << "3/8/2026 3:00:00 AM";
        QTest::newRow("Chicago, New Year's Eve")
            << QByteArray("America/Chicago") << Utc(2027, 1, 1, 5, 59, 59) << "12/31/2026 11:59:59 PM";
        QTest::newRow("Phoenix in July")
            << QByteArray("America/Phoenix") << Utc(2026, 7, 15, 18) << "7/15/2026 11:00:00 AM";
        QTest::newRow("UTC") << QByteArray("UTC") << Utc(2026, 7, 15, 18) << "7/15/2026 6:00:00 PM";
    }
    void pcNow()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, now);
        QFETCH(QString, reading);
        PcTimeZone pc(zone);
        Clock::set(now);
        QCOMPARE(DateText(PcNow()), reading);

        // The usual call: GMT of the PC's clock is the clock's own UTC reading.
        QString gmt;
        int state = 99;
        // GetGMT shifts by whole hours, which suits this check because the zones in this table are
        // whole hours from GMT.
        GetGMT(gmt, state, PcNow());
        QCOMPARE(gmt, DateText(DateValueOf(now)));
    }
};

QTEST_GUILESS_MAIN(TestTimeHelpers)
#include "tst_timehelpers.moc"
