/*
 * Pins down the date texts the program reads and writes, of the form "1/5/2026 3:04:05 PM".
 * ParseDateText() and DateValue() turn text into a QDateTime and differ only in how they report a
 * bad one; DateText() goes the other way. DateValueOf() builds the values on both sides of the
 * comparisons, so that they hold a plain wall-clock reading without a zone's daylight rules.
 */
#include "core/DateText.h"
#include "core/RuntimeError.h"

#include <QTest>
#include <QTimeZone>

namespace {
// Expected values go through DateValueOf() so that they have the same time spec as parsed ones.
// QDateTime compares moments, so a value built in local time could differ despite showing the same
// reading.
QDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    return DateValueOf(QDate(y, mo, d), QTime(h, mi, s, ms));
}
}

class TestDateText : public QObject
{
    Q_OBJECT
private slots:
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("value");
        QTest::newRow("afternoon") << "1/5/2026 3:04:05 PM" << At(2026, 1, 5, 15, 4, 5);
        QTest::newRow("year's last second") << "12/31/2026 11:59:59 PM" << At(2026, 12, 31, 23, 59, 59);
        // With AM or PM, 12 counts as 0 before the half is added: 12 AM is hour 0, and 12:30 PM is
        // 0 + 12, so 12:30.
        QTest::newRow("12 AM is midnight") << "1/1/2027 12:00:00 AM" << At(2027, 1, 1);
        QTest::newRow("12 PM is noon") << "7/4/2026 12:30:00 PM" << At(2026, 7, 4, 12, 30);
        QTest::newRow("date alone is midnight") << "7/4/2026" << At(2026, 7, 4);
        QTest::newRow("two-digit year is 20yy") << "3/8/26 2:00:00 AM" << At(2026, 3, 8, 2);
        // There is no pivot year: 99 is 2000 + 99 = 2099, not 1999.
        QTest::newRow("two-digit year 99") << "1/1/99" << At(2099, 1, 1);
        QTest::newRow("leading zeros") << "03/08/2026 02:05:09 AM" << At(2026, 3, 8, 2, 5, 9);
        QTest::newRow("lower-case pm") << "11/1/2026 1:00:00 pm" << At(2026, 11, 1, 13);
        QTest::newRow("no blank before PM") << "11/1/2026 1:00:00PM" << At(2026, 11, 1, 13);
        QTest::newRow("no seconds") << "1/5/2026 3:04 PM" << At(2026, 1, 5, 15, 4);
        // Without AM or PM the hour is taken as it stands, from 0 to 23.
        QTest::newRow("24-hour clock") << "1/5/2026 15:04:05" << At(2026, 1, 5, 15, 4, 5);
        QTest::newRow("24-hour midnight") << "1/5/2026 0:00:00" << At(2026, 1, 5);
        QTest::newRow("surrounding blanks") << "  2/28/2026 9:00:00 AM \n" << At(2026, 2, 28, 9);
        QTest::newRow("leap day") << "2/29/2028 6:00:00 AM" << At(2028, 2, 29, 6);
        // The form the program itself sends in its hourly query.
        QTest::newRow("hour 0 AM is midnight") << "1/1/2000 0:00:00 AM" << At(2000, 1, 1);
        QTest::newRow("hour 0 AM past midnight") << "1/5/2026 0:30:15 AM" << At(2026, 1, 5, 0, 30, 15);
        // Hour 0 is accepted with a half as well and acts like 12, so 0:30 PM is 12:30.
        QTest::newRow("hour 0 PM is noon") << "1/5/2026 0:30:00 PM" << At(2026, 1, 5, 12, 30);
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, value);
        QCOMPARE(ParseDateText(text), value);
        // For a valid text both functions must agree; they part only in notADate().
        QCOMPARE(DateValue(text), value);
    }

    void notADate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("words") << "tomorrow";
        QTest::newRow("month 13") << "13/1/2026 1:00:00 AM";
        QTest::newRow("month 0") << "0/1/2026";
        QTest::newRow("February 30") << "2/30/2026";
        // 2026 is not a leap year, so the day is refused and not moved on to March 1; the same day
        // in 2028 parses.
        QTest::newRow("no leap day") << "2/29/2026";
        QTest::newRow("three-digit year") << "1/5/202 3:00:00 PM";
        // Hour 13 is valid on the 24-hour clock, but not together with PM.
        QTest::newRow("hour 13 PM") << "1/5/2026 13:00:00 PM";
        QTest::newRow("hour 24") << "1/5/2026 24:00:00";
        QTest::newRow("minute 60") << "1/5/2026 3:60:00 PM";
        QTest::newRow("second 60") << "1/5/2026 3:00:60 PM";
        QTest::newRow("bad half") << "1/5/2026 3:04:05 XM";
        QTest::newRow("trailing text") << "1/5/2026 3:04:05 PM EST";
        QTest::newRow("time alone") << "3:04:05 PM";
        QTest::newRow("ISO form") << "2026-01-05T15:04:05";
    }
    void notADate()
    {
        QFETCH(QString, text);
        // The two ways to fail: ParseDateText() returns an invalid QDateTime that the caller must
        // check, while DateValue() throws RuntimeError.
        QVERIFY(!ParseDateText(text).isValid());
        QVERIFY_THROWS_EXCEPTION(RuntimeError, DateValue(text));
    }

    void format_data()
    {
        QTest::addColumn<QDateTime>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("afternoon") << At(2026, 1, 5, 15, 4, 5) << "1/5/2026 3:04:05 PM";
        // A time of exactly midnight is left out. The text still reads back to the same value,
        // because a date alone parses as midnight.
        QTest::newRow("midnight gives the date alone") << At(2027, 1, 1) << "1/1/2027";
        QTest::newRow("one second past midnight") << At(2027, 1, 1, 0, 0, 1) << "1/1/2027 12:00:01 AM";
        QTest::newRow("noon") << At(2026, 7, 4, 12) << "7/4/2026 12:00:00 PM";
        QTest::newRow("last second") << At(2026, 12, 31, 23, 59, 59) << "12/31/2026 11:59:59 PM";
        // Milliseconds are cut off, not rounded; rounding 23:59:59.999 up would give 1/1/2027.
        QTest::newRow("milliseconds dropped") << At(2026, 12, 31, 23, 59, 59, 999) << "12/31/2026 11:59:59 PM";
        // The cut comes before the midnight check, so 0:00:00.500 also gives the date alone.
        QTest::newRow("half a second past midnight") << At(2026, 3, 8, 0, 0, 0, 500) << "3/8/2026";
        QTest::newRow("invalid") << QDateTime() << "";
    }
    void format()
    {
        QFETCH(QDateTime, value);
        QFETCH(QString, text);
        QCOMPARE(DateText(value), text);
    }

    // Only the reading counts: the same wall time taken in another zone gives the same value.
    void valueKeepsTheReading()
    {
        // On this day Chicago clocks jump from 2:00 to 3:00, so 3:00 is the first reading after
        // the gap. A conversion through UTC would change the hour; taking over the reading keeps
        // 3.
        const QDateTime chicago(QDate(2026, 3, 8), QTime(3, 0), QTimeZone("America/Chicago"));
        QCOMPARE(DateValueOf(chicago), At(2026, 3, 8, 3));
        QCOMPARE(DateText(chicago), QStringLiteral("3/8/2026 3:00:00 AM"));
        // Arithmetic on values crosses a daylight change without skipping an hour.
        QCOMPARE(DateText(At(2026, 3, 8, 1, 30).addSecs(3600)), QStringLiteral("3/8/2026 2:30:00 AM"));
    }
};

QTEST_GUILESS_MAIN(TestDateText)
#include "tst_datetext.moc"
