// The conditions panels: the pages against golden copies, what an empty observation or empty
// texts give, escaping of server and user texts, pictures only from the icons folder, and
// CurrentConditions' caption, banner and tray.

#include "core/ProgramHooks.h"
#include "core/WeatherState.h"
#include "platform/widgets/HtmlView.h"
#include "products/ConditionsPanel.h"
#include "products/ForecastConditions.h"
#include "products/PagePicture.h"

#include <QFile>
#include <QLabel>
#include <QTest>

namespace {

// Fixed, not a temporary folder, because the picture's address in the golden pages contains it. No
// test creates the folder or its files.
const QString App = QStringLiteral("/opt/skyvane-test");

// A missing file gives a text that names it, so the comparison fails and says which page is
// absent. White space at the ends of the file is dropped, but the built page is not trimmed and
// must have none there.
QString Golden(const char *name)
{
    QFile file(QStringLiteral(SKYVANE_FIXTURES "/panels/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("missing golden page ") + QLatin1String(name);
    return QString::fromUtf8(file.readAll()).trimmed();
}

// These values are the ones in current.htm, so a change here needs the same change in that page.
CurrentObservation Observation()
{
    CurrentObservation o;
    o.Icon = App + QStringLiteral("/icons/smostsun.gif");
    o.Desc = QStringLiteral("mostly sunny");
    o.Tf = QStringLiteral("72");
    o.Df = QStringLiteral("55");
    o.At = QStringLiteral("74");
    o.Rh = QStringLiteral("56");
    o.Wd = QStringLiteral("NNE");
    o.Ws = QStringLiteral("12");
    o.Slp = QStringLiteral("30.01");
    o.Vi = QStringLiteral("10");
    return o;
}

// The body cell's text between the picture and the end of the paragraph.
QString BodyLines(const QString &page)
{
    // Takes the first of each marker. The opening spaces stay in the result and the closing tags
    // do not.
    const qsizetype from = page.indexOf(QStringLiteral("&nbsp;&nbsp;"));
    const qsizetype to = page.indexOf(QStringLiteral("</font></p>"));
    return page.mid(from, to - from);
}

} // namespace

// The counter stands in for the tray: the hook set before each test raises it, so tests can tell
// whether and how often a redraw was asked for.
class TestConditionsPanels : public QObject
{
    Q_OBJECT
    int m_trayRedraws = 0;

private slots:
    void init()
    {
        // The reset comes first, so that it cannot undo the folder set after it.
        State().reset();
        State().AppPath = App;
        m_trayRedraws = 0;
        Hooks().SystemTray = [this] { ++m_trayRedraws; };
    }
    // The hook holds a pointer to this object, so it is taken out once the test is over.
    void cleanup() { Hooks().SystemTray = nullptr; }

    void currentPanelMatchesItsGoldenPage()
    {
        QCOMPARE(CurrentConditionsHTML(Observation()), Golden("current.htm"));
    }

    void forecastPanelMatchesItsGoldenPage()
    {
        QCOMPARE(ForecastConditionsHTML("Chicago, IL", "7/15/2025 3:00:00 PM CDT", App + "/icons/snlitrain.gif",
                                        "light rain", "64", "60", "64", "88", "SSW", "9"),
                 Golden("forecast.htm"));
    }

    // The page of the current location's own observation.
    void currentPanelOfTheCurrentLocation()
    {
        // A slot other than 0, so a page built from the first location would not match.
        State().LocationIndex = 3;
        State().CurrentObservations[3] = Observation();
        QCOMPARE(CurrentConditionsHTML(), Golden("current.htm"));
    }

    // Before the first download: every line with its label and unit and nothing between them.
    void emptyObservationKeepsEveryLine()
    {
        const QString page = CurrentConditionsHTML(CurrentObservation{});
        QVERIFY(page.contains(QStringLiteral("<img src=\"\" width=\"40\" height=\"30\"")));
        // Wind has three spaces before its unit where the others have two, because direction and
        // speed are both empty and the space between them stays.
        QCOMPARE(BodyLines(page), QStringLiteral("&nbsp;&nbsp;<b><br>Temperature</b>:  F<br><b>Dewpoint</b>:  F"
                                                 "<br><b>Feels Like</b>:  F<br><b>Humidity</b>:  %<br><b>Wind</b>:  "
                                                 " mph<br><b>Pressure</b>:  in<br><b>Visibility</b>:  mi"));
    }

    // Ten empty texts: the forecast frame with empty place and time lines, six body lines.
    void emptyForecastPanel()
    {
        const QString page = ForecastConditionsHTML({}, {}, {}, {}, {}, {}, {}, {}, {}, {});
        QVERIFY(page.contains(QStringLiteral("<title>Forecast Conditions</title>")));
        QVERIFY(page.contains(QStringLiteral("<b>Forecast Conditions</b><br><br></td>")));
        // Five breaks part six lines: the description, temperature, dewpoint, feels like, humidity
        // and wind.
        QCOMPARE(BodyLines(page).count(QStringLiteral("<br>")), 5);
        QVERIFY(!page.contains(QStringLiteral("Pressure")));
        QVERIFY(!page.contains(QStringLiteral("Visibility")));
    }

    // Server texts are shown as text, never as markup.
    void serverTextsAreEscaped()
    {
        CurrentObservation o = Observation();
        o.Desc = QStringLiteral("<b>sunny</b>");
        o.Tf = QStringLiteral("72<script>");
        // Holds the two characters that are easy to miss. The ampersand must be replaced once
        // only, so that &quot; does not turn into &amp;quot;.
        o.Wd = QStringLiteral("\"N\"&");
        const QString current = CurrentConditionsHTML(o);
        QVERIFY(current.contains(QStringLiteral("&lt;b&gt;sunny&lt;/b&gt;")));
        QVERIFY(current.contains(QStringLiteral("72&lt;script&gt; F")));
        QVERIFY(current.contains(QStringLiteral("&quot;N&quot;&amp; 12 mph")));
        QVERIFY(!current.contains(QStringLiteral("<script>")));

        const QString forecast = ForecastConditionsHTML("Truth <or> Consequences, NM", "<i>soon</i>", {}, "a&b", {}, {},
                                                        {}, {}, {}, {});
        // The break between place and time belongs to the page and stays markup, while the tags
        // inside the two texts are escaped.
        QVERIFY(forecast.contains(QStringLiteral("Truth &lt;or&gt; Consequences, NM<br>&lt;i&gt;soon&lt;/i&gt;")));
        QVERIFY(forecast.contains(QStringLiteral("<b>a&amp;b<br>")));
    }

    // A picture is a plain file of the icons folder or nothing at all.
    void picturesOnlyFromTheIconsFolder_data()
    {
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("url");
        QTest::newRow("icon") << App + "/icons/ssunny.gif" << "file:///opt/skyvane-test/icons/ssunny.gif";
        QTest::newRow("empty") << "" << "";
        // Begins with the icons folder like a valid path, so comparing the start of the path is
        // not enough.
        QTest::newRow("climbs out") << App + "/icons/../skyv.dat" << "";
        QTest::newRow("sub-folder") << App + "/icons/x/ssunny.gif" << "";
        QTest::newRow("elsewhere") << "/etc/passwd" << "";
        QTest::newRow("remote") << "http://example.com/icons/ssunny.gif" << "";
        // The quote would end the src attribute early and let the rest of the name be read as
        // markup.
        QTest::newRow("quote") << App + "/icons/a\".gif" << "";
    }
    void picturesOnlyFromTheIconsFolder()
    {
        QFETCH(QString, icon);
        QFETCH(QString, url);
        QCOMPARE(IconPictureUrl(icon), url);
        CurrentObservation o = Observation();
        o.Icon = icon;
        // The closing quote is part of the search, so for a refused picture the attribute must be
        // completely empty.
        QVERIFY(CurrentConditionsHTML(o).contains(QStringLiteral("<img src=\"") + url + QStringLiteral("\" ")));
    }

    // Caption, banner and tray, in that order; the tray even when nothing changed.
    void currentConditionsFillsCaptionBannerAndTray()
    {
        QLabel caption;
        HtmlView banner;
        State().LocationIndex = 1;
        State().LocationProfiles[1][Profile::Title] = QStringLiteral("<b>Home</b> & work");
        State().CurrentObservations[1] = Observation();
        QString bannerAtRedraw;
        // Replaces the hook from init for this test and copies the banner at the moment of the
        // redraw. That copy proves the order: the banner has to be filled before the tray is
        // asked.
        Hooks().SystemTray = [&] {
            ++m_trayRedraws;
            bannerAtRedraw = banner.Text();
        };
        CurrentConditions(caption, banner);
        // The title goes in unescaped, which works because the label shows plain text; the next
        // check holds it to that.
        QCOMPARE(caption.text(), QStringLiteral("<b>Home</b> & work"));
        QCOMPARE(caption.textFormat(), Qt::PlainText);
        QCOMPARE(banner.Text(), Golden("current.htm"));
        QCOMPARE(bannerAtRedraw, Golden("current.htm"));
        CurrentConditions(caption, banner);
        QCOMPARE(m_trayRedraws, 2);
    }

    void emptyTitleGivesAnEmptyCaption()
    {
        // Starts with a text, so an empty caption afterwards shows that it was cleared and not
        // just never set.
        QLabel caption(QStringLiteral("Chicago, IL"));
        HtmlView banner;
        CurrentConditions(caption, banner);
        QCOMPARE(caption.text(), QString());
        QCOMPARE(banner.Text(), CurrentConditionsHTML(CurrentObservation{}));
    }

    // A current location outside the table ends the work silently and changes nothing.
    void locationOutsideTheTable()
    {
        QLabel caption(QStringLiteral("kept"));
        HtmlView banner;
        banner.SetText(QStringLiteral("kept"));
        State().LocationIndex = 5;
        CurrentConditions(caption, banner);
        QCOMPARE(caption.text(), QStringLiteral("kept"));
        QCOMPARE(banner.Text(), QStringLiteral("kept"));
        // Here the tray is left alone too, unlike a repeated call for a valid location, which
        // redraws it even without changes.
        QCOMPARE(m_trayRedraws, 0);
    }
};

// The label and the banner are widgets, so a full QApplication is needed.
QTEST_MAIN(TestConditionsPanels)
#include "tst_conditionspanels.moc"
