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
// The program was built for the server table on SKYVANE_SERVER_PORT, so the server runs on
// that port here (CTest keeps the tests that use it from running at the same time).

#include "tests/support/FastClock.h"
#include "tests/support/LocalServer.h"
#include "tests/support/ProgramHome.h"
#include "tests/support/ProgramScreen.h"

#include <QHash>
#include <QTest>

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

// The program's clock starts at the PC moment and runs on; its timers keep the real pace.
QProcessEnvironment AtPcMoment(QProcessEnvironment env)
{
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

} // namespace

class TestPlannersMapPoint : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY2(m_x.start(), "Xvfb did not start"); }
    void cleanupTestCase() { m_x.stop(); }

    void plannersAndTheMapPointForecast()
    {
        QVERIFY2(!FakeTimeLibrary().isEmpty(), "libfaketime is missing (Debian package faketime)");
        LocalServer server;
        QVERIFY2(server.startOnPort(ServerPort, {QStringLiteral("--clock"), ServerClock}),
                 "the server table's port stays taken by another process");
        ProgramHome home;
        home.storeLocations({PlannerChicago}, server.baseUrl() + QStringLiteral("/nexrad"));
        QProcess program;
        ProgramGuard guard{program};
        StartProgram(program, Program, AtPcMoment(home.environment(m_x.display())));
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
        const auto shot = [&](const QString &name) {
            const QImage image = m_x.screenshot(window->Geometry);
            image.save(QStringLiteral(SKYVANE_BINARY_DIR "/") + name);
            return image;
        };

        // The start shows the first product: the hourly planner, its day bands, the Time row
        // and the blue labels of the hourly table.
        const QImage hourly = shot(QStringLiteral("planner-hourly.png")).copy(DisplayArea);
        const int dayBands = BandPixels(hourly, "hourlya.jpg") + BandPixels(hourly, "dailya.jpg");
        const int nightBands = BandPixels(hourly, "hourlyn.jpg") + BandPixels(hourly, "dailyn.jpg");
        QVERIFY2(dayBands > 2 * 4000 && nightBands < 100,
                 qPrintable(QStringLiteral("day %1, night %2 band pixels").arg(dayBands).arg(nightBands)));
        QVERIFY2(ColourCount(hourly, qRgb(0xff, 0xff, 0xcc)) > 12 * 30 * 10, "no Time row");
        QVERIFY2(ColourCount(hourly, qRgb(0x99, 0xcc, 0xff)) > 10 * 30 * 10, "no label cells");

        // The weekly planner: the entry after the hourly one in the product list.
        QVERIFY(m_x.clickAt(*window, ProductList));
        QTest::qWait(500);
        QVERIFY(m_x.pressKey(QStringLiteral("Down")));
        QVERIFY(m_x.pressKey(QStringLiteral("Return")));
        QTest::qWait(2500);
        const QImage weekly = shot(QStringLiteral("planner-weekly.png")).copy(DisplayArea);
        QVERIFY2(BandPixels(weekly, "weeklya.jpg") > 4000, "no day band");
        QVERIFY2(BandPixels(weekly, "weeklyn.jpg") > 4000, "no night band");
        QVERIFY2(ColourCount(weekly, qRgb(0x99, 0xcc, 0xff)) > 2 * 12 * 30 * 10, "no date rows");
        QVERIFY2(ColourCount(weekly, qRgb(0xff, 0xff, 0xcc)) > 2 * 12 * 30 * 10, "no day rows");

        // The forecast maps: the map of the first product, and the forecast panel of its hour.
        QVERIFY(m_x.clickAt(*window, CategoryList));
        QTest::qWait(500);
        QVERIFY(m_x.pressKey(QStringLiteral("Down")));
        QVERIFY(m_x.pressKey(QStringLiteral("Return")));
        QTest::qWait(4000);
        const QImage hourPanel = shot(QStringLiteral("map-hour-panel.png")).copy(Banner);
        server.clearLog();

        // A click on the map: the point's query, and its panel in the banner.
        QVERIFY(m_x.clickAt(*window, DisplayArea.topLeft() + QPoint(300, 150)));
        const bool asked = WaitFor(
            [&] {
                for (const QString &request : server.requestLog())
                    if (request.contains(QStringLiteral("forecast.asp?lat=")))
                        return true;
                return false;
            },
            20000);
        QVERIFY2(asked, qPrintable(server.requestLog().join(QLatin1Char('\n'))));
        QTest::qWait(1500);
        const QImage pointPanel = shot(QStringLiteral("map-point-panel.png")).copy(Banner);
        QVERIFY2(Differ(pointPanel, hourPanel), "the banner kept the hour's panel");
        QVERIFY2(ColourCount(pointPanel, qRgb(0xff, 0xff, 0xcc)) > 150 * 12, "no header cell");
        QVERIFY2(ColourCount(pointPanel, qRgb(0x00, 0x33, 0x99)) > 150 * 40, "no body cell");

        StopProgram(program);
    }

private:
    XvfbDisplay m_x;
};

QTEST_MAIN(TestPlannersMapPoint)
#include "tst_plannersmappoint.moc"
