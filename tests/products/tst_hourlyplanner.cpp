// The hourly weather planner: the day and night bands against the sun times, the page against
// a golden copy, the columns near the table's end, escaping, the hour labels, and what
// WeatherPlanner leaves in the view and on the bar.

#include "core/DateText.h"
#include "core/RuntimeError.h"
#include "core/WeatherState.h"
#include "platform/Clock.h"
#include "platform/widgets/HtmlView.h"
#include "platform/widgets/ProgressBar.h"
#include "products/HourLabel.h"
#include "products/PlannerBackground.h"
#include "products/Planners.h"
#include "products/WeatherPlannerPage.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

// Checks the hourly planner from its smallest parts up to the finished screen: DayBand and
// HourLabelText by themselves, Background's choice of pictures, the HTML text from
// WeatherPlannerHTML, then WeatherPlanner with a view and a bar. The inputs travel through the
// shared State(), which FillChicago resets and refills before each test row, so a test changes
// just the fields it is about. Tests that depend on the time pin Clock, and cleanup puts the
// system clock back. TimeRow and HourPictures cut cells out of the page text, so they are tied to
// its exact markup.
const QString App = QStringLiteral("/opt/skyvane-test");

// A file that cannot be opened gives a message in place of the page, so the comparison fails and
// its output names the file. The stored text is trimmed but the built page is not, so the page
// itself must begin and end without white space.
QString Golden(const char *name)
{
    QFile file(QStringLiteral(SKYVANE_FIXTURES "/planners/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("missing golden page ") + QLatin1String(name);
    return QString::fromUtf8(file.readAll()).trimmed();
}

// A time in June 2025. The UTC tag keeps the PC's zone out of the arithmetic. The DayBand rows use
// the value as local wall-clock time, while the rows for Clock::set use it as real UTC.
QDateTime At(int h, int m, int day = 21)
{
    return QDateTime(QDate(2025, 6, day), QTime(h, m), Qt::UTC);
}

// Location slot 2, Chicago: hourly slot k is 8:00 AM on 15 July + k hours, with texts that
// differ per slot, and five planner periods.
void FillChicago()
{
    WeatherState &s = State();
    // The reset has to come first, as it would wipe the values set below.
    s.reset();
    s.AppPath = App;
    s.LocationIndex = 2;
    s.LocationIndexMax = QStringLiteral("2");
    LocationProfile &p = s.LocationProfiles[2];
    p[Profile::TimeZone] = QStringLiteral("-6");
    // With Dst at 1 the summer offset is -6 + 1 = -5 hours, which is why Ut below runs five hours
    // ahead of Lt: slot 7 is 3:00 PM local and 8:00 PM UTC.
    p[Profile::Dst] = QStringLiteral("1");
    const QDateTime first(QDate(2025, 7, 15), QTime(8, 0), Qt::UTC);
    for (int k = 0; k < HourlySlots; ++k) {
        HourlyForecastSlot &h = s.HourlyForecasts[2][static_cast<size_t>(k)];
        h.Ut = DateText(first.addSecs(3600LL * (k + 5)));
        h.Lt = DateText(first.addSecs(3600LL * k));
        h.Desc = QStringLiteral("sunny");
        // Even and odd slots get different pictures, so a page that starts one column off is
        // noticed: slot 7, the first one shown, must give ssunny.gif.
        h.Icon = App + (k % 2 ? QStringLiteral("/icons/ssunny.gif") : QStringLiteral("/icons/smostsun.gif"));
        // The remainders repeat after 9, 7, 5, 11 and 4 slots, so neighbouring columns differ and
        // the rows do not change in step.
        h.Tf = QString::number(70 + k % 9);
        h.At = QString::number(72 + k % 7);
        h.Df = QString::number(50 + k % 5);
        h.Rh = QString::number(40 + k % 11);
        h.Wd = k % 3 ? QStringLiteral("NNE") : QStringLiteral("  N");
        h.Ws = QString::number(5 + k % 4);
        h.Rn = QStringLiteral("0.00");
        h.Sn = QStringLiteral("0.0");
    }
    const char *names[] = {"Tue", "Tue Night", "Wed", "Wed Night", "Thu"};
    // The array above has five names, so PlannerPeriodCount may not be larger than that.
    for (int i = 0; i < PlannerPeriodCount; ++i) {
        PlannerPeriod &period = s.PlannerPeriods[2][static_cast<size_t>(i)];
        // Integer division gives the days 15, 16, 16, 17, 17, so a night carries the same date as
        // the day after it.
        period.Date = QStringLiteral("07/%1").arg(15 + (i + 1) / 2);
        period.Name = QLatin1String(names[i]);
        period.Icon = App + (i % 2 ? QStringLiteral("/icons/snclear.gif") : QStringLiteral("/icons/ssunny.gif"));
        period.Sky = i % 2 ? QStringLiteral("clear") : QStringLiteral("sunny");
        // Even periods are days (88, 86, 84) and odd ones nights (62, 64), so no two periods share
        // a temperature.
        period.Temp = QStringLiteral("%1 F").arg(i % 2 ? 61 + i : 88 - i);
        period.FeelsLike = QStringLiteral("%1 F").arg(i % 2 ? 60 + i : 91 - i);
        period.Wind = QStringLiteral("SSW %1 mph").arg(10 + i);
        // Period 3, Wed Night, is the one with rain; the others leave the text empty, so both
        // kinds of cell are covered.
        period.Rain = i == 3 ? QStringLiteral("0.15 in") : QString();
        period.Snow = QString();
    }
    // The page starts at slot 7, so column c shows slot 7 + c unless a test moves HourIndex.
    s.Player.HourIndex = 7;
    s.Player.TimeIndexMax = 65;
}

// The texts of the Time row, left to right.
QStringList TimeRow(const QString &page)
{
    // Matches a cell whose whole content is one bold text. Blank columns have the same opening tag
    // but no such text, so they add no label, and the size of the list is the number of filled
    // columns.
    static const QRegularExpression cell(QStringLiteral("<td bgcolor=\"#FFFFCC\" align=\"center\" valign=\"middle\"><b>([^<]*)</b></td>"));
    QStringList labels;
    for (const QRegularExpressionMatch &m : cell.globalMatch(page))
        labels << m.captured(1);
    return labels;
}

// The sky pictures of the hourly table (row 2), left to right.
QStringList HourPictures(const QString &page)
{
    // The search is limited to the part between the Sky heading and the next "Temp", which keeps
    // the pictures of the daily table out of the result.
    const qsizetype from = page.indexOf(QStringLiteral("Sky&nbsp;"));
    const qsizetype to = page.indexOf(QStringLiteral("Temp"), from);
    // An empty src matches as well, so a refused picture still takes its place in the list and the
    // indexes stay in step with the columns.
    static const QRegularExpression picture(QStringLiteral("<img src=\"([^\"]*)\""));
    QStringList pictures;
    for (const QRegularExpressionMatch &m : picture.globalMatch(page.mid(from, to - from)))
        pictures << m.captured(1);
    return pictures;
}

} // namespace

// Each slot ending in _data supplies the rows for the test of the same name. Qt Test calls init
// and cleanup around every row, so rows cannot influence each other through State().
class TestHourlyPlanner : public QObject
{
    Q_OBJECT
private slots:
    void init() { FillChicago(); }
    // Runs after a failed row too, so a pinned time does not reach the next test.
    void cleanup() { Clock::useSystemClock(); }

    void dayOrNightBand_data()
    {
        QTest::addColumn<QDateTime>("local");
        QTest::addColumn<QString>("sunRise");
        QTest::addColumn<QString>("sunSet");
        QTest::addColumn<bool>("day");
        // The day band reaches 40 minutes beyond sunrise: 6:00 less 40 minutes is 5:20, which
        // still counts as day, while 5:19 in the next row does not.
        QTest::newRow("40 minutes before sunrise") << At(5, 20) << "6:00 AM" << "8:00 PM" << true;
        QTest::newRow("41 minutes before sunrise") << At(5, 19) << "6:00 AM" << "8:00 PM" << false;
        // 5:19:59 is one second short of the limit, but is judged as 5:19 and so stays night.
        QTest::newRow("seconds are dropped") << At(5, 19).addSecs(59) << "6:00 AM" << "8:00 PM" << false;
        QTest::newRow("noon") << At(12, 0) << "6:00 AM" << "8:00 PM" << true;
        QTest::newRow("40 minutes after sunset") << At(20, 40) << "6:00 AM" << "8:00 PM" << true;
        QTest::newRow("10 PM") << At(22, 0) << "6:00 AM" << "8:00 PM" << false;
        // 8:50 PM is 45 minutes after an 8:05 PM sunset, beyond the 40 minutes, yet it is day
        // because both lie in clock hour 20. At 9:00 PM the hour has changed and it is night.
        QTest::newRow("in the sunset's clock hour") << At(20, 50) << "6:00 AM" << "8:05 PM" << true;
        QTest::newRow("the hour after sunset") << At(21, 0) << "6:00 AM" << "8:05 PM" << false;
        QTest::newRow("small hours") << At(2, 0) << "6:00 AM" << "8:00 PM" << false;
        QTest::newRow("no sun times, 00:30") << At(0, 30) << "" << "" << true;
        // Empty sun times give day even late in the evening, the same outcome the Chicago row of
        // daysWithoutSunTimes expects from Background.
        QTest::newRow("no sun times, 10 PM: a tie") << At(22, 0) << "" << "" << true;
    }
    void dayOrNightBand()
    {
        QFETCH(QDateTime, local);
        QFETCH(QString, sunRise);
        QFETCH(QString, sunSet);
        QFETCH(bool, day);
        QCOMPARE(DayBand(local, sunRise, sunSet), day);
    }

    void unreadableSunTimeIsAnError()
    {
        // Empty sun times are accepted, but a text that is no time throws. The test for
        // WeatherPlanner's error path uses the same "dawn" to make it fail.
        QVERIFY_THROWS_EXCEPTION(RuntimeError, DayBand(At(12, 0), QStringLiteral("dawn"), QStringLiteral("8:00 PM")));
    }

    // The location's own clock and date decide, not the PC's: at 0:30 UTC on 22 June it is
    // still 7:30 PM on 21 June in Chicago, before its 8:29 PM sunset.
    void bandsFollowTheLocationsClock_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("hourly");
        QTest::addColumn<QString>("daily");
        QTest::newRow("evening, next day in UTC") << At(0, 30, 22) << "hourlya.jpg" << "dailya.jpg";
        // 3:30 UTC is 10:30 PM in Chicago, well past 8:29 PM plus 40 minutes, which is 9:09 PM.
        QTest::newRow("late evening") << At(3, 30, 22) << "hourlyn.jpg" << "dailyn.jpg";
        QTest::newRow("morning") << At(15, 0, 21) << "hourlya.jpg" << "dailya.jpg";
    }
    void bandsFollowTheLocationsClock()
    {
        QFETCH(QDateTime, now);
        QFETCH(QString, hourly);
        QFETCH(QString, daily);
        // The sun times go into record 2 because LocationIndex is 2.
        State().AlmanacRecords[2].SunRise = QStringLiteral("5:15 AM");
        State().AlmanacRecords[2].SunSet = QStringLiteral("8:29 PM");
        Clock::set(now);
        QString hourlyPicture;
        QString dailyPicture;
        Background(hourlyPicture, dailyPicture);
        QCOMPARE(hourlyPicture, App + "/backgrounds/" + hourly);
        QCOMPARE(dailyPicture, App + "/backgrounds/" + daily);
    }

    // Where the sun neither rises nor sets that day, the sun's height at local noon decides: night
    // all day in polar night, day all day under the midnight sun. Elsewhere a day without sun
    // times keeps the day pictures.
    void daysWithoutSunTimes_data()
    {
        // With Dst left at 1 by FillChicago, the -9 zone is nine hours behind UTC in December and
        // eight in June: 8:00 UTC on 22 December is 11 PM on the 21st, and 7:00 UTC on 22 June is
        // 11 PM on the 21st.
        QTest::addColumn<QString>("latitude");
        QTest::addColumn<QString>("longitude");
        QTest::addColumn<QString>("timeZone");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("hourly");
        // Utqiagvik, Alaska (AKST, UTC-9; AKDT, UTC-8).
        QTest::newRow("polar night, 11 PM") << "71.29" << "-156.79" << "-9" << QDateTime(QDate(2025, 12, 22), QTime(8, 0), Qt::UTC)
                                            << "hourlyn.jpg";
        // In late December the noon sun at 71.29 degrees north stands at about 90 - 71.29 - 23.4 =
        // -4.7 degrees, below the horizon, so even noon gets the night picture.
        QTest::newRow("polar night, noon") << "71.29" << "-156.79" << "-9" << QDateTime(QDate(2025, 12, 21), QTime(21, 0), Qt::UTC)
                                           << "hourlyn.jpg";
        // DayBand alone calls 00:30 without sun times day, so this row shows that the sun's height
        // takes precedence.
        QTest::newRow("polar night, 00:30") << "71.29" << "-156.79" << "-9" << QDateTime(QDate(2025, 12, 21), QTime(9, 30), Qt::UTC)
                                            << "hourlyn.jpg";
        QTest::newRow("midnight sun, 11 PM") << "71.29" << "-156.79" << "-9" << QDateTime(QDate(2025, 6, 22), QTime(7, 0), Qt::UTC)
                                             << "hourlya.jpg";
        QTest::newRow("midnight sun, 3 AM") << "71.29" << "-156.79" << "-9" << QDateTime(QDate(2025, 6, 21), QTime(11, 0), Qt::UTC)
                                            << "hourlya.jpg";
        // Chicago has sun times every day: without them the day pictures stay.
        QTest::newRow("Chicago, 10 PM") << "41.88" << "-87.63" << "-6" << QDateTime(QDate(2025, 12, 22), QTime(4, 0), Qt::UTC)
                                        << "hourlya.jpg";
        // No place to judge by: the day pictures, as without sun times anywhere.
        QTest::newRow("no latitude") << "" << "-156.79" << "-9" << QDateTime(QDate(2025, 12, 22), QTime(8, 0), Qt::UTC)
                                     << "hourlya.jpg";
    }
    void daysWithoutSunTimes()
    {
        QFETCH(QString, latitude);
        QFETCH(QString, longitude);
        QFETCH(QString, timeZone);
        QFETCH(QDateTime, now);
        QFETCH(QString, hourly);
        LocationProfile &p = State().LocationProfiles[2];
        p[Profile::Latitude] = latitude;
        p[Profile::Longitude] = longitude;
        p[Profile::TimeZone] = timeZone;
        State().AlmanacRecords[2].SunRise.clear();
        State().AlmanacRecords[2].SunSet.clear();
        Clock::set(now);
        QString hourlyPicture;
        QString dailyPicture;
        Background(hourlyPicture, dailyPicture);
        QCOMPARE(hourlyPicture, App + "/backgrounds/" + hourly);
        // Both pictures must agree on day or night. The name is copied first because replace
        // changes the string it is called on.
        QCOMPARE(dailyPicture, App + "/backgrounds/" + QString(hourly).replace("hourly", "daily"));
    }

    void hourLabels_data()
    {
        QTest::addColumn<QString>("lt");
        QTest::addColumn<QString>("label");
        QTest::newRow("afternoon") << "6/21/2025 3:00:00 PM" << "03 PM";
        // A date without a time means midnight, which is hour 12 on the 12-hour clock, not 00.
        QTest::newRow("midnight, date alone") << "1/1/2026" << "12 AM";
        QTest::newRow("noon") << "1/1/2026 12:00:00 PM" << "12 PM";
        QTest::newRow("two-digit hour") << "12/31/2025 11:00:00 PM" << "11 PM";
        QTest::newRow("24-hour text") << "12/31/2025 13:00" << "01 PM";
        // Unlike a bad sun time, a text that is no date is not an error here: it gives an empty
        // label.
        QTest::newRow("empty") << "" << "";
        QTest::newRow("not a date") << "soon" << "";
    }
    void hourLabels()
    {
        QFETCH(QString, lt);
        QFETCH(QString, label);
        QCOMPARE(HourLabelText(lt), label);
    }

    void pageMatchesItsGoldenCopy()
    {
        const QString page = WeatherPlannerHTML(App + "/backgrounds/hourlya.jpg", App + "/backgrounds/dailya.jpg");
        const QString golden = Golden("hourly.htm");
        // The page is saved before the comparison because a failing QCOMPARE returns from the test
        // at once. The saved copy can then be compared with the golden file.
        if (page != golden) {
            QFile out(QStringLiteral(SKYVANE_BINARY_DIR "/hourly-planner-actual.htm"));
            if (out.open(QIODevice::WriteOnly))
                out.write(page.toUtf8());
        }
        QCOMPARE(page, golden);
    }

    // Twelve columns from HourIndex on; those past slot 66 stay blank.
    void columnsNearTheTablesEnd_data()
    {
        QTest::addColumn<int>("hourIndex");
        QTest::addColumn<int>("filled");
        QTest::newRow("55: slots 55 to 66") << 55 << 12;
        QTest::newRow("60: slots 60 to 66, five blank") << 60 << 7;
        QTest::newRow("66: one column") << 66 << 1;
    }
    void columnsNearTheTablesEnd()
    {
        QFETCH(int, hourIndex);
        QFETCH(int, filled);
        State().Player.HourIndex = hourIndex;
        const QString page = WeatherPlannerHTML(App + "/backgrounds/hourlyn.jpg", App + "/backgrounds/dailyn.jpg");
        const QStringList labels = TimeRow(page);
        // The size is checked before first() and last() are used, since those may not be called on
        // an empty list.
        QCOMPARE(labels.size(), filled);
        QCOMPARE(labels.first(), HourLabelText(State().HourlyForecasts[2][static_cast<size_t>(hourIndex)].Lt));
        QCOMPARE(labels.last(), HourLabelText(State().HourlyForecasts[2][66].Lt));
        QCOMPARE(HourPictures(page).size(), filled);
        // Every row keeps its thirteen cells.
        QCOMPARE(page.count(QStringLiteral("<td bgcolor=\"#FFFFCC\" align=\"center\" valign=\"middle\">")), 12);
    }

    void hourIndexOutsideTheTableIsAnError()
    {
        // The last slot is 66, so 67 is the first index out of range. It throws, whereas columns
        // that run past the end from a valid start stay blank.
        State().Player.HourIndex = 67;
        QVERIFY_THROWS_EXCEPTION(RuntimeError, WeatherPlannerHTML(QString(), QString()));
    }

    // Server texts are text, never markup; pictures only from the icons folder.
    void serverTextsAreEscaped()
    {
        WeatherState &s = State();
        // With HourIndex at 7, slots 7 to 10 are the first four columns, so the two bad icons in
        // slots 9 and 10 are pictures 2 and 3.
        s.HourlyForecasts[2][7].Tf = QStringLiteral("<b>99</b>");
        s.HourlyForecasts[2][8].Wd = QStringLiteral("\"N\"&");
        // The path starts with the icons folder but climbs out of it, so comparing the beginning
        // of the path would not be enough.
        s.HourlyForecasts[2][9].Icon = App + QStringLiteral("/icons/../../etc/passwd");
        s.HourlyForecasts[2][10].Icon = QStringLiteral("http://example.com/x.gif");
        s.PlannerPeriods[2][1].Sky = QStringLiteral("<script>x</script>");
        s.PlannerPeriods[2][2].Name = QStringLiteral("Wed<br>");
        const QString page = WeatherPlannerHTML(App + "/backgrounds/hourlya.jpg", App + "/backgrounds/dailya.jpg");
        QVERIFY(page.contains(QStringLiteral("<b>&lt;b&gt;99&lt;/b&gt;</b>")));
        QVERIFY(page.contains(QStringLiteral("&quot;N&quot;&amp;")));
        QVERIFY(page.contains(QStringLiteral("&lt;script&gt;x&lt;/script&gt;")));
        QVERIFY(page.contains(QStringLiteral("<b>Wed&lt;br&gt;</b>")));
        QVERIFY(!page.contains(QStringLiteral("<script")));
        const QStringList pictures = HourPictures(page);
        // A refused picture leaves an empty src instead of dropping the image. QCOMPARE treats an
        // empty and a null QString as equal.
        QCOMPARE(pictures.at(2), QString());
        QCOMPARE(pictures.at(3), QString());
        QCOMPARE(pictures.at(0), QStringLiteral("file://") + App + QStringLiteral("/icons/ssunny.gif"));
    }

    // The page goes to the view, then the bar: Max first, so a Value above the old Max stays.
    void plannerShowsThePageAndSetsTheBar()
    {
        HtmlView display;
        ProgressBar bar;
        bar.SetMax(10);
        bar.SetValue(3);
        State().Player.HourIndex = 40;
        // 15 June plus one month is 15 July, 17:00 UTC: noon in Chicago, on the day the hourly
        // slots begin.
        Clock::set(At(17, 0, 15).addMonths(1));
        WeatherPlanner(display, bar);
        QVERIFY(display.Text().contains(QStringLiteral("<title>Weather Planner</title>")));
        // The name is cut off before the band letter, so this passes for the day and the night
        // picture alike.
        QVERIFY(display.Text().contains(QStringLiteral("/backgrounds/hourly")));
        QCOMPARE(bar.Max(), 65);
        QCOMPARE(bar.Value(), 40);
    }

    // A run-time error leaves the view and the bar as they were.
    void errorLeavesViewAndBar()
    {
        HtmlView display;
        display.SetText(QStringLiteral("<html>before</html>"));
        ProgressBar bar;
        bar.SetMax(10);
        bar.SetValue(3);
        // The unreadable sunrise makes building the page fail. WeatherPlanner has to deal with the
        // error itself, as an exception leaving the call would fail the test.
        State().AlmanacRecords[2].SunRise = QStringLiteral("dawn");
        WeatherPlanner(display, bar);
        QCOMPARE(display.Text(), QStringLiteral("<html>before</html>"));
        QCOMPARE(bar.Max(), 10);
        QCOMPARE(bar.Value(), 3);
    }
};

// The class with Q_OBJECT is defined in this .cpp file, so its moc output has to be included here,
// after the class.
QTEST_MAIN(TestHourlyPlanner)
#include "tst_hourlyplanner.moc"
