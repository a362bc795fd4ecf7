// The conditions banner and its caption on the main window: a location change shows the
// location's title, its current conditions and redraws the tray; a category change shows the
// current conditions again and touches neither caption nor tray; under the forecast maps the
// banner keeps the forecast panel of the chosen hour, and a click on the map shows the clicked
// point's forecast there.

#include "core/DateText.h"
#include "core/ProgramHooks.h"
#include "core/WeatherState.h"
#include "platform/Clock.h"
#include "platform/widgets/DropDownList.h"
#include "platform/widgets/HtmlView.h"
#include "platform/widgets/ImageView.h"
#include "player/MainForm.h"
#include "player/MapProjection.h"
#include "products/ConditionsPanel.h"
#include "tests/support/CannedHttpServer.h"
#include "tests/support/TinyGif.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Reads a file from the fixtures folder, whose path is a string literal macro joined to "/player/"
// at compile time. A missing file ends the whole run through qFatal, so it cannot pass for an
// empty catalogue.
QString Fixture(const char *name)
{
    QFile file(QStringLiteral(SKYVANE_FIXTURES "/player/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("fixture missing");
    return QString::fromUtf8(file.readAll());
}

// Fills one slot with a place and its current conditions and adds its title to the location list.
// addItem appends, so the slots must be filled in order from 0, or list positions and slots no
// longer match.
void Location(int slot, const QString &title, const QString &sky, const QString &temperature)
{
    WeatherState &s = State();
    LocationProfile &profile = s.LocationProfiles[static_cast<size_t>(slot)];
    profile[Profile::Title] = title;
    // "Chicago, IL" is split at the comma: the city is "Chicago", and the state is what follows
    // the comma and blank, "IL".
    profile[Profile::City] = title.section(QLatin1Char(','), 0, 0);
    profile[Profile::State] = title.section(QStringLiteral(", "), 1);
    CurrentObservation &o = s.CurrentObservations[static_cast<size_t>(slot)];
    o.Desc = sky;
    o.Tf = temperature;
    o.Icon = s.AppPath + QStringLiteral("/icons/ssunny.gif");
    s.LocationSelection.addItem(title);
}

} // namespace

class TestConditionsBanner : public QObject
{
    Q_OBJECT
    QTemporaryDir m_app;
    // Counts the calls of the SystemTray hook since init() set it to zero.
    int m_trayRedraws = 0;

private slots:
    void initTestCase()
    {
        QVERIFY(QDir().mkpath(m_app.filePath("icons")));
        QVERIFY(QDir().mkpath(m_app.filePath("temp")));
        QVERIFY(WriteButtonPictures(m_app.filePath("icons"), {"", "r", "d"}));
    }

    void init()
    {
        State().reset();
        State().AppPath = m_app.path();
        State().ProductCatalogueText = Fixture("products.xml");
        // The highest slot as text: "1" for the two locations added below.
        State().LocationIndexMax = QStringLiteral("1");
        m_trayRedraws = 0;
        Hooks().SystemTray = [this] { ++m_trayRedraws; };
        Location(0, QStringLiteral("Milwaukee, WI"), QStringLiteral("fog"), QStringLiteral("51"));
        Location(1, QStringLiteral("Chicago, IL"), QStringLiteral("sunny"), QStringLiteral("72"));
    }
    // The hook holds a pointer to this object, so it is taken out after each test and put in anew
    // by init().
    void cleanup() { Hooks().SystemTray = nullptr; }

    void locationChangeShowsItsConditionsAndRedrawsTheTray()
    {
        MainForm form;
        // Fills the category list from the catalogue, which must be done before a test can choose
        // a category.
        form.GetAvailableCategories();
        State().LocationSelection.setListIndex(1);
        QCOMPARE(form.CurrentConditionsCity->text(), QStringLiteral("Chicago, IL"));
        QCOMPARE(form.WeatherConditionsBanner->Text(), CurrentConditionsHTML(State().CurrentObservations[1]));
        QCOMPARE(m_trayRedraws, 1);
        // The same location again: the tray is redrawn all the same.
        State().LocationSelection.setListIndex(1);
        QCOMPARE(m_trayRedraws, 2);
        State().LocationSelection.setListIndex(0);
        QCOMPARE(form.CurrentConditionsCity->text(), QStringLiteral("Milwaukee, WI"));
        QVERIFY(form.WeatherConditionsBanner->Text().contains(QStringLiteral("<b>fog<br>")));
    }

    void categoryChangeShowsTheConditionsOnly()
    {
        MainForm form;
        form.GetAvailableCategories();
        State().LocationSelection.setListIndex(1);
        // Both texts are markers. The caption must survive the category change, while the banner
        // text must be replaced.
        form.CurrentConditionsCity->setText(QStringLiteral("caption"));
        form.WeatherConditionsBanner->SetText(QStringLiteral("forecast panel"));
        // Taken after the location change, which has redrawn the tray itself; only redraws caused
        // by the category count from here.
        const int redraws = m_trayRedraws;
        // Position 5 is not the forecast maps, which stand at position 1 and keep their own panel.
        QVERIFY(form.CategorySelection->SetListIndex(5));
        QCOMPARE(form.WeatherConditionsBanner->Text(), CurrentConditionsHTML(State().CurrentObservations[1]));
        QCOMPARE(form.CurrentConditionsCity->text(), QStringLiteral("caption"));
        QCOMPARE(m_trayRedraws, redraws);
    }

    // Under the forecast maps the banner shows what the chosen hour put there.
    void forecastMapsKeepTheForecastPanel()
    {
        MainForm form;
        form.GetAvailableCategories();
        State().LocationSelection.setListIndex(1);
        QVERIFY(form.CategorySelection->SetListIndex(1));
        QVERIFY(form.WeatherConditionsBanner->Text().contains(QStringLiteral("<b>Forecast Conditions</b><br>Chicago, IL<br>")));
        QCOMPARE(form.CurrentConditionsCity->text(), QStringLiteral("Chicago, IL"));
    }

    // A forecast hour past the end of daylight time is named by its own zone, not by now's.
    void forecastHourTakesTheZoneOfItsOwnMoment_data()
    {
        QTest::addColumn<QDateTime>("hourUtc");
        QTest::addColumn<QString>("timeText");
        // Daylight time ends at 2 AM CDT on this day, which is 7:00 UTC. At 5:00 UTC the offset is
        // still -5 hours, which gives midnight.
        QTest::newRow("before the change") << QDateTime(QDate(2025, 11, 2), QTime(5, 0), Qt::UTC)
                                           << "11/2/2025 12:00:00 AM CDT";
        // At 12:00 UTC the change is past, so the offset is -6 hours and the local time 6:00 AM
        // CST.
        QTest::newRow("after the change") << QDateTime(QDate(2025, 11, 2), QTime(12, 0), Qt::UTC)
                                          << "11/2/2025 6:00:00 AM CST";
    }
    void forecastHourTakesTheZoneOfItsOwnMoment()
    {
        QFETCH(QDateTime, hourUtc);
        QFETCH(QString, timeText);
        // Now lies before the change in both rows, so a zone taken from the present moment would
        // wrongly give CDT in the second row.
        Clock::set(QDateTime(QDate(2025, 11, 2), QTime(4, 0), Qt::UTC)); // 11 PM CDT
        WeatherState &s = State();
        s.LocationIndex = 1;
        // The standard offset from UTC in hours; Dst "1" adds an hour while daylight time lasts.
        s.LocationProfiles[1][Profile::TimeZone] = QStringLiteral("-6");
        s.LocationProfiles[1][Profile::Dst] = QStringLiteral("1");
        HourlyForecastSlot &slot = s.HourlyForecasts[1][9];
        slot.Ut = DateText(hourUtc);
        // Keeps the first three words, "11/2/2025 12:00:00 AM", and drops the zone, which the
        // program must work out from Ut.
        slot.Lt = timeText.section(QLatin1Char(' '), 0, 2);
        // Without a catalogue the categories are added by hand, with Forecast Maps second so that
        // it stands at position 1.
        s.ProductCatalogueText.clear();
        MainForm form;
        form.CategorySelection->AddItem(QStringLiteral("Weather Planners"));
        form.CategorySelection->AddItem(QStringLiteral("Forecast Maps"));
        QVERIFY(form.CategorySelection->SetListIndex(1));
        s.Player.ProductName = QStringLiteral("Temperature");
        // The offset is added to the position in the time list: 7 + 2 = 9, the hour filled in
        // above. These values are set after the category is chosen, so that nothing the choice
        // sets can replace them.
        s.Player.FrameOffset = 7;
        s.Player.TimeIndexMax = 59;
        for (int i = 0; i < 5; ++i)
            form.TimeSelection->AddItem(QStringLiteral("time %1").arg(i));
        QVERIFY(form.TimeSelection->SetListIndex(2));
        // Set back before the banner is checked, because a failing check leaves the test at once
        // and the later tests would keep the fixed time.
        Clock::useSystemClock();
        // The closing tag belongs to the expected text: it proves that nothing follows the zone.
        QVERIFY2(form.WeatherConditionsBanner->Text().contains(QStringLiteral("Chicago, IL<br>") + timeText + "</td>"),
                 qPrintable(form.WeatherConditionsBanner->Text()));
    }

    // A release of any button on the forecast map asks for the point under the pointer, for
    // the chosen hour, and shows the answer in the banner.
    void mapClickShowsThePointsForecast_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::newRow("left") << Qt::LeftButton;
        QTest::newRow("right") << Qt::RightButton;
    }
    void mapClickShowsThePointsForecast()
    {
        QFETCH(Qt::MouseButton, button);
        CannedHttpServer server;
        QVERIFY(server.listen());
        // The reply names Joliet while the chosen location is Chicago, so the banner can only have
        // this city from the reply. The time comes without a zone.
        server.setReply(200, "<forecast><point><city_state>Joliet, IL</city_state><Lt>7/15/2025 3:00:00 PM</Lt>"
                             "<Desc>sunny</Desc><Ic>ssunny.gif</Ic><Tf>84</Tf><Wd>90</Wd><Ws>9</Ws></point></forecast>");
        WeatherState &s = State();
        s.Hosts.ForecastServer = server.baseUrl() + QStringLiteral("/skyvane/data/");
        s.LocationIndex = 1;
        s.LocationProfiles[1][Profile::TimeZone] = QStringLiteral("-6");
        s.LocationProfiles[1][Profile::Dst] = QStringLiteral("1");
        s.ProductCatalogueText.clear();
        MainForm form;
        form.CategorySelection->AddItem(QStringLiteral("Weather Planners"));
        form.CategorySelection->AddItem(QStringLiteral("Forecast Maps"));
        QVERIFY(form.CategorySelection->SetListIndex(1));
        s.Player.HourIndex = 9;
        // The same hour in UTC and in local time: -6 hours plus one for daylight time makes 8 PM
        // into 3 PM.
        s.HourlyForecasts[1][9].Ut = QStringLiteral("7/15/2025 8:00:00 PM");
        s.HourlyForecasts[1][9].Lt = QStringLiteral("7/15/2025 3:00:00 PM");
        // The edges give 4000 map units per pixel both ways: 2216000 / 554 across and 1540000 /
        // 385 down.
        s.Player.MapXMin = -1000000;
        s.Player.MapXMax = 1216000;
        s.Player.MapYMin = -1540000;
        s.Player.MapYMax = 0;
        s.Player.MapImageWidth = QStringLiteral("554");
        s.Player.MapImageHeight = QStringLiteral("385");
        QVERIFY(form.Display1->ImportFromPicture(SolidImage(554, 385, qRgb(20, 40, 60))));
        // At zoom 1 with no scrolling, a point in the viewport is the same pixel of the image,
        // which the expected coordinates below rely on.
        QVERIFY(form.Display1->SetZoom(1.0));
        form.Display1->SetScrollX(0);
        form.Display1->SetScrollY(0);

        QTest::mouseClick(form.Display1->viewport(), button, {}, QPoint(277, 100));
        double longitude = 0;
        double latitude = 0;
        // Pixel (277, 100) lies at x = -1000000 + 1108000 = 108000 and y = -400000. Rows count
        // down from the top edge, where y is 0.
        XYToLatLong(longitude, latitude, -1000000 + 4000 * 277, -4000 * 100);
        // Exactly one request is expected. Start and end are the same hour, sent as the local time
        // Lt, with slashes and colons escaped and blanks written as plus signs.
        QCOMPARE(server.requests(), QStringList{"/skyvane/data/forecast.asp?lat=" + QString::number(latitude) + "&long="
                                                + QString::number(longitude)
                                                + "&st=7%2F15%2F2025+3%3A00%3A00+PM&et=7%2F15%2F2025+3%3A00%3A00+PM&t=xml"});
        const QString banner = form.WeatherConditionsBanner->Text();
        // The reply held no zone; CDT is added from the location's profile and the date.
        QVERIFY2(banner.contains(QStringLiteral("Joliet, IL<br>7/15/2025 3:00:00 PM CDT</td>")), qPrintable(banner));
        // A wind direction of 90 degrees is shown as E.
        QVERIFY(banner.contains(QStringLiteral("<b>Wind</b>:   E 9 mph")));

        // Zoomed in, the map takes no clicks.
        QVERIFY(form.Display1->SetZoom(2.0));
        QTest::mouseClick(form.Display1->viewport(), button, {}, QPoint(277, 100));
        // The server keeps the requests it has had, so a count of 1 means that the second click
        // sent none.
        QCOMPARE(server.requests().size(), 1);
    }
};

QTEST_MAIN(TestConditionsBanner)
#include "tst_conditionsbanner.moc"
