// The forecast page: every query of the program answers with the tags and counts it reads,
// in the order it reads them, for one and for five places.

#include "tests/server/ServerClient.h"

#include "server/Places.h"
#include "server/WeatherModel.h"
#include "server/WireFormat.h"

#include <QTest>

using namespace standin;

namespace {
// Requests the forecast page from a server inside the test process and checks the XML that comes
// back: how many tags, in which order, and with which times. The server's clock is set to a chosen
// instant, so expected stamps can be written as constants. initTestCase starts one server at the
// January instant for the tests that are content with that time; a test that needs another time
// starts its own server, which leaves the shared clock alone.
const Seconds January = *ParseIsoUtc(QStringLiteral("2025-01-15T12:30:00Z"));
const Seconds July = *ParseIsoUtc(QStringLiteral("2025-07-15T20:10:00Z"));
// Already percent-encoded, because the client sends the query as written: %2F is a slash, %3A a
// colon and + a space. The range from 2000 to 2100 is wide enough to hold every hour of a run, so
// it does not shorten the reply.
const QString HourlyRange = QStringLiteral("&st=1%2F1%2F2000+0%3A00%3A00+AM&et=12%2F31%2F2100+12%3A00%3A00+AM&t=xml");

// Repeats the pc parameter once per zip, joined by & but without a leading one: 10001 and 85004
// give pc=10001&pc=85004. Callers put it right after the question mark.
QString LocationList(const QStringList &zips)
{
    QString out;
    for (int i = 0; i < zips.size(); ++i)
        out += (i == 0 ? QStringLiteral("pc=") : QStringLiteral("&pc=")) + zips[i];
    return out;
}

// Stops the whole test program on an unreadable date. QVERIFY cannot be used here, since on
// failure it returns without a value and this function must return one.
Seconds Wire(const QString &text)
{
    const auto t = ParseWireDate(text);
    if (!t)
        qFatal("not a wire date: %s", qPrintable(text));
    return *t;
}
} // namespace

class TestForecastReplies : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once before the other tests and skips them if it fails, so they can use
    // m_server without checking it.
    void initTestCase()
    {
        m_server = std::make_unique<InProcessServer>(January);
        QVERIFY(m_server->started());
    }

    void replies_data()
    {
        QTest::addColumn<QStringList>("zips");
        QTest::newRow("one place") << QStringList{"10001"};
        QTest::newRow("five places") << QStringList{"10001", "85004", "99501", "94102", "73102"};
    }

    void replies()
    {
        QFETCH(QStringList, zips);
        const int n = int(zips.size());
        const QString list = LocationList(zips);

        const QByteArray meta = m_server->body("/skyvane/data/forecast.asp?" + list + "&t=xml&d=meta");
        QCOMPARE(TagTexts(meta, "Model_TS_UTC").size(), 1);
        QCOMPARE(TagTexts(meta, "Model_TS_UTC_Trip").size(), 1);
        QCOMPARE(TagTexts(meta, "Obs_TS_UTC").size(), n);

        const QByteArray current = m_server->body("/skyvane/data/forecast.asp?" + list + "&t=xml&d=current");
        QCOMPARE(TagTexts(current, "City").size(), 2 * n);
        QCOMPARE(TagTexts(current, "State").size(), 2 * n);
        for (const char *tag : {"Lt", "Desc", "Ic", "Tf", "At", "Df", "Rh", "Wd", "Ws", "Vi", "Avg_H", "Avg_L", "Slp"})
            QCOMPARE(TagTexts(current, tag).size(), n);

        const QByteArray hourly = m_server->body("/skyvane/data/forecast.asp?" + list + HourlyRange);
        for (const char *tag : {"Ut", "Lt", "Desc", "Ic", "Tf", "Df", "Rh", "At", "Wd", "Ws", "Rn", "Sn"})
            QCOMPARE(TagTexts(hourly, tag).size(), 67 * n);
        // ChildTags counts from zero, so this is the last period of the last place: index 66 for
        // one place, 334 for five.
        QCOMPARE(ChildTags(hourly, "period", 67 * n - 1),
                 (QStringList{"Ut", "Lt", "Desc", "Ic", "Tf", "Df", "Rh", "At", "Wd", "Ws", "Rn", "Sn"}));

        const QByteArray extended = m_server->body("/skyvane/data/forecast.asp?" + list + "&t=xml&fcsttype=extended");
        for (const char *tag : {"Ut", "Desc", "Ic", "Th", "Tl", "Rn", "Sn", "Wd", "Ws"})
            QCOMPARE(TagTexts(extended, tag).size(), 25 * n);
        QCOMPARE(ChildTags(extended, "period", 0), (QStringList{"Ut", "Desc", "Ic", "Th", "Tl", "Rn", "Sn", "Wd", "Ws"}));

        // The City and State taken by the program are the second of each pair: the place.
        const QStringList cities = TagTexts(current, "City");
        for (int k = 0; k < n; ++k)
            QCOMPARE(cities[2 * k + 1], PlaceByZip(zips[k])->city);
    }

    // Of the three zips only 00000 is unknown. The reply must skip it without an error and keep
    // 85004 ahead of 10001, which a sorted reply would reverse.
    void placesKeepRequestOrderAndUnknownZipsAreLeftOut()
    {
        const QByteArray meta = m_server->body("/skyvane/data/forecast.asp?pc=85004&pc=00000&pc=10001&t=xml&d=meta");
        QCOMPARE(TagTexts(meta, "pc"), (QStringList{"85004", "10001"}));
    }

    void historicalListsTheLastHoursNewestFirst()
    {
        const QByteArray page = m_server->body("/skyvane/data/forecast.asp?pc=60601&t=xml&d=currenthistorical");
        for (const char *tag : {"Lt", "Ic", "Desc", "Tf", "Df", "Rh", "Wd", "Ws", "Vi"})
            QCOMPARE(TagTexts(page, tag).size(), 48);
        const QStringList times = TagTexts(page, "Lt");
        // A positive difference of one hour shows that the first entry is the newer one; only this
        // first pair is compared.
        QCOMPARE(Wire(times[0]) - Wire(times[1]), Hour);
        const QByteArray current = m_server->body("/skyvane/data/forecast.asp?pc=60601&t=xml&d=current");
        QCOMPARE(times[0], TagTexts(current, "Lt").value(0));
    }

    void stampsFollowTheClock()
    {
        const QByteArray meta = m_server->body("/skyvane/data/forecast.asp?pc=10001&t=xml&d=meta");
        // Runs every 6 hours; the route run every 12; New York observes at :51.
        QCOMPARE(TagTexts(meta, "Model_TS_UTC"), QStringList{"1/15/2025 12:00:00 PM"});
        QCOMPARE(TagTexts(meta, "Model_TS_UTC_Trip"), QStringList{"1/15/2025 12:00:00 PM"});
        QCOMPARE(TagTexts(meta, "Obs_TS_UTC"), QStringList{"1/15/2025 11:51:00 AM"});

        // Six hours later it is 18:30 UTC, which brings the 18:00 run and the 17:51 observation.
        InProcessServer later(January + 6 * Hour);
        QVERIFY(later.started());
        const QByteArray next = later.body("/skyvane/data/forecast.asp?pc=10001&t=xml&d=meta");
        QCOMPARE(TagTexts(next, "Model_TS_UTC"), QStringList{"1/15/2025 6:00:00 PM"});
        QCOMPARE(TagTexts(next, "Obs_TS_UTC"), QStringList{"1/15/2025 5:51:00 PM"});
    }

    void hourlyTimes_data()
    {
        QTest::addColumn<qint64>("now");
        QTest::addColumn<QString>("zip");
        QTest::addColumn<int>("firstHour");
        QTest::addColumn<int>("offsetHours");
        // The first hour is the one after the latest six-hourly run: 12:30 UTC falls in the 12:00
        // run and gives 13, while 20:10 UTC falls in the 18:00 run and gives 19.
        QTest::newRow("New York in January") << January << "10001" << 13 << -5;
        QTest::newRow("New York in July") << July << "10001" << 19 << -4;
        QTest::newRow("Phoenix in July keeps standard time") << July << "85004" << 19 << -7;
        QTest::newRow("Honolulu") << July << "96813" << 19 << -10;
        QTest::newRow("Anchorage in July") << July << "99501" << 19 << -8;
    }

    void hourlyTimes()
    {
        QFETCH(qint64, now);
        QFETCH(QString, zip);
        QFETCH(int, firstHour);
        QFETCH(int, offsetHours);
        InProcessServer server(now);
        QVERIFY(server.started());
        const QByteArray hourly = server.body("/skyvane/data/forecast.asp?pc=" + zip + HourlyRange);
        const QStringList ut = TagTexts(hourly, "Ut");
        const QStringList lt = TagTexts(hourly, "Lt");
        QCOMPARE(ut.size(), 67);
        QCOMPARE(int((Wire(ut[0]) % Day) / Hour), firstHour);
        for (int k = 1; k < 67; ++k)
            QCOMPARE(Wire(ut[k]) - Wire(ut[k - 1]), Hour);
        // Both texts are read as if they were in the same zone, so their difference is the offset:
        // 8:00 against 13:00 gives -5 hours for New York in January.
        QCOMPARE(Wire(lt[0]) - Wire(ut[0]), offsetHours * Hour);
    }

    void extendedPeriodsContinueAfterThePlannerPeriods_data()
    {
        QTest::addColumn<QString>("clock");
        QTest::addColumn<QString>("firstEnd");
        // First hour 13 UTC: planner slots 0..59 end at 00 UTC on the 18th, plus twelve hours.
        QTest::newRow("12z run") << "2025-01-15T12:30:00Z" << "1/18/2025 12:00:00 PM";
        // First hour 07 UTC: slots 6..65 end at 00 UTC on the 18th.
        QTest::newRow("06z run") << "2025-01-15T06:30:00Z" << "1/18/2025 12:00:00 PM";
        // Counting the same way, the 00z run starts at 01 UTC and its slot 59 falls on 12 UTC on
        // the 17th; the 18z run starts at 19 UTC and slot 65 falls on 12 UTC on the 18th. Twelve
        // hours more gives midnight in both rows.
        QTest::newRow("00z run") << "2025-01-15T00:30:00Z" << "1/18/2025 12:00:00 AM";
        QTest::newRow("18z run") << "2025-01-15T18:30:00Z" << "1/19/2025 12:00:00 AM";
    }

    void extendedPeriodsContinueAfterThePlannerPeriods()
    {
        QFETCH(QString, clock);
        QFETCH(QString, firstEnd);
        InProcessServer server(*ParseIsoUtc(clock));
        QVERIFY(server.started());
        const QStringList ut = TagTexts(server.body("/skyvane/data/forecast.asp?pc=33130&t=xml&fcsttype=extended"), "Ut");
        QCOMPARE(ut.value(0), firstEnd);
        for (int j = 1; j < ut.size(); ++j)
            QCOMPARE(Wire(ut[j]) - Wire(ut[j - 1]), 12 * Hour);
    }

    // Two places come back in one flat list, 67 hours each, so index 0 is the first hour of New
    // York and index 67 the first hour of Honolulu.
    void valuesAreReadable()
    {
        const QByteArray hourly = m_server->body("/skyvane/data/forecast.asp?pc=10001&pc=96813" + HourlyRange);
        const QStringList desc = TagTexts(hourly, "Desc");
        const QStringList icons = TagTexts(hourly, "Ic");
        const QStringList wind = TagTexts(hourly, "Wd");
        const QStringList temps = TagTexts(hourly, "Tf");
        for (int i = 0; i < desc.size(); ++i) {
            bool found = false;
            // Text and icon must come from the same row of the sky table; a known text with
            // another row's icon is not accepted. The search ends at the first match.
            for (int code = 1; code <= 40 && !found; ++code)
                found = desc[i] == QLatin1String(SkyTableRow(code).Text) && icons[i] == QLatin1String(SkyTableRow(code).IconFile);
            QVERIFY2(found, qPrintable(desc[i] + " / " + icons[i]));
            bool ok = false;
            const int degrees = wind[i].toInt(&ok);
            QVERIFY(ok && degrees >= 1 && degrees <= 360);
            temps[i].toInt(&ok);
            QVERIFY(ok);
        }
        // Honolulu is warmer than New York in January.
        QVERIFY(temps[67].toInt() > temps[0].toInt());
    }

    void sameHourSameWeather()
    {
        const QString query = "/skyvane/data/forecast.asp?pc=80202&pc=02108&t=xml&d=current";
        QCOMPARE(m_server->body(query), m_server->body(query));
    }

    void mapPoint()
    {
        // Clicked near Oklahoma City at 1 PM on the location's clock (CST: 19 UTC).
        const QByteArray reply = m_server->body(
            "/skyvane/data/forecast.asp?lat=35.47&long=-97.52&st=1%2F15%2F2025+1%3A00%3A00+PM&et=1%2F15%2F2025+1%3A00%3A00+PM&t=xml");
        // Start and end name the same hour, so exactly one period comes back.
        for (const char *tag : {"city_state", "Ut", "Lt", "Desc", "Ic", "Tf", "Df", "Rh", "At", "Wd", "Ws", "Rn", "Sn"})
            QCOMPARE(TagTexts(reply, tag).size(), 1);
        QCOMPARE(TagTexts(reply, "city_state"), QStringList{"Oklahoma City, OK"});
        QCOMPARE(TagTexts(reply, "Ut"), QStringList{"1/15/2025 7:00:00 PM"});
        QCOMPARE(TagTexts(reply, "Lt"), QStringList{"1/15/2025 1:00:00 PM"});

        // No place is near this point, so the name falls back to the coordinates: two decimals,
        // and the negative longitude shown as a positive number with W.
        const QByteArray open = m_server->body("/skyvane/data/forecast.asp?lat=30.00&long=-140.00&t=xml");
        QCOMPARE(TagTexts(open, "city_state"), QStringList{"30.00 N, 140.00 W"});
    }

    void badQueries_data()
    {
        QTest::addColumn<QString>("query");
        // The zip in this row is valid, so the refusal comes from d alone.
        QTest::newRow("unknown d") << "pc=10001&t=xml&d=yesterday";
        QTest::newRow("latitude not a number") << "lat=north&long=-97&t=xml";
        QTest::newRow("longitude missing") << "lat=35&t=xml";
    }

    void badQueries()
    {
        QFETCH(QString, query);
        QCOMPARE(m_server->get("/skyvane/data/forecast.asp?" + query).status, 400);
    }

private:
    // Started in initTestCase rather than in a constructor, so a failed start is reported as a
    // test failure.
    std::unique_ptr<InProcessServer> m_server;
};

QTEST_MAIN(TestForecastReplies)
#include "tst_forecastreplies.moc"
