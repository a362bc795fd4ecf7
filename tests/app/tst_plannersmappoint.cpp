// The real program under Xvfb against skyvane-server: the hourly planner it shows after the
// start, the weekly planner chosen from the product list, and a click on a forecast map, which
// asks the server for the clicked point and shows its forecast panel. Screenshots of the two
// planner pages and of the point's panel are kept in the build folder.
//
// It runs on a summer evening in Chicago, 8:10 PM CDT on 21 June 2025, on a PC in Tokyo, where
// it is already the morning of 22 June (libfaketime sets the program's clock; the server's is
// set to the same moment). The hourly planner's bands follow Chicago's own clock and sunset
// (8:29 PM): within 40 minutes of it they are the day pictures.
//
// The same run for a user in Germany (LANG=de_DE.UTF-8, where the C library writes "0,04")
// must show the same pages and panel, ask for the same point and store the same skyv.dat.
//
// The program was built for the server table on SKYVANE_SERVER_PORT, so the server runs on
// that port here (CTest keeps the tests that use it from running at the same time).

#include "tests/support/FastClock.h"
#include "tests/support/LocalServer.h"
#include "tests/support/ProgramHome.h"
#include "tests/support/ProgramScreen.h"
#include "tests/support/UserLocale.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTest>
#include <optional>

namespace {

const QString Program = QStringLiteral(SKYVANE_PROGRAM);
const QString Backgrounds = QStringLiteral(SKYVANE_SOURCE_DIR "/data/backgrounds/");
constexpr int ServerPort = SKYVANE_SERVER_PORT;
const QString ServerClock = QStringLiteral("2025-06-22T01:10:00Z");
const QString PcZone = QStringLiteral("Asia/Tokyo");
const QString PcClock = QStringLiteral("@2025-06-22 10:10:00");
// Where the controls sit in the main window.
const QRect DisplayArea(234, 44, 553, 385);
const QRect Banner(12, 70, 150, 144);
const QPoint CategoryList(410, 28);
const QPoint ProductList(560, 28);

// The one location: Chicago, with fewer cells than the zip-code lookup fills.
const Place PlannerChicago{.zip = "60601", .city = "Chicago", .state = "IL", .zone = "-6", .lat = "41.89", .lon = "-87.62",
                           .title = "Chicago, IL", .dst = "1", .site = "KLOT"};

// The program's clock starts at the PC moment and runs on; its timers keep the real pace. The
// user's locale is `lang`.
QProcessEnvironment AtPcMoment(QProcessEnvironment env, const QString &lang)
{
    for (const char *name : {"LC_ALL", "LC_NUMERIC", "LC_TIME", "LC_CTYPE", "LANGUAGE"})
        env.remove(QLatin1String(name));
    env.insert(QStringLiteral("LANG"), lang);
    env.insert(QStringLiteral("TZ"), PcZone);
    env.insert(QStringLiteral("LD_PRELOAD"), FakeTimeLibrary());
    env.insert(QStringLiteral("FAKETIME"), PcClock);
    env.insert(QStringLiteral("FAKETIME_DONT_FAKE_MONOTONIC"), QStringLiteral("1"));
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0:verify_asan_link_order=0"));
    return env;
}

// The colour most of a band picture is painted in.
QRgb MainColour(const QString &picture)
{
    const QImage image(Backgrounds + picture);
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y) & 0xffffff];
    QRgb best = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > counts.value(best))
            best = it.key();
    return best;
}

// Pixels of the band picture's main colour: a whole band shows several thousand.
int BandPixels(const QImage &page, const char *picture)
{
    return ColourCount(page, MainColour(QLatin1String(picture)));
}

bool Differ(const QImage &a, const QImage &b)
{
    return a.size() != b.size() || a.convertToFormat(QImage::Format_RGB32) != b.convertToFormat(QImage::Format_RGB32);
}

// What one run of the program showed, asked and stored.
struct Shown
{
    QImage hourly;          // the hourly planner page
    QImage weekly;          // the weekly planner page
    QImage hourPanel;       // the banner with the map's hour
    QImage pointPanel;      // the banner after the click on the map
    QString pointQuery;     // the point's request
    QByteArray cache;       // skyv.dat after the start
};

} // namespace

class TestPlannersMapPoint : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY2(m_x.start(), "Xvfb did not start"); }
    void cleanupTestCase() { m_x.stop(); }

    void plannersAndTheMapPointForecast()
    {
        const std::optional<Shown> shown = Run(QStringLiteral("C.UTF-8"));
        QVERIFY(shown);

        // The start shows the first product: the hourly planner, its day bands, the Time row
        // and the blue labels of the hourly table.
        const QImage &hourly = shown->hourly;
        const int dayBands = BandPixels(hourly, "hourlya.jpg") + BandPixels(hourly, "dailya.jpg");
        const int nightBands = BandPixels(hourly, "hourlyn.jpg") + BandPixels(hourly, "dailyn.jpg");
        QVERIFY2(dayBands > 2 * 4000 && nightBands < 100,
                 qPrintable(QStringLiteral("day %1, night %2 band pixels").arg(dayBands).arg(nightBands)));
        QVERIFY2(ColourCount(hourly, qRgb(0xff, 0xff, 0xcc)) > 12 * 30 * 10, "no Time row");
        QVERIFY2(ColourCount(hourly, qRgb(0x99, 0xcc, 0xff)) > 10 * 30 * 10, "no label cells");

        const QImage &weekly = shown->weekly;
        QVERIFY2(BandPixels(weekly, "weeklya.jpg") > 4000, "no day band");
        QVERIFY2(BandPixels(weekly, "weeklyn.jpg") > 4000, "no night band");
        QVERIFY2(ColourCount(weekly, qRgb(0x99, 0xcc, 0xff)) > 2 * 12 * 30 * 10, "no date rows");
        QVERIFY2(ColourCount(weekly, qRgb(0xff, 0xff, 0xcc)) > 2 * 12 * 30 * 10, "no day rows");

        // The point's query names its degrees with a point, and its panel replaced the hour's.
        static const QRegularExpression degrees(QStringLiteral("lat=-?[0-9]+(\\.[0-9]+)?&long=-?[0-9]+(\\.[0-9]+)?&"));
        QVERIFY2(degrees.match(shown->pointQuery).hasMatch(), qPrintable(shown->pointQuery));
        QVERIFY2(Differ(shown->pointPanel, shown->hourPanel), "the banner kept the hour's panel");
        QVERIFY2(ColourCount(shown->pointPanel, qRgb(0xff, 0xff, 0xcc)) > 150 * 12, "no header cell");
        QVERIFY2(ColourCount(shown->pointPanel, qRgb(0x00, 0x33, 0x99)) > 150 * 40, "no body cell");
        m_inC = shown;
    }

    // A user in Germany sees the same pages and panel, asks for the same point and stores the
    // same data.
    void sameInAGermanLocale()
    {
        const UserLocale german;
        if (!german.active())
            QSKIP("the locale de_DE.UTF-8 is not installed (scripts/setup-deps generates it)");
        if (!m_inC)
            QSKIP("the run in C.UTF-8 did not finish");
        const std::optional<Shown> shown = Run(QStringLiteral("de_DE.UTF-8"));
        QVERIFY(shown);
        QCOMPARE(shown->pointQuery, m_inC->pointQuery);
        QVERIFY2(shown->cache == m_inC->cache, "skyv.dat differs (kept as skyv-*.dat in the build folder)");
        QVERIFY2(!Differ(shown->hourly, m_inC->hourly), "the hourly planner differs");
        QVERIFY2(!Differ(shown->weekly, m_inC->weekly), "the weekly planner differs");
        QVERIFY2(!Differ(shown->pointPanel, m_inC->pointPanel), "the point's panel differs");
    }

private:
    // One run in the user's locale `lang`: the hourly planner after the start, the weekly
    // planner, the forecast maps and a click on the map. The screenshots and skyv.dat are kept
    // in the build folder, named after the locale.
    std::optional<Shown> Run(const QString &lang)
    {
        std::optional<Shown> result;
        RunInto(lang, result);
        return result;
    }

    void RunInto(const QString &lang, std::optional<Shown> &result)
    {
        QVERIFY2(!FakeTimeLibrary().isEmpty(), "libfaketime is missing (Debian package faketime)");
        LocalServer server;
        QVERIFY2(server.startOnPort(ServerPort, {QStringLiteral("--clock"), ServerClock}),
                 "the server table's port stays taken by another process");
        ProgramHome home;
        home.storeLocations({PlannerChicago}, server.baseUrl() + QStringLiteral("/nexrad"));
        QProcess program;
        ProgramGuard guard{program};
        StartProgram(program, Program, AtPcMoment(home.environment(m_x.display()), lang));
        const QString cache = home.cacheFile();
        const bool started = WaitFor(
            [&] {
                const auto window = MainWindow(m_x);
                return window && window->Viewable && LineCount(cache) == CacheLinesPerLocation;
            },
            120000);
        QVERIFY2(started, qPrintable(QStringLiteral("start-up did not finish: %1 cache lines").arg(LineCount(cache))));
        QTest::qWait(2000); // let the window paint
        const auto window = MainWindow(m_x);
        QVERIFY(window && window->Viewable);
        const QString suffix = QLatin1Char('-') + QString(lang).section(QLatin1Char('.'), 0, 0) + QStringLiteral(".png");
        const auto shot = [&](const QString &name) {
            const QImage image = m_x.screenshot(window->Geometry);
            image.save(QStringLiteral(SKYVANE_BINARY_DIR "/") + name + suffix);
            return image;
        };
        Shown shown;
        QFile stored(cache);
        QVERIFY(stored.open(QIODevice::ReadOnly));
        // Icon paths name the home, which differs from run to run.
        shown.cache = stored.readAll().replace(home.appPath().toUtf8(), "AppPath");
        QFile kept(QStringLiteral(SKYVANE_BINARY_DIR "/skyv-") + QString(lang).section(QLatin1Char('.'), 0, 0)
                   + QStringLiteral(".dat"));
        if (kept.open(QIODevice::WriteOnly))
            kept.write(shown.cache);

        // The start shows the first product: the hourly planner.
        shown.hourly = shot(QStringLiteral("planner-hourly")).copy(DisplayArea);

        // The weekly planner: the entry after the hourly one in the product list.
        QVERIFY(m_x.clickAt(*window, ProductList));
        QTest::qWait(500);
        QVERIFY(m_x.pressKey(QStringLiteral("Down")));
        QVERIFY(m_x.pressKey(QStringLiteral("Return")));
        QTest::qWait(2500);
        shown.weekly = shot(QStringLiteral("planner-weekly")).copy(DisplayArea);

        // The forecast maps: the map of the first product, and the forecast panel of its hour.
        QVERIFY(m_x.clickAt(*window, CategoryList));
        QTest::qWait(500);
        QVERIFY(m_x.pressKey(QStringLiteral("Down")));
        QVERIFY(m_x.pressKey(QStringLiteral("Return")));
        QTest::qWait(4000);
        shown.hourPanel = shot(QStringLiteral("map-hour-panel")).copy(Banner);
        server.clearLog();

        // A click on the map: the point's query, and its panel in the banner.
        QVERIFY(m_x.clickAt(*window, DisplayArea.topLeft() + QPoint(300, 150)));
        const bool asked = WaitFor(
            [&] {
                for (const QString &request : server.requestLog())
                    if (request.contains(QStringLiteral("forecast.asp?lat="))) {
                        shown.pointQuery = request;
                        return true;
                    }
                return false;
            },
            20000);
        QVERIFY2(asked, qPrintable(server.requestLog().join(QLatin1Char('\n'))));
        QTest::qWait(1500);
        shown.pointPanel = shot(QStringLiteral("map-point-panel")).copy(Banner);

        StopProgram(program);
        result = shown;
    }

    std::optional<Shown> m_inC;
    XvfbDisplay m_x;
};

QTEST_MAIN(TestPlannersMapPoint)
#include "tst_plannersmappoint.moc"
