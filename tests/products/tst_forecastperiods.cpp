// The planner periods: the grid of every GMT start hour, the names and dates (the small hours,
// Hawaii), and the summaries: the sky's half-to-even mean, wet periods, temperatures, wind, rain
// and snow in their shortest form, and the locations GetPeriod fills.

#include "core/DateText.h"
#include "core/WeatherState.h"
#include "products/ForecastPeriods.h"
#include "products/PeriodSummary.h"

#include <QTest>

namespace {

const QString App = QStringLiteral("/opt/skyvane-test");

QString Icon(const char *file)
{
    return App + QStringLiteral("/icons/") + QLatin1String(file);
}

// Location `slot`'s hourly table: slot 0 at `firstUtc`, the location `zone` hours from UTC;
// every hour "cloudy" (day form), 70 F, feels like 70, wind " SW" 5 mph, dry.
void FillHours(int slot, const QDateTime &firstUtc, int zone)
{
    auto &hours = State().HourlyForecasts[static_cast<size_t>(slot)];
    for (int k = 0; k < HourlySlots; ++k) {
        HourlyForecastSlot &h = hours[static_cast<size_t>(k)];
        const QDateTime ut = firstUtc.addSecs(3600LL * k);
        h.Ut = DateText(ut);
        h.Lt = DateText(ut.addSecs(3600LL * zone));
        h.Desc = QStringLiteral("cloudy");
        h.Tf = QStringLiteral("70");
        h.At = QStringLiteral("70");
        h.Wd = QStringLiteral(" SW");
        h.Ws = QStringLiteral("5");
        h.Rn = QStringLiteral("0");
        h.Sn = QStringLiteral("0");
    }
}

// A forecast of `locations` locations whose slot 0 is `gmtHour`:00 UTC on 15 July 2025 (a
// Tuesday), the current location in US Central daylight time.
void Forecast(int gmtHour, int locations = 1, int zone = -5)
{
    State().reset();
    WeatherState &s = State();
    s.AppPath = App;
    s.LocationIndexMax = QString::number(locations - 1);
    s.GMTStartTime = QString::number(gmtHour);
    s.StartHourIndex = gmtHour == 7 || gmtHour == 19 ? QStringLiteral("6") : QStringLiteral("0");
    for (int slot = 0; slot < locations; ++slot)
        FillHours(slot, QDateTime(QDate(2025, 7, 15), QTime(gmtHour, 0), Qt::UTC), zone);
}

HourlyForecastSlot &Hour(int location, int k)
{
    return State().HourlyForecasts[static_cast<size_t>(location)][static_cast<size_t>(k)];
}

const PlannerPeriod &Cell(int location, int period)
{
    return State().PlannerPeriods[static_cast<size_t>(location)][static_cast<size_t>(period)];
}

QStringList Names(int location = 0)
{
    QStringList names;
    for (int p = 0; p < PlannerPeriodCount; ++p)
        names << Cell(location, p).Name;
    return names;
}

QStringList Dates(int location = 0)
{
    QStringList dates;
    for (int p = 0; p < PlannerPeriodCount; ++p)
        dates << Cell(location, p).Date;
    return dates;
}

// Summarises slots 0 to 11 of location 0 as one period after `fill` set the hours.
const PlannerPeriod &Summary(bool day, const std::function<void(HourlyForecastSlot &, int)> &fill)
{
    Forecast(13);
    for (int k = 0; k < 12; ++k)
        fill(Hour(0, k), k);
    PeriodWeather(0, 0, 0, 11, day ? 1 : 0);
    return Cell(0, 0);
}

} // namespace

class TestForecastPeriods : public QObject
{
    Q_OBJECT
private slots:
    void grid_data()
    {
        QTest::addColumn<int>("gmtHour");
        QTest::addColumn<int>("firstSlot");
        QTest::addColumn<bool>("firstIsNight");
        QTest::newRow("1") << 1 << 0 << true;
        QTest::newRow("7") << 7 << 6 << false;
        QTest::newRow("13") << 13 << 0 << false;
        QTest::newRow("19") << 19 << 6 << true;
    }
    void grid()
    {
        QFETCH(int, gmtHour);
        QFETCH(int, firstSlot);
        QFETCH(bool, firstIsNight);
        Forecast(gmtHour);
        GetPeriod(0);
        for (int p = 0; p < PlannerPeriodCount; ++p) {
            QCOMPARE(State().PeriodStartHour[static_cast<size_t>(p)], firstSlot + 12 * p);
            QCOMPARE(State().PeriodEndHour[static_cast<size_t>(p)], firstSlot + 12 * p + 11);
            const bool night = firstIsNight == (p % 2 == 0);
            // Every period starts at 13:00 GMT (day) or 01:00 GMT (night).
            const QDateTime start = DateValue(Hour(0, firstSlot + 12 * p).Ut);
            QCOMPARE(start.time().hour(), night ? 1 : 13);
            QCOMPARE(Cell(0, p).Name.endsWith(QStringLiteral(" Night")), night);
        }
    }

    void namesAndDates_data()
    {
        QTest::addColumn<int>("gmtHour");
        QTest::addColumn<int>("zone");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("dates");
        // Slot 0 at 8:00 PM on Monday 14 July, Chicago.
        QTest::newRow("1: a night first") << 1 << -5
                                          << QStringList{"Mon Night", "Tue", "Tue Night", "Wed", "Wed Night"}
                                          << QStringList{"07/15", "07/15", "07/16", "07/16", "07/17"};
        // Slot 6 at 8:00 AM on Tuesday: the day and its night share a name.
        QTest::newRow("7: a day first") << 7 << -5 << QStringList{"Tue", "Tue Night", "Wed", "Wed Night", "Thu"}
                                        << QStringList{"07/15", "07/16", "07/16", "07/17", "07/17"};
        QTest::newRow("13") << 13 << -5 << QStringList{"Tue", "Tue Night", "Wed", "Wed Night", "Thu"}
                            << QStringList{"07/15", "07/16", "07/16", "07/17", "07/17"};
        QTest::newRow("19") << 19 << -5
                            << QStringList{"Tue Night", "Wed", "Wed Night", "Thu", "Thu Night"}
                            << QStringList{"07/16", "07/16", "07/17", "07/17", "07/18"};
        // Hawaii: slot 0 is 3:00 AM on Tuesday, the start of a day period that is Tuesday's own.
        QTest::newRow("Hawaii, 13") << 13 << -10 << QStringList{"Tue", "Tue Night", "Wed", "Wed Night", "Thu"}
                                    << QStringList{"07/15", "07/16", "07/16", "07/17", "07/17"};
        // Hawaii at 1:00 GMT: 3:00 PM on Monday, the night period is Monday's.
        QTest::newRow("Hawaii, 1") << 1 << -10 << QStringList{"Mon Night", "Tue", "Tue Night", "Wed", "Wed Night"}
                                   << QStringList{"07/15", "07/15", "07/16", "07/16", "07/17"};
    }
    void namesAndDates()
    {
        QFETCH(int, gmtHour);
        QFETCH(int, zone);
        QFETCH(QStringList, names);
        QFETCH(QStringList, dates);
        Forecast(gmtHour, 1, zone);
        GetPeriod(0);
        QCOMPARE(Names(), names);
        QCOMPARE(Dates(), dates);
    }

    // The small hours of a night belong to the evening before: 2:00 AM on a Tuesday is Monday's
    // night; the week wraps from Sunday back to Saturday.
    void smallHoursOfANightNameTheDayBefore_data()
    {
        QTest::addColumn<QString>("firstLocalTime");
        QTest::addColumn<QString>("firstName");
        QTest::newRow("2:00 AM Tuesday") << "7/15/2025 2:00:00 AM" << "Mon Night";
        QTest::newRow("3:00 AM Tuesday") << "7/15/2025 3:00:00 AM" << "Mon Night";
        QTest::newRow("4:00 AM Tuesday") << "7/15/2025 4:00:00 AM" << "Tue Night";
        QTest::newRow("1:00 AM Sunday") << "7/13/2025 1:00:00 AM" << "Sat Night";
        QTest::newRow("11:00 PM Saturday") << "7/12/2025 11:00:00 PM" << "Sat Night";
    }
    void smallHoursOfANightNameTheDayBefore()
    {
        QFETCH(QString, firstLocalTime);
        QFETCH(QString, firstName);
        Forecast(1);
        const QDateTime first = DateValue(firstLocalTime);
        for (int k = 0; k < HourlySlots; ++k)
            Hour(0, k).Lt = DateText(first.addSecs(3600LL * k));
        GetPeriod(0);
        QCOMPARE(Cell(0, 0).Name, firstName);
    }

    // The labels come from the current location and go to every location.
    void labelsOfTheCurrentLocationForAll()
    {
        Forecast(13, 3);
        State().LocationIndex = 2;
        for (int k = 0; k < HourlySlots; ++k)
            Hour(0, k).Lt = DateText(DateValue(Hour(0, k).Lt).addDays(3)); // a Friday
        GetPeriod(0);
        for (int location = 0; location < 3; ++location)
            QCOMPARE(Names(location), (QStringList{"Tue", "Tue Night", "Wed", "Wed Night", "Thu"}));
        QCOMPARE(Cell(3, 0).Name, QString());
    }

    // Codes 1 and 2 six times each have the mean 1.5, codes 2 and 3 the mean 2.5; both show 2.
    void dryPeriodShowsTheHalfToEvenMean_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("day");
        QTest::addColumn<QString>("sky");
        QTest::addColumn<QString>("icon");
        QTest::newRow("1 and 2") << "sunny" << "mostly sunny" << true << "mostly sunny" << Icon("smostsun.gif");
        QTest::newRow("2 and 3") << "mostly sunny" << "partly cloudy" << true << "mostly sunny" << Icon("smostsun.gif");
        QTest::newRow("3 and 4") << "partly cloudy" << "partly sunny" << true << "partly sunny" << Icon("spartsun.gif");
        QTest::newRow("night 21 and 22") << "clear" << "mostly clear" << false << "mostly clear" << Icon("snmstclr.gif");
        QTest::newRow("all one") << "fog" << "fog" << true << "fog" << Icon("sfoggy.gif");
        // A sky of the other half of the table is not counted.
        QTest::newRow("night text by day") << "clear" << "sunny" << true << "sunny" << Icon("ssunny.gif");
    }
    void dryPeriodShowsTheHalfToEvenMean()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, day);
        QFETCH(QString, sky);
        QFETCH(QString, icon);
        const PlannerPeriod &cell = Summary(day, [&](HourlyForecastSlot &h, int k) { h.Desc = k < 6 ? first : second; });
        QCOMPARE(cell.Sky, sky);
        QCOMPARE(cell.Icon, icon);
        QCOMPARE(cell.Rain, QString());
        QCOMPARE(cell.Snow, QString());
    }

    // Rain or snow shows the worst sky, at least light rain; numbers in their shortest form.
    void wetPeriodShowsTheWorstSky_data()
    {
        QTest::addColumn<bool>("day");
        QTest::addColumn<QString>("desc");
        QTest::addColumn<QStringList>("rain");
        QTest::addColumn<QStringList>("snow");
        QTest::addColumn<QString>("sky");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("rainText");
        QTest::addColumn<QString>("snowText");
        QTest::newRow("clear night, a hundredth") << false << "clear" << QStringList{"0.01"} << QStringList{}
                                                  << "light rain" << Icon("snlitrain.gif") << "0.01 in" << "";
        QTest::newRow("partly cloudy day") << true << "partly cloudy" << QStringList{"0.1", "0.2"} << QStringList{}
                                           << "light rain" << Icon("sliterain.gif") << "0.3 in" << "";
        QTest::newRow("heavy snow") << true << "heavy snow" << QStringList{} << QStringList{"1.5", "2"} << "heavy snow"
                                    << Icon("shevysnow.gif") << "" << "3.5 in";
        QTest::newRow("unknown texts, rain") << true << "drizzle" << QStringList{"0.05"} << QStringList{}
                                             << "light rain" << Icon("sliterain.gif") << "0.05 in" << "";
        // Texts are read by their leading number: "T" (a trace) and "" count as 0.
        QTest::newRow("trace and blank") << true << "sunny" << QStringList{"T", "", "0.02 in"} << QStringList{"-"}
                                         << "light rain" << Icon("sliterain.gif") << "0.02 in" << "";
    }
    void wetPeriodShowsTheWorstSky()
    {
        QFETCH(bool, day);
        QFETCH(QString, desc);
        QFETCH(QStringList, rain);
        QFETCH(QStringList, snow);
        QFETCH(QString, sky);
        QFETCH(QString, icon);
        QFETCH(QString, rainText);
        QFETCH(QString, snowText);
        const PlannerPeriod &cell = Summary(day, [&](HourlyForecastSlot &h, int k) {
            h.Desc = desc;
            h.Rn = k < rain.size() ? rain[k] : QStringLiteral("0");
            h.Sn = k < snow.size() ? snow[k] : QStringLiteral("0");
        });
        QCOMPARE(cell.Sky, sky);
        QCOMPARE(cell.Icon, icon);
        QCOMPARE(cell.Rain, rainText);
        QCOMPARE(cell.Snow, snowText);
    }

    // No hour names a known sky and nothing falls: "na", not a division by zero.
    void noKnownSkyShowsNotAvailable()
    {
        const PlannerPeriod &cell = Summary(true, [](HourlyForecastSlot &h, int) { h.Desc = QStringLiteral("Sunny"); });
        QCOMPARE(cell.Sky, QStringLiteral("na"));
        QCOMPARE(cell.Icon, Icon("ssunny.gif"));
        QCOMPARE(cell.Temp, QStringLiteral("70 F"));
    }

    void temperatures_data()
    {
        QTest::addColumn<bool>("day");
        QTest::addColumn<int>("top");
        QTest::addColumn<QString>("temp");
        QTest::addColumn<QString>("feelsLike");
        // Hours 58 .. 58 + top - 58, apparent temperatures 5 below and 5 above.
        QTest::newRow("day at 64: lowest feels-like") << true << 64 << "64 F" << "53 F";
        QTest::newRow("day at 65: highest feels-like") << true << 65 << "65 F" << "70 F";
        QTest::newRow("night at 58: lowest") << false << 70 << "58 F" << "53 F";
    }
    void temperatures()
    {
        QFETCH(bool, day);
        QFETCH(int, top);
        QFETCH(QString, temp);
        QFETCH(QString, feelsLike);
        const PlannerPeriod &cell = Summary(day, [&](HourlyForecastSlot &h, int k) {
            const int t = k == 5 ? top : 58 + k % 3;
            h.Tf = QString::number(t);
            h.At = QString::number(k == 5 ? t + 5 : 53 + k % 3);
        });
        QCOMPARE(cell.Temp, temp);
        QCOMPARE(cell.FeelsLike, feelsLike);
    }

    void numbersInTheirShortestForm()
    {
        const PlannerPeriod &cell = Summary(true, [](HourlyForecastSlot &h, int k) {
            h.Tf = k == 3 ? QStringLiteral("72.0") : QStringLiteral("61.5");
            h.At = QStringLiteral("-3.50");
            h.Ws = k == 4 ? QStringLiteral("12.0 mph") : QStringLiteral("3");
            h.Wd = QStringLiteral("NNE");
        });
        QCOMPARE(cell.Temp, QStringLiteral("72 F"));
        QCOMPARE(cell.FeelsLike, QStringLiteral("-3.5 F"));
        QCOMPARE(cell.Wind, QStringLiteral("NNE 12 mph"));
    }

    // The windiest hour gives the wind; on equal speeds the earlier one; "  N" keeps its blanks.
    void windOfTheWindiestHour()
    {
        const PlannerPeriod &cell = Summary(false, [](HourlyForecastSlot &h, int k) {
            h.Ws = k == 3 || k == 8 ? QStringLiteral("15") : QStringLiteral("5");
            h.Wd = k == 3 ? QStringLiteral("  N") : QStringLiteral("WSW");
        });
        QCOMPARE(cell.Wind, QStringLiteral("  N 15 mph"));
    }

    // OnlyNewest other than 0: the newest location's summaries alone; every label anyway.
    void onlyTheNewestLocation()
    {
        Forecast(13, 3);
        for (int location = 0; location < 3; ++location)
            for (int p = 0; p < PlannerPeriodCount; ++p)
                State().PlannerPeriods[static_cast<size_t>(location)][static_cast<size_t>(p)] =
                    PlannerPeriod{"old", "old", "old", "old", "old", "old", "old", "old", "old"};
        GetPeriod(1);
        QCOMPARE(Cell(2, 0).Sky, QStringLiteral("cloudy"));
        QCOMPARE(Cell(2, 4).Temp, QStringLiteral("70 F"));
        QCOMPARE(Cell(1, 0).Sky, QStringLiteral("old"));
        QCOMPARE(Cell(0, 4).Wind, QStringLiteral("old"));
        QCOMPARE(Names(0), (QStringList{"Tue", "Tue Night", "Wed", "Wed Night", "Thu"}));
        QCOMPARE(Cell(1, 3).Date, QStringLiteral("07/17"));

        GetPeriod(0);
        QCOMPARE(Cell(0, 1).Sky, QStringLiteral("cloudy"));
        QCOMPARE(Cell(0, 1).Icon, Icon("sncloudy.gif"));
        QCOMPARE(Cell(1, 2).Wind, QStringLiteral(" SW 5 mph"));
    }

    // A period whose hours are not all there (a short reply, an hour that is no date) gets no
    // name and no summary, and keeps no old one; the periods whose hours are all there are
    // named and summarised as always.
    void incompletePeriods_data()
    {
        QTest::addColumn<int>("gmtHour");
        QTest::addColumn<int>("filled");        // slots the reply filled; the later ones empty
        QTest::addColumn<int>("unreadable");    // a slot whose local time is no date, or -1
        QTest::addColumn<QStringList>("names");
        QTest::newRow("30 of 67 slots") << 13 << 30 << -1 << QStringList{"Tue", "Tue Night", "", "", ""};
        QTest::newRow("30 of 67 slots, from slot 6") << 19 << 30 << -1 << QStringList{"Tue Night", "Wed", "", "", ""};
        QTest::newRow("60 of 67 slots") << 13 << 60 << -1 << QStringList{"Tue", "Tue Night", "Wed", "Wed Night", "Thu"};
        QTest::newRow("one hour that is no date") << 1 << HourlySlots << 35
                                                  << QStringList{"Mon Night", "Tue", "", "Wed", "Wed Night"};
    }
    void incompletePeriods()
    {
        QFETCH(int, gmtHour);
        QFETCH(int, filled);
        QFETCH(int, unreadable);
        QFETCH(QStringList, names);
        Forecast(gmtHour, 2);
        for (int location = 0; location < 2; ++location) {
            for (int p = 0; p < PlannerPeriodCount; ++p)
                State().PlannerPeriods[static_cast<size_t>(location)][static_cast<size_t>(p)] =
                    PlannerPeriod{"old", "old", "old", "old", "old", "old", "old", "old", "old"};
            for (int k = filled; k < HourlySlots; ++k)
                Hour(location, k) = HourlyForecastSlot{};
            if (unreadable >= 0)
                Hour(location, unreadable).Lt = QStringLiteral("soon");
        }
        GetPeriod(0);
        QCOMPARE(State().PeriodStartHour[4], gmtHour == 19 ? 54 : 48);
        for (int location = 0; location < 2; ++location) {
            QCOMPARE(Names(location), names);
            for (int p = 0; p < PlannerPeriodCount; ++p) {
                const PlannerPeriod &cell = Cell(location, p);
                const bool complete = !names[p].isEmpty();
                QCOMPARE(cell.Date.isEmpty(), !complete);
                QCOMPARE(cell.Sky, complete ? QStringLiteral("cloudy") : QString());
                QCOMPARE(cell.Temp, complete ? QStringLiteral("70 F") : QString());
                QCOMPARE(cell.Wind, complete ? QStringLiteral(" SW 5 mph") : QString());
                QCOMPARE(cell.Icon.isEmpty(), !complete);
            }
        }
    }

    // Before the first forecast or the first location nothing is there to fold.
    void nothingToFold()
    {
        Forecast(13);
        State().LocationIndexMax.clear();
        GetPeriod(0);
        QCOMPARE(Cell(0, 0).Name, QString());
        Forecast(13);
        for (auto &h : State().HourlyForecasts[0])
            h = HourlyForecastSlot{};
        GetPeriod(0);
        QCOMPARE(Cell(0, 0).Name, QString());
    }
};

QTEST_GUILESS_MAIN(TestForecastPeriods)
#include "tst_forecastperiods.moc"
