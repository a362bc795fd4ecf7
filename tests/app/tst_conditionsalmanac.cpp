// The real program under Xvfb against skyvane-server with three locations: the start-up writes
// every location's sun and moon times into skyv.dat, and the main window's conditions panel
// shows the current location's observation with its sky picture.
//
// The program was built for the server table on SKYVANE_SERVER_PORT, so the server runs on
// that port here (CTest keeps the tests that use it from running at the same time).

#include "core/CacheDataFile.h"
#include "core/TimeHelpers.h"
#include "core/WeatherState.h"
#include "products/Almanac.h"
#include "products/AlmanacModule.h"
#include "tests/support/LocalServer.h"
#include "tests/support/ProgramHome.h"
#include "tests/support/ProgramScreen.h"

#include <QFile>
#include <QSet>
#include <QTest>

namespace {

const QString Program = QStringLiteral(SKYVANE_PROGRAM);
constexpr int ServerPort = SKYVANE_SERVER_PORT;
// Where the conditions banner sits in the main window.
const QRect Banner(12, 70, 150, 144);

// Three zones and latitudes: Chicago keeps daylight time, Phoenix does not, Anchorage is far north.
const QList<Place> Places = {
    {.zip = "60601", .city = "Chicago", .state = "IL", .zone = "-6", .lat = "41.89", .lon = "-87.62",
     .title = "Chicago, IL", .dst = "1", .site = "KLOT"},
    {.zip = "85004", .city = "Phoenix", .state = "AZ", .zone = "-7", .lat = "33.45", .lon = "-112.07",
     .title = "Phoenix, AZ", .dst = "0", .site = "KIWA"},
    {.zip = "99501", .city = "Anchorage", .state = "AK", .zone = "-9", .lat = "61.22", .lon = "-149.88",
     .title = "Anchorage, AK", .dst = "1", .site = "PAHG"},
};
const int PlaceCount = static_cast<int>(Places.size());

// The four texts the almanac must hold for a location on a PC date.
QStringList ExpectedAlmanac(const LocationProfile &profile, const QDate &date)
{
    QString rise, set, moonRise, moonSet;
    AlmanacModule::CalculateRiseSet(date.year(), date.month(), date.day(), AlmanacZoneHours(profile, date),
                                    profile[Profile::Latitude].toDouble(), -profile[Profile::Longitude].toDouble(),
                                    rise, set, moonRise, moonSet);
    return {rise, set, moonRise, moonSet};
}

} // namespace

class TestConditionsAlmanac : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY2(m_x.start(), "Xvfb did not start"); }
    void cleanupTestCase() { m_x.stop(); }

    void startWritesTheAlmanacAndShowsTheConditionsPanel()
    {
        LocalServer server;
        QVERIFY2(server.startOnPort(ServerPort), "the server table's port stays taken by another process");
        ProgramHome home;
        home.storeLocations(Places, server.baseUrl() + QStringLiteral("/nexrad"));
        const QDate dayBefore = PcNow().date();
        QProcess program;
        ProgramGuard guard{program};
        StartProgram(program, Program, home.environment(m_x.display()));
        const QString cache = home.cacheFile();
        const bool started = WaitFor(
            [&] {
                const auto window = MainWindow(m_x);
                return window && window->Viewable && LineCount(cache) == PlaceCount * CacheLinesPerLocation;
            },
            120000);
        QVERIFY2(started, qPrintable(QStringLiteral("start-up did not finish: %1 cache lines").arg(LineCount(cache))));
        QTest::qWait(1500); // let the window paint
        const QDate dayAfter = PcNow().date();

        // skyv.dat holds each location's four texts of the PC's date.
        WeatherState &state = State();
        state.AppPath = home.appPath();
        state.LocationIndexMax = QString::number(PlaceCount - 1);
        ReadDataFile();
        for (int slot = 0; slot < PlaceCount; ++slot) {
            const AlmanacRecord &a = state.AlmanacRecords[static_cast<size_t>(slot)];
            const QStringList stored{a.SunRise, a.SunSet, a.MoonRise, a.MoonSet};
            const LocationProfile &profile = state.LocationProfiles[static_cast<size_t>(slot)];
            QVERIFY2(stored == ExpectedAlmanac(profile, dayBefore) || stored == ExpectedAlmanac(profile, dayAfter),
                     qPrintable(QStringLiteral("slot %1: %2").arg(slot).arg(stored.join(QStringLiteral(" | ")))));
            // Below the polar circle the Sun rises and sets every day.
            QVERIFY(!a.SunRise.isEmpty() && !a.SunSet.isEmpty());
        }

        // The panel: the pale header, the blue body and the observation's sky picture in it.
        const auto window = MainWindow(m_x);
        QVERIFY(window && window->Viewable);
        const QImage shot = m_x.screenshot(window->Geometry);
        QVERIFY(!shot.isNull());
        shot.save(QStringLiteral(SKYVANE_BINARY_DIR "/conditions-main-window.png"));
        const QImage panel = shot.copy(Banner);
        panel.save(QStringLiteral(SKYVANE_BINARY_DIR "/conditions-panel.png"));
        QVERIFY2(ColourCount(panel, qRgb(0xff, 0xff, 0xcc)) > 150 * 12, "no header cell");
        QVERIFY2(ColourCount(panel, qRgb(0x00, 0x33, 0x99)) > 150 * 40, "no body cell");

        const QString icon = state.CurrentObservations[0].Icon;
        QVERIFY2(!icon.isEmpty() && QFile::exists(icon), qPrintable(icon));
        QSet<QRgb> iconColours;
        const QImage picture(icon);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                iconColours.insert(picture.pixel(x, y) & 0xffffff);
        for (QRgb other : {0x003399u, 0xffffccu, 0x000000u, 0xffffffu})
            iconColours.remove(other);
        int pictured = 0;
        for (int y = 0; y < panel.height(); ++y)
            for (int x = 0; x < panel.width(); ++x)
                pictured += iconColours.contains(panel.pixel(x, y) & 0xffffff);
        QVERIFY2(pictured > 40 * 30 / 3, qPrintable(QStringLiteral("%1 pixels of %2").arg(pictured).arg(icon)));

        StopProgram(program);
    }

private:
    XvfbDisplay m_x;
};

QTEST_MAIN(TestConditionsAlmanac)
#include "tst_conditionsalmanac.moc"
