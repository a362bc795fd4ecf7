// The weekly planner: which planner periods and extended slots become its entries (both start
// hours, slots before the first one wanted, a gap, rain and snow amounts, names and dates across
// a month's and a year's end), the page against a golden copy and what WeatherPlannerWeekly
// leaves in the view, the time list and on the bar.

#include "core/DateText.h"
#include "core/ForecastTables.h"
#include "core/Numbers.h"
#include "core/RuntimeError.h"
#include "core/WeatherState.h"
#include "platform/widgets/DropDownList.h"
#include "platform/widgets/HtmlView.h"
#include "platform/widgets/ProgressBar.h"
#include "products/Planners.h"
#include "products/WeekEntries.h"
#include "products/WeeklyPlannerPage.h"

#include <QFile>
#include <QLocale>
#include <QTest>

namespace {

const QString App = QStringLiteral("/opt/skyvane-test");
constexpr qint64 Hour = 3600;

QString Golden(const char *name)
{
    QFile file(QStringLiteral(SKYVANE_FIXTURES "/planners/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("missing golden page ") + QLatin1String(name);
    return QString::fromUtf8(file.readAll()).trimmed();
}

// Location slot 1, five hours behind UTC, with forecasts whose hourly slot 0 is `first` (UTC)
// and whose extended slot j ends at `firstEnd` + 12 j hours, as the server sends them: the first
// extended periods lie within the hourly forecast.
void FillForecasts(const QDateTime &first, const QDateTime &firstEnd)
{
    WeatherState &s = State();
    s.reset();
    s.AppPath = App;
    s.LocationIndex = 1;
    s.LocationIndexMax = QStringLiteral("1");
    LocationProfile &p = s.LocationProfiles[1];
    p[Profile::TimeZone] = QStringLiteral("-5");
    p[Profile::Dst] = QStringLiteral("0");
    s.GMTStartTime = NumberText(first.time().hour());
    int start = 0;
    int stop = 0;
    HourBounds(first.time().hour(), start, stop);
    s.StartHourIndex = NumberText(start);
    s.StopHourIndex = NumberText(stop);
    for (int location = 0; location <= 1; ++location) {
        for (int k = 0; k < HourlySlots; ++k) {
            HourlyForecastSlot &h = s.HourlyForecasts[static_cast<size_t>(location)][static_cast<size_t>(k)];
            const QDateTime ut = first.addSecs(Hour * k);
            h.Ut = DateText(ut);
            h.Lt = DateText(ut.addSecs(-5 * Hour));
            h.Desc = QStringLiteral("partly cloudy");
            h.Tf = QString::number(50 + k % 24);
            h.At = QString::number(48 + k % 24);
            h.Wd = QStringLiteral("NNE");
            h.Ws = QString::number(4 + k % 6);
            h.Rn = k == 30 ? QStringLiteral("0.25") : QStringLiteral("0.00");
            h.Sn = QStringLiteral("0.00");
        }
        for (int j = 0; j < ExtendedSlots; ++j) {
            ExtendedForecastSlot &x = s.ExtendedForecasts[static_cast<size_t>(location)][static_cast<size_t>(j)];
            x.Ut = DateText(firstEnd.addSecs(12 * Hour * j));
            x.Desc = QStringLiteral("sky %1").arg(j);
            x.Icon = App + QStringLiteral("/icons/x%1.gif").arg(j);
            x.Th = QString::number(80 + j);
            x.Tl = QString::number(60 + j);
            x.Rn = QStringLiteral("0.%1").arg(j, 2, 10, QLatin1Char('0'));
            x.Sn = QStringLiteral("0");
            x.Wd = QStringLiteral("SSW");
            x.Ws = QString::number(j);
        }
    }
}

QDateTime Utc(int y, int mo, int d, int h)
{
    return QDateTime(QDate(y, mo, d), QTime(h, 0), Qt::UTC);
}

// Which extended slot an entry came from: its sky text "sky j", else -1.
QList<int> ExtendedSlotsOf(const WeekEntries &e)
{
    QList<int> taken;
    for (const QString &sky : e.WeekSkies)
        taken << (sky.startsWith(QStringLiteral("sky ")) ? sky.mid(4).toInt() : -1);
    return taken;
}

QList<int> Range(int first, int last)
{
    QList<int> list;
    for (int i = first; i <= last; ++i)
        list << i;
    return list;
}

WeekEntries SampleEntries()
{
    WeekEntries e;
    const char *names[] = {"Tue", "Tue Night", "Wed", "Wed night"};
    for (int k = 0; k < 24; ++k) {
        const auto i = static_cast<size_t>(k);
        if (k % 2 == 0)
            e.WeekDates[i / 2] = QStringLiteral("07/%1").arg(15 + k / 2);
        e.WeekNames[i] = QLatin1String(names[k % 4]);
        e.WeekIcons[i] = App + (k % 2 ? QStringLiteral("/icons/snclear.gif") : QStringLiteral("/icons/ssunny.gif"));
        e.WeekSkies[i] = k % 2 ? QStringLiteral("clear") : QStringLiteral("sunny");
        e.WeekTemps[i] = QString::number(k % 2 ? 60 + k : 85 + k);
        e.WeekRains[i] = k == 3 ? QStringLiteral("0.25 in") : QStringLiteral("-");
        e.WeekSnows[i] = QStringLiteral("-");
        e.WeekWinds[i] = QStringLiteral("SSW %1 ").arg(k);
    }
    return e;
}

} // namespace

class TestWeeklyPlanner : public QObject
{
    Q_OBJECT
private slots:
    // First hour 13: periods 0 to 4 (day first) are entries 0 to 4; the extended periods follow
    // from the one ending 12 hours after the last planner hour (a night, ending at 12:00 UTC),
    // passing over the five that end before it, until all 25 entries are full.
    void firstHour13()
    {
        FillForecasts(Utc(2025, 7, 15, 13), Utc(2025, 7, 16, 0));
        const WeekEntries e = FillWeekEntries();
        QCOMPARE(ExtendedSlotsOf(e), QList<int>(5, -1) + Range(5, 24));
        QCOMPARE(e.WeekNames[0], QStringLiteral("Tue"));
        QCOMPARE(e.WeekNames[1], QStringLiteral("Tue Night"));
        QCOMPARE(e.WeekNames[4], QStringLiteral("Thu"));
        // Slot 5 ends at 12:00 UTC on 18 July, 7:00 AM local: the night of Thursday.
        QCOMPARE(e.WeekNames[5], QStringLiteral("Thu night"));
        QCOMPARE(e.WeekTemps[5], QStringLiteral("65"));     // its low
        QCOMPARE(e.WeekNames[6], QStringLiteral("Fri"));
        QCOMPARE(e.WeekTemps[6], QStringLiteral("86"));     // slot 6's high
        QCOMPARE(e.WeekDates[0], QStringLiteral("07/15"));
        QCOMPARE(e.WeekDates[2], QStringLiteral("07/17"));
        // Index 3 is the first extended day: slot 6 ends 00:00 UTC 19 July, 7:00 PM on the 18th.
        QCOMPARE(e.WeekDates[3], QStringLiteral("07/18"));
        QCOMPARE(e.WeekDates[11], QStringLiteral("07/26"));
        // The planner periods' texts without their units.
        QCOMPARE(e.WeekTemps[0], State().PlannerPeriods[1][0].Temp.chopped(2));
        QCOMPARE(e.WeekWinds[0], State().PlannerPeriods[1][0].Wind.chopped(3));
        QVERIFY(e.WeekWinds[0].endsWith(QLatin1Char(' ')));
        QCOMPARE(e.WeekRains[2], QStringLiteral("0.25 in"));
        QCOMPARE(e.WeekRains[0], QStringLiteral("-"));
        QCOMPARE(e.WeekWinds[6], QStringLiteral("SSW 6"));
        QCOMPARE(e.WeekIcons[6], App + QStringLiteral("/icons/x6.gif"));
    }

    // First hour 1: period 0 (a night) is left out, periods 1 to 4 are entries 0 to 3, and the
    // first extended entry, 4, is a day ending at 00:00 UTC.
    void firstHour1()
    {
        FillForecasts(Utc(2025, 7, 15, 1), Utc(2025, 7, 15, 12));
        const WeekEntries e = FillWeekEntries();
        QCOMPARE(ExtendedSlotsOf(e), QList<int>(4, -1) + Range(5, 24) + QList<int>{-1});
        QCOMPARE(e.WeekNames[0], State().PlannerPeriods[1][1].Name);
        QVERIFY(!e.WeekNames[0].endsWith(QStringLiteral("Night")));
        QCOMPARE(e.WeekNames[3], State().PlannerPeriods[1][4].Name);
        // Slot 5 ends at 00:00 UTC on 18 July: 7:00 PM on the 17th, a Thursday day.
        QCOMPARE(e.WeekNames[4], QStringLiteral("Thu"));
        QCOMPARE(e.WeekTemps[4], QStringLiteral("85"));
        QCOMPARE(e.WeekNames[5], QStringLiteral("Thu night"));
        QCOMPARE(e.WeekDates[1], State().PlannerPeriods[1][3].Date);
        QCOMPARE(e.WeekDates[2], QStringLiteral("07/17"));
    }

    // Every extended slot is visited: when the planner periods reach far into the extended
    // forecast, the right-hand columns still fill.
    void earlySlotsSkippedStillFillTheColumns()
    {
        FillForecasts(Utc(2025, 7, 15, 13), Utc(2025, 7, 16, 0));
        const WeekEntries e = FillWeekEntries();
        QVERIFY(!e.WeekDates[11].isEmpty());
        QVERIFY(!e.WeekNames[23].isEmpty());
        QCOMPARE(ExtendedSlotsOf(e).at(24), 24);
    }

    // After a missing twelve-hour period no later slot fits, so the columns after it stay empty.
    void gapInTheExtendedForecast()
    {
        FillForecasts(Utc(2025, 7, 15, 13), Utc(2025, 7, 16, 0));
        auto &extended = State().ExtendedForecasts[1];
        for (int j = 9; j < ExtendedSlots; ++j)
            extended[static_cast<size_t>(j)].Ut = DateText(DateValue(extended[static_cast<size_t>(j)].Ut).addSecs(12 * Hour));
        const WeekEntries e = FillWeekEntries();
        QCOMPARE(ExtendedSlotsOf(e), QList<int>(5, -1) + Range(5, 8) + QList<int>(16, -1));
        QCOMPARE(e.WeekDates[4], QStringLiteral("07/19"));
        QCOMPARE(e.WeekDates[5], QString());
        QCOMPARE(e.WeekNames[9], QString());
    }

    // An extended slot whose time is no date is passed over like one at another time.
    void unreadableExtendedTime()
    {
        FillForecasts(Utc(2025, 7, 15, 13), Utc(2025, 7, 16, 0));
        State().ExtendedForecasts[1][7].Ut = QStringLiteral("later");
        const WeekEntries e = FillWeekEntries();
        QCOMPARE(ExtendedSlotsOf(e), QList<int>(5, -1) + Range(5, 6) + QList<int>(18, -1));
    }

    void rainAndSnowAmounts_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("shown");
        QTest::newRow("0.00") << "0.00" << "-";
        QTest::newRow("not a number") << "abc" << "-";
        QTest::newRow("empty") << "" << "-";
        QTest::newRow("negative") << "-0.1" << "-";
        QTest::newRow("an amount") << "0.15" << "0.15";
        QTest::newRow("leading number") << "0.3in" << "0.3in";
    }
    void rainAndSnowAmounts()
    {
        QFETCH(QString, amount);
        QFETCH(QString, shown);
        FillForecasts(Utc(2025, 7, 15, 13), Utc(2025, 7, 16, 0));
        State().ExtendedForecasts[1][5].Rn = amount;
        State().ExtendedForecasts[1][5].Sn = amount;
        const WeekEntries e = FillWeekEntries();
        QCOMPARE(e.WeekRains[5], shown);
        QCOMPARE(e.WeekSnows[5], shown);
    }

    // Dates and names run on across a month's end and the year's end.
    void datesAcrossMonthAndYearEnds_data()
    {
        QTest::addColumn<QDateTime>("first");
        QTest::addColumn<QStringList>("dates");
        QTest::newRow("year end") << Utc(2025, 12, 28, 13)
            << QStringList{"12/28", "12/29", "12/30", "12/31", "01/01", "01/02", "01/03", "01/04",
                           "01/05", "01/06", "01/07", "01/08"};
        QTest::newRow("February's end") << Utc(2028, 2, 26, 13)
            << QStringList{"02/26", "02/27", "02/28", "02/29", "03/01", "03/02", "03/03", "03/04",
                           "03/05", "03/06", "03/07", "03/08"};
    }
    void datesAcrossMonthAndYearEnds()
    {
        QFETCH(QDateTime, first);
        QFETCH(QStringList, dates);
        FillForecasts(first, first.addSecs(11 * Hour));
        const WeekEntries e = FillWeekEntries();
        QCOMPARE(QStringList(e.WeekDates.begin(), e.WeekDates.begin() + 12), dates);
        // Entries 0 and 1 are the first day and its night; the weekdays follow on.
        for (int k = 6; k < 24; k += 2) {
            const QDate day = first.date().addDays(k / 2);
            QCOMPARE(e.WeekNames[static_cast<size_t>(k)], QLocale::c().toString(day, QStringLiteral("ddd")));
        }
    }

    // A planner period without its texts gives empty cells, not a failure, and no "-" that
    // would say it stays dry.
    void emptyPeriodTexts()
    {
        FillForecasts(Utc(2025, 7, 15, 13), Utc(2025, 7, 16, 0));
        State().LocationIndexMax.clear(); // no summaries are computed
        const WeekEntries e = FillWeekEntries();
        QCOMPARE(e.WeekTemps[0], QString());
        QCOMPARE(e.WeekWinds[0], QString());
        QCOMPARE(e.WeekRains[0], QString());
        QCOMPARE(e.WeekNames[5], QStringLiteral("Thu night"));
    }

    // A short hourly reply: the planner periods whose hours all came are entries, those that did
    // not are left empty (not "-"), and the extended entries follow the last planner hour as
    // always, its time known from the first slot's.
    void shortHourlyForecast_data()
    {
        QTest::addColumn<int>("filled");
        QTest::addColumn<QString>("lastUt");   // hourly slot 59's time, when it came
        QTest::addColumn<int>("planned");      // entries from complete planner periods
        QTest::newRow("30 of 67 slots") << 30 << "" << 2;
        QTest::newRow("slot 59 without its time") << HourlySlots << "soon" << 5;
    }
    void shortHourlyForecast()
    {
        QFETCH(int, filled);
        QFETCH(QString, lastUt);
        QFETCH(int, planned);
        FillForecasts(Utc(2025, 7, 15, 13), Utc(2025, 7, 16, 0));
        for (int k = filled; k < HourlySlots; ++k)
            State().HourlyForecasts[1][static_cast<size_t>(k)] = HourlyForecastSlot{};
        if (!lastUt.isEmpty())
            State().HourlyForecasts[1][59].Ut = lastUt;
        const WeekEntries e = FillWeekEntries();
        QCOMPARE(ExtendedSlotsOf(e), QList<int>(5, -1) + Range(5, 24));
        for (int k = 0; k < 5; ++k) {
            const auto i = static_cast<size_t>(k);
            QCOMPARE(e.WeekNames[i].isEmpty(), k >= planned);
            QCOMPARE(e.WeekTemps[i].isEmpty(), k >= planned);
            QCOMPARE(e.WeekRains[i].isEmpty(), k >= planned);
            QCOMPARE(e.WeekSnows[i].isEmpty(), k >= planned);
        }
        QCOMPARE(e.WeekNames[0], QStringLiteral("Tue"));
        QCOMPARE(e.WeekNames[5], QStringLiteral("Thu night"));
        QCOMPARE(e.WeekDates[0], QStringLiteral("07/15"));
        QCOMPARE(e.WeekDates[3], QStringLiteral("07/18"));
    }

    // Without the first hourly slot's times there is nothing to start from.
    void noFirstHourlyTimeIsAnError()
    {
        FillForecasts(Utc(2025, 7, 15, 13), Utc(2025, 7, 16, 0));
        State().HourlyForecasts[1][0].Ut = QStringLiteral("soon");
        QVERIFY_THROWS_EXCEPTION(RuntimeError, FillWeekEntries());
    }

    void pageMatchesItsGoldenCopy()
    {
        State().reset();
        State().AppPath = App;
        const QString page = WeatherPlannerExtendedHTML(App + "/backgrounds/weeklya.jpg",
                                                        App + "/backgrounds/weeklyn.jpg", SampleEntries());
        const QString golden = Golden("weekly.htm");
        if (page != golden) {
            QFile out(QStringLiteral(SKYVANE_BINARY_DIR "/weekly-planner-actual.htm"));
            if (out.open(QIODevice::WriteOnly))
                out.write(page.toUtf8());
        }
        QCOMPARE(page, golden);
    }

    void pageEscapesTextsAndChecksPictures()
    {
        State().reset();
        State().AppPath = App;
        WeekEntries e = SampleEntries();
        e.WeekSkies[4] = QStringLiteral("<img src=x>");
        e.WeekDates[3] = QStringLiteral("07/18<");
        e.WeekIcons[6] = App + QStringLiteral("/icons/../secret.gif");
        const QString page = WeatherPlannerExtendedHTML(App + "/backgrounds/weeklya.jpg",
                                                        App + "/backgrounds/weeklyn.jpg", e);
        QVERIFY(page.contains(QStringLiteral("&lt;img src=x&gt;")));
        QCOMPARE(page.count(QStringLiteral("<b>07/18&lt;</b>")), 2);  // both tables
        QVERIFY(!page.contains(QStringLiteral("secret")));
    }

    void weeklyShowsPageTimeEntryAndBar()
    {
        FillForecasts(Utc(2025, 7, 15, 13), Utc(2025, 7, 16, 0));
        State().Player.TimeIndexMax = 7;
        HtmlView display;
        DropDownList times;
        times.AddItem(QStringLiteral("old"));
        ProgressBar bar;
        bar.SetMax(3);
        bar.SetValue(2);
        WeatherPlannerWeekly(display, times, bar);
        QVERIFY(display.Text().contains(QStringLiteral("<title>Weather Planner Extended</title>")));
        QVERIFY(display.Text().contains(QStringLiteral("backgrounds/weeklya.jpg")));
        QVERIFY(display.Text().contains(QStringLiteral("backgrounds/weeklyn.jpg")));
        QCOMPARE(times.ListCount(), 1);
        QCOMPARE(times.List(0), QStringLiteral("07/15 thru 07/26"));
        QCOMPARE(bar.Max(), 7);
        QCOMPARE(bar.Value(), 0);
    }

    // Fewer than twelve day pairs: the entry ends in " thru ".
    void shortWeekTimeEntry()
    {
        FillForecasts(Utc(2025, 7, 15, 13), Utc(2025, 7, 16, 0));
        State().ExtendedForecasts[1][10].Ut.clear();
        HtmlView display;
        DropDownList times;
        ProgressBar bar;
        WeatherPlannerWeekly(display, times, bar);
        QCOMPARE(times.List(0), QStringLiteral("07/15 thru "));
    }

    // A page that cannot be built says so, with a time entry and a bar to match, instead of
    // leaving the page, the times and the bar of the product shown before.
    void pageThatCannotBeBuiltSaysSo_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("field");
        QTest::newRow("first local time no date") << 0 << "Lt";
        QTest::newRow("first UTC time no date") << 0 << "Ut";
        QTest::newRow("no hourly forecast") << -1 << "";
    }
    void pageThatCannotBeBuiltSaysSo()
    {
        QFETCH(int, slot);
        QFETCH(QString, field);
        FillForecasts(Utc(2025, 7, 15, 13), Utc(2025, 7, 16, 0));
        if (slot >= 0) {
            HourlyForecastSlot &h = State().HourlyForecasts[1][static_cast<size_t>(slot)];
            (field == "Lt" ? h.Lt : h.Ut) = QStringLiteral("never");
        } else {
            for (auto &h : State().HourlyForecasts[1])
                h = HourlyForecastSlot{};
        }
        State().Player.TimeIndexMax = 0;
        HtmlView display;
        display.SetText(QStringLiteral("<html>before</html>"));
        DropDownList times;
        times.AddItem(QStringLiteral("Tuesday"));
        times.AddItem(QStringLiteral("Tuesday Night"));
        ProgressBar bar;
        bar.SetMax(59);
        bar.SetValue(7);
        WeatherPlannerWeekly(display, times, bar);
        QVERIFY(display.Text().contains(QStringLiteral("<title>Weather Planner Extended</title>")));
        QVERIFY(display.toPlainText().contains(QStringLiteral("not available")));
        QCOMPARE(times.ListCount(), 1);
        QCOMPARE(times.List(0), QString());
        QCOMPARE(bar.Max(), 0);
        QCOMPARE(bar.Value(), 0);
    }
};

QTEST_MAIN(TestWeeklyPlanner)
#include "tst_weeklyplanner.moc"
