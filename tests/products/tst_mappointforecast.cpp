// The map-point forecast: where a click lands on the map, the point query, reading the reply,
// and the click itself against a loopback server: what it asks, what the banner then shows,
// and every case in which the banner keeps its page.

#include "core/DateText.h"
#include "core/HttpClients.h"
#include "core/IconPath.h"
#include "core/RuntimeError.h"
#include "core/WeatherState.h"
#include "platform/widgets/HtmlView.h"
#include "products/ForecastConditions.h"
#include "products/MapPointForecast.h"
#include "tests/support/CannedHttpServer.h"
#include "tests/support/UserLocale.h"

#include <QTest>

namespace {

// Follows a map click from pixel to banner: MapPointOfClick turns the pixel into metres, a
// projection turns metres into degrees, MapPointQuery builds the address, and ReadPointForecast
// reads the reply that ForecastConditionsHTML displays. The steps are tested singly and then
// together through MapPointForecast, with CannedHttpServer answering and FakeProjection standing
// in for the real projection. One server serves the whole class, so init must reset its reply, its
// request list and its handler along with State() and the recorded map point. Tests in which
// nothing may happen check both sides: no request was made and the banner still holds its earlier
// page.
const QString App = QStringLiteral("/opt/skyvane-test");
const QString Before = QStringLiteral("<html><body>current conditions</body></html>");

// The times are those of hourly slot 7, which init selects. The wind direction is in degrees: 200
// / 22.5 is 8.9, nearest to the ninth of 16 compass points counted from north, SSW. Each tag
// occurs once, which WithElement relies on.
const QByteArray Reply =
    "<?xml version=\"1.0\"?><forecast><point><city_state>Joliet, IL</city_state>"
    "<Ut>7/15/2025 8:00:00 PM</Ut><Lt>7/15/2025 3:00:00 PM</Lt><Desc>partly cloudy</Desc>"
    "<Ic>sprtcloud.gif</Ic><Tf>84</Tf><Df>66</Df><Rh>55</Rh><At>88</At><Wd>200</Wd><Ws>9</Ws>"
    "<Rn>0.00</Rn><Sn>0.00</Sn></point></forecast>";

// A projection that records the map point it was given and answers with degrees derived from
// it, so the test can tell which point the query names.
double ProjectedX = 0;
// These two are globals because the projection is passed as a plain function pointer, which cannot
// carry state of its own.
double ProjectedY = 0;
void FakeProjection(double &Longitude, double &Latitude, double X, double Y)
{
    ProjectedX = X;
    ProjectedY = Y;
    // The degrees are the same for any point, so the query shows that the answer was used, and
    // ProjectedX and ProjectedY show which point was passed in. Longitude comes first here, while
    // MapPointQuery takes the latitude first.
    Longitude = -87.634;
    Latitude = 41.875;
}

// Returns a copy of Reply with one element, tags included, exchanged for the replacement; an empty
// replacement removes it. For "Wd" the 12 bytes of <Wd>200</Wd> are replaced. The tag must occur
// in Reply, as the search results are used unchecked.
QByteArray WithElement(const char *tag, const QByteArray &replacement)
{
    QByteArray reply = Reply;
    const QByteArray open = QByteArray("<") + tag + ">";
    const QByteArray close = QByteArray("</") + tag + ">";
    const qsizetype from = reply.indexOf(open);
    const qsizetype to = reply.indexOf(close) + close.size();
    return reply.replace(from, to - from, replacement);
}

// The view in which a click does ask for a forecast: zoom 1.0, not scrolled, category 1.
// clicksThatDoNothing departs from these values one at a time.
MapClickView ForecastMap()
{
    return MapClickView{1.0, 0, 0, 1};
}

} // namespace

class TestMapPointForecast : public QObject
{
    Q_OBJECT
    CannedHttpServer m_server;

private slots:
    // The server must be listening before init asks for its address. If this check fails, Qt Test
    // runs none of the tests.
    void initTestCase() { QVERIFY(m_server.listen()); }

    void init()
    {
        WeatherState &s = State();
        s.reset();
        s.AppPath = App;
        s.Hosts.ForecastServer = m_server.baseUrl() + QStringLiteral("/skyvane/data/");
        s.LocationIndex = 1;
        s.LocationIndexMax = QStringLiteral("1");
        s.LocationProfiles[1][Profile::TimeZone] = QStringLiteral("-6");
        s.LocationProfiles[1][Profile::Dst] = QStringLiteral("1");
        for (int k = 0; k < HourlySlots; ++k) {
            // Slot k is 13:00 UTC + k hours, and local time is five hours earlier (-6 plus one for
            // Dst), so slot 7 is 20:00 UTC and 3:00 PM.
            const QDateTime ut = QDateTime(QDate(2025, 7, 15), QTime(13, 0), Qt::UTC).addSecs(3600LL * k);
            s.HourlyForecasts[1][static_cast<size_t>(k)].Ut = DateText(ut);
            s.HourlyForecasts[1][static_cast<size_t>(k)].Lt = DateText(ut.addSecs(-5 * 3600));
        }
        s.Player.HourIndex = 7; // 3:00 PM local
        PlayerState &p = s.Player;
        // The map is 3,000,000 m wide on 600 pixels and 2,300,000 m high on 460, so one pixel is
        // 5000 m both ways and the expected points can be worked out by hand.
        p.MapXMin = -2000000;
        p.MapXMax = 1000000;
        p.MapYMin = -1500000;
        p.MapYMax = 800000;
        p.MapImageWidth = QStringLiteral("600");
        p.MapImageHeight = QStringLiteral("460");
        m_server.setReply(200, Reply);
        m_server.clear();
        // The handler set in clickWhileTheClientIsBusy refers to that test's local variables, so
        // it must not survive into a later test.
        m_server.OnRequest = nullptr;
        ProjectedX = ProjectedY = 0;
    }

    void mapPointOfAClick_data()
    {
        QTest::addColumn<int>("scrollX");
        QTest::addColumn<int>("scrollY");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<bool>("onMap");
        QTest::addColumn<double>("mapX");
        QTest::addColumn<double>("mapY");
        // Pixel rows count downwards while map Y grows upwards, so the top row is MapYMax.
        QTest::newRow("top-left pixel") << 0 << 0 << 0.0 << 0.0 << true << -2000000.0 << 800000.0;
        // The far edge belongs to the map: 600 and 460 are accepted, 461 further down is not.
        QTest::newRow("bottom-right corner") << 0 << 0 << 600.0 << 460.0 << true << 1000000.0 << -1500000.0;
        // The scroll offset is added to the click: 100 + 500 = 600 and 60 + 400 = 460, the same
        // corner as in the row above.
        QTest::newRow("scrolled to the corner") << 100 << 60 << 500.0 << 400.0 << true << 1000000.0 << -1500000.0;
        // 5000 m a pixel across and 5000 m down: pixel (1, 1) is 5000 m in.
        QTest::newRow("pixel (1, 1)") << 0 << 0 << 1.0 << 1.0 << true << -1995000.0 << 795000.0;
        // Parts of a pixel give whole metres.
        QTest::newRow("rounded") << 0 << 0 << 0.00021 << 0.00008 << true << -1999999.0 << 800000.0;
        QTest::newRow("left of the picture") << 0 << 0 << -1.0 << 10.0 << false << 0.0 << 0.0;
        QTest::newRow("below the picture") << 0 << 0 << 10.0 << 461.0 << false << 0.0 << 0.0;
        // A click at 10 with the scroll position at -20 is pixel -10, left of the picture although
        // the click itself is positive.
        QTest::newRow("scrolled past the edge") << -20 << 0 << 10.0 << 10.0 << false << 0.0 << 0.0;
    }
    void mapPointOfAClick()
    {
        QFETCH(int, scrollX);
        QFETCH(int, scrollY);
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(bool, onMap);
        QFETCH(double, mapX);
        QFETCH(double, mapY);
        double mx = 0;
        double my = 0;
        QCOMPARE(MapPointOfClick(MapClickView{1.0, scrollX, scrollY, 1}, x, y, mx, my), onMap);
        if (onMap) {
            // The "rounded" row depends on this comparison: 0.00021 pixels are 1.05 m, so
            // -1999998.95 becomes -1999999, and 0.4 m down from 800000 rounds back to 800000.
            QCOMPARE(mx, mapX);
            QCOMPARE(my, mapY);
        }
    }

    void noPictureSizeIsAnError()
    {
        // The picture's size is kept as text. Without a width no scale can be worked out, and that
        // throws instead of counting as a click beside the map.
        State().Player.MapImageWidth.clear();
        double mx = 0;
        double my = 0;
        QVERIFY_THROWS_EXCEPTION(RuntimeError, MapPointOfClick(ForecastMap(), 1, 1, mx, my));
    }

    void pointQuery_data()
    {
        QTest::addColumn<QTime>("hour");
        QTest::addColumn<QString>("time");
        // The time is on the 12-hour clock without leading zeros, then encoded: %2F is the slash,
        // %3A the colon and + the blank. Midnight is 12 AM, not 0.
        QTest::newRow("midnight") << QTime(0, 0) << "7%2F5%2F2025+12%3A00%3A00+AM";
        QTest::newRow("noon") << QTime(12, 0) << "7%2F5%2F2025+12%3A00%3A00+PM";
        QTest::newRow("1 PM") << QTime(13, 0) << "7%2F5%2F2025+1%3A00%3A00+PM";
        QTest::newRow("minutes and seconds are zero") << QTime(9, 41, 7) << "7%2F5%2F2025+9%3A00%3A00+AM";
    }
    void pointQuery()
    {
        QFETCH(QTime, hour);
        QFETCH(QString, time);
        // Nothing is sent here, so a fixed address will do. The file name is joined straight on to
        // it, so ForecastServer has to end in a slash.
        State().Hosts.ForecastServer = QStringLiteral("http://forecast.example/skyvane/data/");
        // Start and end are the same hour, which asks for a single time. Degrees are rounded to
        // two places: 41.875 lies exactly half way and goes up to 41.88.
        QCOMPARE(MapPointQuery(41.875, -87.634, QDateTime(QDate(2025, 7, 5), hour, Qt::UTC)),
                 "http://forecast.example/skyvane/data/forecast.asp?lat=41.88&long=-87.63&st=" + time + "&et=" + time
                     + "&t=xml");
    }

    // The click asks for the point's forecast of the selected hour and shows the reply.
    void clickShowsThePointsForecast()
    {
        HtmlView banner;
        banner.SetText(Before);
        // The call returns after the reply has been handled, so the banner can be checked right
        // away. Scroll and click add up to pixel (60, 50), that is X -1700000 and Y 550000.
        MapPointForecast(MapClickView{1.0, 10, 20, 1}, 50, 30, &FakeProjection, banner);
        QCOMPARE(ProjectedX, -2000000.0 + 5000 * 60);
        QCOMPARE(ProjectedY, 800000.0 - 5000 * 50);
        QCOMPARE(m_server.requests(),
                 QStringList{"/skyvane/data/forecast.asp?lat=41.88&long=-87.63&st=7%2F15%2F2025+3%3A00%3A00+PM"
                             "&et=7%2F15%2F2025+3%3A00%3A00+PM&t=xml"});
        // The values are not in the order of the reply: 88 from At goes before 55 from Rh. CDT
        // follows from the location's zone of -6 with Dst at 1.
        QCOMPARE(banner.Text(), ForecastConditionsHTML("Joliet, IL", "7/15/2025 3:00:00 PM CDT", IconPath("sprtcloud.gif"),
                                                       "partly cloudy", "84", "66", "88", "55", "SSW", "9"));
    }

    // Nothing is asked and the banner keeps its page.
    void clicksThatDoNothing_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<int>("category");
        QTest::addColumn<float>("x");
        QTest::newRow("zoomed map") << 1.1 << 1 << 50.0f;
        QTest::newRow("another category") << 1.0 << 0 << 50.0f;
        QTest::newRow("category 2") << 1.0 << 2 << 50.0f;
        // 601 is one pixel beyond the width of 600, so the click misses the map although zoom and
        // category are right.
        QTest::newRow("outside the picture") << 1.0 << 1 << 601.0f;
    }
    void clicksThatDoNothing()
    {
        QFETCH(double, zoom);
        QFETCH(int, category);
        QFETCH(float, x);
        HtmlView banner;
        banner.SetText(Before);
        MapPointForecast(MapClickView{zoom, 0, 0, category}, x, 30, &FakeProjection, banner);
        QCOMPARE(m_server.requests(), QStringList{});
        QCOMPARE(banner.Text(), Before);
    }

    void hourThatIsNoDateAsksNothing()
    {
        // Slot 7 is the selected hour. Without a readable time there is nothing to put in the
        // query, so the click ends before the server is asked.
        State().HourlyForecasts[1][7].Lt = QStringLiteral("later");
        HtmlView banner;
        banner.SetText(Before);
        MapPointForecast(ForecastMap(), 50, 30, &FakeProjection, banner);
        QCOMPARE(m_server.requests(), QStringList{});
        QCOMPARE(banner.Text(), Before);
    }

    // A click while the text client's transfer runs (here: the first click's own) is dropped.
    void clickWhileTheClientIsBusy()
    {
        HtmlView first;
        HtmlView second;
        second.SetText(Before);
        // The handler runs when the first click's request arrives, while that call is still
        // waiting, so the second click is nested inside the first. A failed QVERIFY leaves just
        // the lambda, but still marks the test as failed.
        m_server.OnRequest = [&] {
            QVERIFY(HttpClients().Http->Busy() != 0);
            MapPointForecast(ForecastMap(), 80, 90, &FakeProjection, second);
        };
        MapPointForecast(ForecastMap(), 50, 30, &FakeProjection, first);
        QCOMPARE(m_server.requests().size(), 1);
        QCOMPARE(second.Text(), Before);
        QVERIFY(first.Text().contains(QStringLiteral("Joliet, IL")));
    }

    // A reply that fails or cannot be read shows the point's panel without values, and "VAR"
    // for the wind, instead of leaving the weather of the place shown before.
    void badRepliesShowAnEmptyPanel_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // The body is a complete forecast, so this row shows that the status alone is enough to
        // reject a reply.
        QTest::newRow("server error") << 500 << Reply;
        QTest::newRow("not found") << 404 << QByteArray("<html>missing</html>");
        QTest::newRow("empty") << 200 << QByteArray();
        QTest::newRow("not XML") << 200 << QByteArray("lat and long must be degrees");
        // The first half still contains the place name and several values. None of them may reach
        // the panel, so a reply that breaks off counts as a whole failure.
        QTest::newRow("cut short") << 200 << Reply.left(Reply.size() / 2);
        // An element that is there but empty makes the reply unreadable, whereas a reply without
        // the element is accepted and gives "VAR"; see replyValues.
        QTest::newRow("empty wind direction") << 200 << WithElement("Wd", "<Wd></Wd>");
        QTest::newRow("wind direction no number") << 200 << WithElement("Wd", "<Wd>gusty</Wd>");
    }
    void badRepliesShowAnEmptyPanel()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        m_server.setReply(status, body);
        HtmlView banner;
        // The banner starts with another place's complete page, so any value left over from it
        // would show up in the comparison.
        banner.SetText(ForecastConditionsHTML("Hoboken, NJ", "7/15/2025 2:00:00 PM EDT", IconPath("ssunny.gif"), "sunny",
                                              "91", "70", "97", "50", "  W", "4"));
        MapPointForecast(ForecastMap(), 50, 30, &FakeProjection, banner);
        QCOMPARE(m_server.requests().size(), 1);
        // The time is empty, so just the blank and the zone name added after it remain: " CDT".
        QCOMPARE(banner.Text(), ForecastConditionsHTML("", " CDT", "", "", "", "", "", "", "VAR", ""));
    }

    // The point's degrees go out with a point, whatever the user's locale.
    void pointQueryInGermanLocale()
    {
        // German writes 40.77 as 40,77 and uses the 24-hour clock, so both the degrees and the
        // "3:00:00 PM" are at stake.
        USE_GERMAN_LOCALE(german);
        State().Hosts.ForecastServer = QStringLiteral("http://forecast.example/skyvane/data/");
        QCOMPARE(MapPointQuery(40.77, -74.03, QDateTime(QDate(2025, 7, 5), QTime(15, 0), Qt::UTC)),
                 QStringLiteral("http://forecast.example/skyvane/data/forecast.asp?lat=40.77&long=-74.03"
                                "&st=7%2F5%2F2025+3%3A00%3A00+PM&et=7%2F5%2F2025+3%3A00%3A00+PM&t=xml"));
    }

    void replyValues_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("wind");
        QTest::newRow("complete") << Reply << IconPath("sprtcloud.gif") << "SSW";
        QTest::newRow("no wind direction") << WithElement("Wd", "") << IconPath("sprtcloud.gif") << "VAR";
        // A bad or missing icon costs the picture alone: the reply still counts as read and the
        // other values are kept.
        QTest::newRow("icon climbing out") << WithElement("Ic", "<Ic>../x.gif</Ic>") << "" << "SSW";
        QTest::newRow("icon with a path") << WithElement("Ic", "<Ic>/etc/passwd</Ic>") << "" << "SSW";
        QTest::newRow("no icon") << WithElement("Ic", "") << "" << "SSW";
    }
    void replyValues()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, icon);
        QFETCH(QString, wind);
        PointForecast f;
        QVERIFY(ReadPointForecast(QString::fromUtf8(reply), f));
        QCOMPARE(f.IconPath, icon);
        QCOMPARE(f.Wd, wind);
        QCOMPARE(f.CityState, QStringLiteral("Joliet, IL"));
        QCOMPARE(f.Ws, QStringLiteral("9"));
    }

    // "../x.gif" as the icon: the panel shows, without a picture.
    void unsafeIconGivesNoPicture()
    {
        m_server.setReply(200, WithElement("Ic", "<Ic>../x.gif</Ic>"));
        HtmlView banner;
        MapPointForecast(ForecastMap(), 50, 30, &FakeProjection, banner);
        // The image tag stays, with an empty src, so the panel keeps its layout.
        QVERIFY(banner.Text().contains(QStringLiteral("<img src=\"\"")));
        QVERIFY(!banner.Text().contains(QStringLiteral("x.gif")));
    }

    // The place name is the server's text: shown as text.
    void placeIsEscaped()
    {
        // The XML reader turns the entities back into <b>Joliet</b>, so the panel receives real
        // angle brackets and has to escape them again. Plain tags here would instead be child
        // elements of city_state.
        m_server.setReply(200, WithElement("city_state", "<city_state>&lt;b&gt;Joliet&lt;/b&gt;</city_state>"));
        HtmlView banner;
        MapPointForecast(ForecastMap(), 50, 30, &FakeProjection, banner);
        QVERIFY(banner.Text().contains(QStringLiteral("&lt;b&gt;Joliet&lt;/b&gt;")));
    }
};

// QTEST_MAIN supplies main with an application object, which the network transfers and the banner
// widget need.
QTEST_MAIN(TestMapPointForecast)
#include "tst_mappointforecast.moc"
