// The sun and moon almanac: the rise-and-set method against its worked samples and against an
// independent ephemeris (a table made once with swetest, tests/fixtures/almanac), the time
// texts, the polar day and night, and GetAlmanac over the locations.

#include "core/RuntimeError.h"
#include "core/WeatherState.h"
#include "platform/Clock.h"
#include "products/Almanac.h"
#include "products/AlmanacModule.h"
#include "tests/support/PcTimeZone.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <cmath>
#include <limits>

using namespace AlmanacModule;

namespace {

// The four texts of one day, in the order the tests list them. An empty text means that the event
// does not happen that day or that the computation failed.
struct Day
{
    QString SunRise, SunSet, MoonRise, MoonSet;
};

// Starts every text as "old", so one that the method leaves untouched shows up in a comparison.
// Longitude counts positive to the west here, and the zone is the offset in force that day,
// daylight time included: New York in June is 74.01 and -4.
Day Calculate(const QDate &date, double zone, double latitude, double westLongitude)
{
    Day d{"old", "old", "old", "old"};
    CalculateRiseSet(date.year(), date.month(), date.day(), zone, latitude, westLongitude, d.SunRise, d.SunSet,
                     d.MoonRise, d.MoonSet);
    return d;
}

// Minutes after midnight of "h:mm AM" / "h:mm PM"; -1 for the empty text.
int MinutesOfText(const QString &text)
{
    // A missing event is a valid answer and gets -1; a text of the wrong form gets -1000, so the
    // caller can tell the two apart.
    if (text.isEmpty())
        return -1;
    // Hours run from 1 to 12 without a leading zero, so "05:25 AM" and "13:00 PM" are both
    // refused.
    static const QRegularExpression form(QStringLiteral("^(1[0-2]|[1-9]):([0-5][0-9]) (AM|PM)$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return -1000;
    // The remainder turns 12 into 0 before the afternoon's 12 is added: "12:30 AM" gives 30,
    // "12:05 PM" gives 725 and "8:31 PM" gives 1231.
    const int hour = m.captured(1).toInt() % 12 + (m.captured(3) == QLatin1String("PM") ? 12 : 0);
    return hour * 60 + m.captured(2).toInt();
}

// Minutes (with seconds) after midnight of "hh:mm:ss"; -1 for "-".
double MinutesOfReference(const QString &text)
{
    if (text == QLatin1String("-"))
        return -1;
    const QStringList parts = text.split(QLatin1Char(':'));
    // Seconds stay as a fraction, so "05:25:30" gives 325.5 and the reference is not rounded
    // before it is compared. The text must have all three parts.
    return parts[0].toInt() * 60 + parts[1].toInt() + parts[2].toInt() / 60.0;
}

// Fills a slot the way a profile stores it, as texts. Unlike in Calculate, west is negative and
// the zone is standard time; "1" in the last field says that the place keeps daylight time.
void SetLocation(int slot, const QString &latitude, const QString &longitude, const QString &zone,
                 const QString &dst)
{
    LocationProfile &p = State().LocationProfiles[static_cast<size_t>(slot)];
    p[Profile::Latitude] = latitude;
    p[Profile::Longitude] = longitude;
    p[Profile::TimeZone] = zone;
    p[Profile::Dst] = dst;
}

} // namespace

// Tests both the calculation by itself, through Calculate and the helper functions, and
// GetAlmanac, which takes its input from the shared State and the Clock and writes its results
// back to State.
class TestAlmanac : public QObject
{
    Q_OBJECT
private slots:
    // State is shared by the whole program, and Qt Test runs this before each data row as well, so
    // no locations or records carry over.
    void init() { State().reset(); }
    // Runs after a failed test too, so a fixed time cannot leak into the next one.
    void cleanup() { Clock::useSystemClock(); }

    // The method's worked samples.
    void samples_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<double>("zone");
        QTest::addColumn<QStringList>("texts");
        // The moon sets at 4:20 AM and rises at 8:39 PM: the texts are the events that fall within
        // the calendar day, not a rise and the set that follows it.
        QTest::newRow("New York, June") << QDate(2005, 6, 21) << -4.0
                                        << QStringList{"5:25 AM", "8:31 PM", "8:39 PM", "4:20 AM"};
        QTest::newRow("New York, December") << QDate(2005, 12, 21) << -5.0
                                            << QStringList{"7:17 AM", "4:32 PM", "10:19 PM", "11:13 AM"};
    }
    void samples()
    {
        QFETCH(QDate, date);
        QFETCH(double, zone);
        QFETCH(QStringList, texts);
        const Day d = Calculate(date, zone, 40.71, 74.01);
        // The extra parentheses keep the macro from taking the commas inside the braces as its own
        // argument separators.
        QCOMPARE((QStringList{d.SunRise, d.SunSet, d.MoonRise, d.MoonSet}), texts);
    }

    // Far in the north the Sun neither rises nor sets at midsummer and midwinter.
    void polarDayAndNight_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::newRow("midsummer") << QDate(2025, 6, 21);
        QTest::newRow("midwinter") << QDate(2025, 12, 21);
    }
    void polarDayAndNight()
    {
        QFETCH(QDate, date);
        // Midsummer and midwinter give the same empty texts, so the texts alone do not tell polar
        // day from polar night. The moon's texts are not checked here.
        const Day d = Calculate(date, -9.0, 71.3, 156.79);
        QCOMPARE(d.SunRise, QString());
        QCOMPARE(d.SunSet, QString());
    }

    // Every case of the reference table: the same events happen, at the same minute give or
    // take about one (the method's own precision, and the rounding to the minute).
    void agreesWithTheEphemeris_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<double>("zone");
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("westLongitude");
        QTest::addColumn<QStringList>("reference");
        // SKYVANE_FIXTURES has to be a string literal, because the compiler joins it with the path
        // that follows.
        QFile file(QStringLiteral(SKYVANE_FIXTURES "/almanac/ephemeris.txt"));
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        int cases = 0;
        while (!file.atEnd()) {
            const QString line = QString::fromLatin1(file.readLine()).trimmed();
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            // The fields are the case name, latitude, west longitude, zone, date and four
            // reference times. A doubled space would add an empty field and fail the size check.
            const QStringList f = line.split(QLatin1Char(' '));
            QCOMPARE(f.size(), 9);
            // The columns are in a different order from the file: date, zone, latitude, west
            // longitude. The last four fields go in as one list.
            QTest::newRow(qPrintable(f[0])) << QDate::fromString(f[4], Qt::ISODate) << f[3].toDouble()
                                            << f[1].toDouble() << f[2].toDouble() << f.mid(5);
            ++cases;
        }
        // A table holding nothing but comments must fail here instead of leaving no case to
        // compare.
        QVERIFY(cases > 0);
    }
    void agreesWithTheEphemeris()
    {
        QFETCH(QDate, date);
        QFETCH(double, zone);
        QFETCH(double, latitude);
        QFETCH(double, westLongitude);
        QFETCH(QStringList, reference);
        const Day d = Calculate(date, zone, latitude, westLongitude);
        // The low-precision series hold to about a minute in the contiguous states; the Moon
        // rises at a shallow angle farther north, which stretches the error.
        const double tolerance = latitude <= 48.0 ? 1.5 : 2.5;
        // The order must match the last four fields of the table, since texts and references are
        // paired by index.
        const QStringList ours{d.SunRise, d.SunSet, d.MoonRise, d.MoonSet};
        const char *names[] = {"sunrise", "sunset", "moonrise", "moonset"};
        for (int i = 0; i < 4; ++i) {
            const double expected = MinutesOfReference(reference[i]);
            const int got = MinutesOfText(ours[i]);
            // Has to come before the test for missing events: -1000 is negative too and would
            // otherwise agree with a "-" in the table.
            QVERIFY2(got != -1000, qPrintable(QStringLiteral("%1 \"%2\" is not h:mm AM/PM").arg(names[i], ours[i])));
            if (expected < 0 || got < 0) {
                // Both sides must lack the event. One found on only one side fails, however close
                // to midnight it lies.
                QVERIFY2(expected < 0 && got < 0,
                         qPrintable(QStringLiteral("%1: \"%2\", reference %3").arg(names[i], ours[i], reference[i])));
                continue;
            }
            // Whole minutes are compared with minutes and seconds: "5:25 AM" against 05:26:20
            // differs by 1.33, which passes at 1.5.
            QVERIFY2(std::fabs(got - expected) <= tolerance,
                     qPrintable(QStringLiteral("%1: %2, reference %3").arg(names[i], ours[i], reference[i])));
        }
    }

    void timeTexts_data()
    {
        QTest::addColumn<double>("hours");
        QTest::addColumn<QString>("text");
        QTest::newRow("midnight") << 0.0 << "12:00 AM";
        // Five sixtieths has no exact binary value, so the conversion must not cut a result just
        // under 5 down to 4 minutes. The other rows with odd minutes guard the same.
        QTest::newRow("0:05") << 5 / 60.0 << "12:05 AM";
        QTest::newRow("0:30") << 0.5 << "12:30 AM";
        QTest::newRow("6:05") << 6 + 5 / 60.0 << "6:05 AM";
        QTest::newRow("11:59") << 11 + 59 / 60.0 << "11:59 AM";
        QTest::newRow("noon") << 12.0 << "12:00 PM";
        QTest::newRow("18:40") << 18 + 40 / 60.0 << "6:40 PM";
        QTest::newRow("23:59") << 23 + 59 / 60.0 << "11:59 PM";
        // Written as a clock time this would be 12:00 AM, which reads as the start of the day and
        // not its end.
        QTest::newRow("24:00 stays on the day") << 24.0 << "11:59 PM";
    }
    void timeTexts()
    {
        QFETCH(double, hours);
        QFETCH(QString, text);
        QCOMPARE(HoursToHhmm(hours), text);
    }

    void flatOrBrokenParabolaIsARunTimeError()
    {
        // Three equal values have no squared term, and neither does the straight line below, so
        // there is no parabola to solve and the call must throw. NaN has to be refused as well,
        // though it compares unequal to everything.
        QVERIFY_THROWS_EXCEPTION(RuntimeError, QuadraticRoots(0.2, 0.2, 0.2));
        QVERIFY_THROWS_EXCEPTION(RuntimeError, QuadraticRoots(0.2, std::numeric_limits<double>::quiet_NaN(), 0.1));
        QVERIFY_THROWS_EXCEPTION(RuntimeError, QuadraticRoots(-0.5, 0.0, 0.5)); // a straight line
        // Taken as heights at -1, 0 and 1, these give a = (-0.5 + 0.4) / 2 = -0.05 and b = 0.45.
        // The roots are 0 and 9, and only 0 lies between -1 and 1, hence one root.
        const Parabola p = QuadraticRoots(-0.5, 0.0, 0.4);
        QCOMPARE(p.rootCount, 1);
        QVERIFY(std::fabs(p.root1) < 0.01);
    }

    // A failure inside the computation leaves all four texts empty, not half of them.
    void failureLeavesAllFourEmpty()
    {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        // With a sound latitude this date has all four events, as the June sample shows, so the
        // empty texts come from the failure. Calculate filled in "old" beforehand, so they must
        // have been cleared.
        const Day d = Calculate(QDate(2005, 6, 21), -4, nan, 74.01);
        QCOMPARE((QStringList{d.SunRise, d.SunSet, d.MoonRise, d.MoonSet}), (QStringList{"", "", "", ""}));
        const Day e = Calculate(QDate(2005, 6, 21), -4, 40.71, std::numeric_limits<double>::infinity());
        QCOMPARE((QStringList{e.SunRise, e.SunSet, e.MoonRise, e.MoonSet}), (QStringList{"", "", "", ""}));
    }

    void modifiedJulianDate_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<double>("mjd");
        QTest::newRow("epoch of T") << QDate(2000, 1, 1) << 51544.0;
        // This row and the next must differ by exactly one, as must the two around the new year.
        QTest::newRow("leap day") << QDate(2024, 2, 29) << 60369.0;
        QTest::newRow("after the leap day") << QDate(2024, 3, 1) << 60370.0;
        QTest::newRow("year end") << QDate(2024, 12, 31) << 60675.0;
        QTest::newRow("new year") << QDate(2025, 1, 1) << 60676.0;
        // The calendar jumps from 4 to 15 October 1582, yet the numbers are consecutive. QDate
        // only carries year, month and day here; its own day count, which uses Gregorian rules
        // throughout, plays no part.
        QTest::newRow("last Julian day") << QDate(1582, 10, 4) << -100841.0;
        QTest::newRow("first Gregorian day") << QDate(1582, 10, 15) << -100840.0;
    }
    void modifiedJulianDate()
    {
        QFETCH(QDate, date);
        QFETCH(double, mjd);
        QCOMPARE(ModifiedJulianDate(date.year(), date.month(), date.day()), mjd);
    }

    // The PC's date, each location in its own clock time that day: New York keeps daylight time
    // in June and not in December.
    void getAlmanacUsesThePcDateAndEachLocationsClock_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QStringList>("newYork");
        QTest::newRow("June") << QDateTime(QDate(2005, 6, 21), QTime(15, 0), Qt::UTC)
                              << QStringList{"5:25 AM", "8:31 PM", "8:39 PM", "4:20 AM"};
        QTest::newRow("December") << QDateTime(QDate(2005, 12, 21), QTime(15, 0), Qt::UTC)
                                  << QStringList{"7:17 AM", "4:32 PM", "10:19 PM", "11:13 AM"};
    }
    void getAlmanacUsesThePcDateAndEachLocationsClock()
    {
        QFETCH(QDateTime, now);
        QFETCH(QStringList, newYork);
        PcTimeZone pc("America/Chicago");
        Clock::set(now);
        // Holds the highest slot in use, not the number of locations: "1" covers slots 0 and 1.
        State().LocationIndexMax = QStringLiteral("1");
        SetLocation(0, "21.31", "-157.86", "-10", "0");
        // Stored as -5 with daylight time, so June has to be computed with -4 to give the sample's
        // texts. The negative longitude must also become 74.01 west.
        SetLocation(1, "40.71", "-74.01", "-5", "1");
        GetAlmanac();
        const AlmanacRecord &ny = State().AlmanacRecords[1];
        QCOMPARE((QStringList{ny.SunRise, ny.SunSet, ny.MoonRise, ny.MoonSet}), newYork);
        QVERIFY(!State().AlmanacRecords[0].SunRise.isEmpty());
        QCOMPARE(State().AlmanacDate, now.date());
    }

    // The PC's date, not the location's: late evening in Chicago is already tomorrow in UTC,
    // and the almanac still describes the Chicago PC's today.
    void theDateIsThePcs()
    {
        PcTimeZone pc("America/Chicago");
        // The UTC date is already the 22nd, so a date taken from the clock without the PC's zone
        // would be a day late.
        Clock::set(QDateTime(QDate(2005, 12, 22), QTime(4, 30), Qt::UTC)); // 10:30 PM on the 21st
        State().LocationIndexMax = QStringLiteral("0");
        SetLocation(0, "40.71", "-74.01", "-5", "1");
        GetAlmanac();
        QCOMPARE(State().AlmanacDate, QDate(2005, 12, 21));
        QCOMPARE(State().AlmanacRecords[0].SunRise, QStringLiteral("7:17 AM"));
    }

    // A location whose latitude is not a number stops the work there.
    void unreadableLatitudeStopsAtThatLocation()
    {
        PcTimeZone pc("America/New_York");
        Clock::set(QDateTime(QDate(2005, 6, 21), QTime(15, 0), Qt::UTC));
        State().LocationIndexMax = QStringLiteral("2");
        SetLocation(0, "40.71", "-74.01", "-5", "1");
        // The empty latitude sits in the middle, so the slot before shows finished work and the
        // slot after, which is readable, shows that the loop ends and does not skip ahead.
        SetLocation(1, "", "-87.63", "-6", "1");
        SetLocation(2, "39.74", "-104.99", "-7", "1");
        for (AlmanacRecord &r : State().AlmanacRecords)
            r = AlmanacRecord{"80", "60", "old", "old", "old", "old"};
        GetAlmanac();
        QCOMPARE(State().AlmanacRecords[0].SunRise, QStringLiteral("5:25 AM"));
        for (int slot : {1, 2}) {
            const AlmanacRecord &r = State().AlmanacRecords[static_cast<size_t>(slot)];
            QCOMPARE((QStringList{r.SunRise, r.SunSet, r.MoonRise, r.MoonSet}), (QStringList{"old", "old", "old", "old"}));
        }
        // Only the rise and set texts are rewritten; the average stored in the same record
        // survives.
        QCOMPARE(State().AlmanacRecords[0].AverageHigh, QStringLiteral("80"));
    }

    void noLocationsChangesNothing()
    {
        // No highest slot is set after the reset, so GetAlmanac must leave even slot 0 alone.
        State().AlmanacRecords[0].SunRise = QStringLiteral("old");
        GetAlmanac();
        QCOMPARE(State().AlmanacRecords[0].SunRise, QStringLiteral("old"));
    }
};

// Nothing here needs a widget, so the tests run without a display.
QTEST_GUILESS_MAIN(TestAlmanac)
#include "tst_almanac.moc"
