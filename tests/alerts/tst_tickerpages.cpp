// The ticker's data pages and scroll pages, built from tables the test fills itself.

#include "alerts/ScrollPages.h"
#include "alerts/TickerPages.h"
#include "core/RuntimeError.h"
#include "core/WeatherState.h"
#include "platform/widgets/ScrollAppletPage.h"
#include "tests/player/RecordingServices.h"

#include <QRegularExpression>
#include <QTest>

namespace {

// Builds the ticker's pages from tables in State() and checks them as plain strings, with no
// window involved. A test fills the tables, calls a page function and takes the result apart with
// Texts(), which drops the tags, or Count(), which counts a fragment. The pages take their
// location from ClockValues.TickerLocation and the first hour from Player.TickerHourIndex, so both
// must be set before the call. Scroll pages are read back with ReadScrollApplet() and
// ReadBackgroundSound(), which checks writer and reader as a pair.
int Count(const QString &page, const QString &text)
{
    return static_cast<int>(page.count(text));
}

// The visible texts of a page, in order.
QStringList Texts(const QString &page)
{
    // The head goes first, or the page title would count as visible text. The dot does not match a
    // line break, so this relies on the head being on one line. Entities stay encoded and blanks
    // are kept, which is why expected units read as a blank followed by F.
    QString text = page;
    text.remove(QRegularExpression(QStringLiteral("<head>.*</head>")));
    QStringList out;
    for (const QString &piece : text.split(QRegularExpression(QStringLiteral("<[^>]*>")), Qt::SkipEmptyParts))
        out << piece;
    return out;
}

// Each temperature equals its slot number, so 57 F in a page tells which slot it came from. The
// times start at 9 PM on 31 December and reach the new year at slot 3.
void FillHours(int location)
{
    for (int k = 0; k < HourlySlots; ++k) {
        HourlyForecastSlot &hour = State().HourlyForecasts[static_cast<size_t>(location)][static_cast<size_t>(k)];
        const QDateTime at = QDateTime(QDate(2025, 12, 31), QTime(21, 0)).addSecs(3600LL * k);
        hour.Lt = at.toString(QStringLiteral("M/d/yyyy h:mm:ss AP"));
        hour.Tf = QString::number(k);
        // The picture has to lie under AppPath, or the page would write a bare file: source and
        // the icon count would fail. AppPath must therefore be set before this is called.
        hour.Icon = State().AppPath + QStringLiteral("/icons/scloudy.gif");
    }
}

} // namespace

class TestTickerPages : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        State().reset();
        // Set after the reset, which would clear it. The expected links and picture sources spell
        // this path out, so they change together.
        State().AppPath = QStringLiteral("/home/user/.local/share/skyvane");
    }

    void emptyTablesStillShowEveryLabel()
    {
        const QString current = CurrentWeatherTickerHTML();
        // With no values the fixed parts remain: the comma between city and state, and the units
        // with their leading blank.
        QCOMPARE(Texts(current),
                 (QStringList{"Current Conditions", "Reported At:", "Temp", "Dewp", "Rhum", "Fslk", "Wdir", "Wspd", ", ",
                              " F", " F", " %", " F", " mph"}));
        QCOMPARE(Count(current, "src=\"file:\""), 1);
        QVERIFY(current.contains("<title>CurrentWeatherTicker</title>"));
        QVERIFY(current.contains("charset=windows-1252"));
        QVERIFY(current.contains("href=\"file:///home/user/.local/share/skyvane/styles/skyvane.css\""));

        const QString almanac = AlmanacTickerHTML();
        QCOMPARE(Texts(almanac), (QStringList{"Today&#39;s Almanac", "Normal High", "Normal Low", " Sunrise ", " Moonrise ", ", ",
                                              " F", " F", " Sunset ", " Moonset "}));
        // Only the heading and the date separator are compared; the rest depends on the forecast
        // periods.
        QCOMPARE(Texts(ThreeDayForecastTickerHTML()).mid(0, 2), (QStringList{"3-Day Forecast", ", "}));
    }

    // The page shows up to six hours from the index and ends after slot 60: index 57 leaves 57 to
    // 60, four rows, and 61 leaves none. Larger indexes must give a page without hours, not an
    // error.
    void hourlyPageStopsAtSlot60_data()
    {
        QTest::addColumn<int>("tickerHourIndex");
        QTest::addColumn<QStringList>("temperatures");
        QTest::newRow("no hour matched") << 0 << QStringList{"0 F", "1 F", "2 F", "3 F", "4 F", "5 F"};
        QTest::newRow("four hours left") << 57 << QStringList{"57 F", "58 F", "59 F", "60 F"};
        QTest::newRow("none left") << 61 << QStringList{};
        QTest::newRow("forecast 62 hours old") << 62 << QStringList{};
        QTest::newRow("last slot of the table") << 66 << QStringList{};
    }
    void hourlyPageStopsAtSlot60()
    {
        QFETCH(int, tickerHourIndex);
        QFETCH(QStringList, temperatures);
        FillHours(0);
        State().Player.TickerHourIndex = tickerHourIndex;
        const QString page = HourlyForecastTickerHTML();
        QStringList shown;
        for (const QString &text : Texts(page))
            if (text.endsWith(" F"))
                shown << text;
        QCOMPARE(shown, temperatures);
        // One picture per hour shown, so an hour past the end cannot leave its icon behind without
        // a temperature.
        QCOMPARE(Count(page, "scloudy.gif"), static_cast<int>(temperatures.size()));
    }

    // The zone is the standard offset from UTC in hours, and dst tells whether the place changes
    // its clocks. With -6 and 1 a January time is CST and a July time CDT; with -7 and 0 July
    // stays MST. The date in the text decides, not today's date.
    void reportTimeNamesTheZoneOfThatMoment_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("dst");
        QTest::addColumn<QString>("lt");
        QTest::addColumn<QString>("text");
        QTest::newRow("Chicago in winter") << "-6" << "1" << "1/14/2025 3:45:00 PM" << "3:45 PM CST";
        QTest::newRow("Chicago in summer") << "-6" << "1" << "7/14/2025 3:45:00 PM" << "3:45 PM CDT";
        QTest::newRow("Phoenix in summer") << "-7" << "0" << "7/14/2025 9:05:00 AM" << "9:05 AM MST";
        QTest::newRow("New York, new year") << "-5" << "1" << "1/1/2026 12:10:00 AM" << "12:10 AM EST";
        QTest::newRow("unreadable") << "-5" << "1" << "" << "";
    }
    void reportTimeNamesTheZoneOfThatMoment()
    {
        QFETCH(QString, zone);
        QFETCH(QString, dst);
        QFETCH(QString, lt);
        QFETCH(QString, text);
        State().LocationProfiles[1][Profile::TimeZone] = zone;
        State().LocationProfiles[1][Profile::Dst] = dst;
        QCOMPARE(ReportTimeText(lt, 1), text);
        State().ClockValues.TickerLocation = 1;
        State().CurrentObservations[1].Lt = lt;
        // Texts() skips empty pieces, so the row without a readable time has nothing to look for
        // in the page.
        if (!text.isEmpty())
            QVERIFY(Texts(CurrentWeatherTickerHTML()).contains(text));
    }

    // Forecast temperatures already carry their unit, unlike the hourly ones, where the page adds
    // it. All periods are filled, yet the page must show just five, 70 to 74, with one picture
    // each.
    void threeDayTemperatureCarriesItsUnitOnce()
    {
        for (int p = 0; p < PlannerPeriodCount; ++p) {
            State().PlannerPeriods[0][static_cast<size_t>(p)].Name = QStringLiteral("P%1").arg(p);
            State().PlannerPeriods[0][static_cast<size_t>(p)].Temp = QStringLiteral("%1 F").arg(70 + p);
        }
        const QString page = ThreeDayForecastTickerHTML();
        QStringList temperatures;
        for (const QString &text : Texts(page))
            if (text.endsWith(" F"))
                temperatures << text;
        QCOMPARE(temperatures, (QStringList{"70 F", "71 F", "72 F", "73 F", "74 F"}));
        QVERIFY(!page.contains("F F"));
        QCOMPARE(Count(page, "<img "), 5);
    }

    // Text is escaped, but the icon is turned down as a whole: its quote would end the src
    // attribute and start another one. That is why the word onerror must be gone entirely and not
    // merely encoded.
    void valuesAreEscaped()
    {
        CurrentObservation &now = State().CurrentObservations[0];
        now.City = QStringLiteral("Coeur d'Alene <b>");
        now.State = QStringLiteral("ID & Co");
        now.Desc = QStringLiteral("<script>alert(1)</script>");
        now.Icon = QStringLiteral("/home/user/.local/share/skyvane/icons/x\" onerror=\"y.gif");
        const QString page = CurrentWeatherTickerHTML();
        QVERIFY(page.contains("Coeur d&#39;Alene &lt;b&gt;, ID &amp; Co"));
        QVERIFY(page.contains("&lt;script&gt;"));
        QVERIFY(!page.contains("<script>"));
        QVERIFY(!page.contains("onerror"));
        QVERIFY(page.contains("src=\"file:\"")); // not a plain icon name
    }

    // The row that climbs out begins with the right folder and leaves it through the two dots, so
    // comparing the start of the path is not enough.
    void picturesOnlyFromTheIconsFolder_data()
    {
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("source");
        QTest::newRow("icon") << "/home/user/.local/share/skyvane/icons/ssunny.gif"
                              << "file:///home/user/.local/share/skyvane/icons/ssunny.gif";
        QTest::newRow("elsewhere") << "/etc/passwd" << "file:";
        QTest::newRow("climbing out") << "/home/user/.local/share/skyvane/icons/../skyv.dat" << "file:";
        QTest::newRow("empty") << "" << "file:";
    }
    void picturesOnlyFromTheIconsFolder()
    {
        QFETCH(QString, icon);
        QFETCH(QString, source);
        State().CurrentObservations[0].Icon = icon;
        // The closing quote is part of the search, because a full source begins with file: too and
        // would otherwise match the rows that expect it bare.
        QVERIFY(CurrentWeatherTickerHTML().contains("src=\"" + source + "\""));
    }

    void tickerLocationOutsideTheSlotsIsAnError()
    {
        State().ClockValues.TickerLocation = 5;
        QVERIFY_THROWS_EXCEPTION(RuntimeError, CurrentWeatherTickerHTML());
        QVERIFY_THROWS_EXCEPTION(RuntimeError, AlmanacTickerHTML());
        // Back to a valid location, so the negative hour is the only cause left for the last
        // exception. An hour index that is too large gives an empty page instead.
        State().ClockValues.TickerLocation = 0;
        State().Player.TickerHourIndex = -1;
        QVERIFY_THROWS_EXCEPTION(RuntimeError, HourlyForecastTickerHTML());
    }

    void scrollPagesCarryTheirApplet()
    {
        RecordingServices services;
        services.workArea = {0, 1000, 1280};
        // The ticker page takes its width from the services' work area, so they are needed for
        // this one call.
        ProgramServices() = &services;
        // Quotes, an apostrophe, brackets and an ampersand: each must be encoded in the page and
        // come back unchanged from the reader.
        const QString text = QStringLiteral("It's a \"TORNADO\" <warning> & more");
        const QString ticker = TickerScrollHTML(text, "/x/wav/warning.wav", "FF0000", "FFFF00", "18");
        ProgramServices() = nullptr;
        const std::optional<ScrollAppletParameters> applet = ReadScrollApplet(ticker);
        QVERIFY(applet);
        // The ticker view starts 88 pixels from the left, which leaves 1192 of 1280.
        QCOMPARE(applet->Width, 1280 - 88); // the ticker view's visible part
        QCOMPARE(applet->Height, 35);
        QCOMPARE(applet->Text, text); // reaches the marquee whole
        QCOMPARE(applet->BgColor, QColor("#FF0000"));
        QCOMPARE(applet->FontColor, QColor("#FFFF00"));
        QCOMPARE(applet->FontSize, 18);
        QCOMPARE(applet->Speed, 10);
        QVERIFY(!applet->MousePause);
        QCOMPARE(ReadBackgroundSound(ticker), "/x/wav/warning.wav");
        QVERIFY(ticker.contains("<title>Skyvane Ticker Scroll</title>"));
        QVERIFY(!ticker.contains("stylesheet"));
        QVERIFY(!ticker.contains("<warning>"));

        // The services are already gone here, so this page has to do without them; its size is
        // fixed at 740 by 15.
        const QString message = MessageScrollHTML("news", "", "000000", "FFFF00", "14");
        QCOMPARE(ReadScrollApplet(message)->Width, 740);
        QCOMPARE(ReadScrollApplet(message)->Height, 15);
        QVERIFY(message.contains("<bgsound src=\"file:\">"));
        // A bare file: source must read back as no sound.
        QCOMPARE(ReadBackgroundSound(message), "");
        QVERIFY(message.contains("<title>Skyvane Message Scroll</title>"));
    }

    // Without services there is no work area to measure, and the page must throw instead of
    // assuming a width.
    void tickerScrollNeedsTheServices()
    {
        ProgramServices() = nullptr;
        QVERIFY_THROWS_EXCEPTION(RuntimeError, TickerScrollHTML("x", "", "FF0000", "FFFF00", "18"));
    }
};

// Creates a QCoreApplication only, which is enough for code that handles strings. A test that
// makes a widget would need QTEST_MAIN.
QTEST_GUILESS_MAIN(TestTickerPages)
#include "tst_tickerpages.moc"
