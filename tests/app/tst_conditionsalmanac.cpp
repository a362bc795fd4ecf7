// The real program under Xvfb against skyvane-server with three locations: the start-up writes
// every location's sun and moon times into skyv.dat, and the main window's conditions panel
// shows the current location's observation with its sky picture.
//
// The program was built for the server table on SKYVANE_SERVER_PORT, so the server runs on
// that port here (CTest keeps the tests that use it from running at the same time).

#include "core/CacheDataFile.h"
#include "core/LocationKeys.h"
#include "core/SettingsKeys.h"
#include "core/TimeHelpers.h"
#include "core/WeatherState.h"
#include "products/Almanac.h"
#include "products/AlmanacModule.h"
#include "tests/support/LocalServer.h"
#include "tests/support/PortWait.h"
#include "tests/support/ProgramHome.h"
#include "tests/support/ProgramScreen.h"

#include <QFile>
#include <QSet>
#include <QTest>

namespace {

const QString Program = QStringLiteral(SKYVANE_PROGRAM);
constexpr int ServerPort = SKYVANE_SERVER_PORT;
constexpr int CacheLinesPerLocation = 1143;
constexpr int PortWaitMs = 240000;
// Where the conditions banner sits in the main window.
const QRect Banner(12, 70, 150, 144);

struct Place
{
    const char *zip, *city, *state, *zone, *lat, *lon, *dst, *site;
};

// Three zones and latitudes: Chicago keeps daylight time, Phoenix does not, Anchorage is far north.
const Place Places[] = {
    {"60601", "Chicago", "IL", "-6", "41.89", "-87.62", "1", "klot"},
    {"85004", "Phoenix", "AZ", "-7", "33.45", "-112.07", "0", "kiwa"},
    {"99501", "Anchorage", "AK", "-9", "61.22", "-149.88", "1", "pahg"},
};
constexpr int PlaceCount = 3;

// HKCU.ini's location keys as a finished setup leaves them.
void Seed(const ProgramHome &home, const QString &radarServer)
{
    home.useSettings();
    WeatherState &state = State();
    state.reset();
    for (int slot = 0; slot < PlaceCount; ++slot) {
        const Place &place = Places[slot];
        LocationProfile &p = state.LocationProfiles[static_cast<size_t>(slot)];
        p[Profile::ZipCode] = place.zip;
        p[Profile::City] = place.city;
        p[Profile::State] = place.state;
        p[Profile::TimeZone] = place.zone;
        p[Profile::Latitude] = place.lat;
        p[Profile::Longitude] = place.lon;
        p[Profile::Title] = QStringLiteral("%1, %2").arg(QLatin1String(place.city), QLatin1String(place.state));
        p[Profile::Dst] = place.dst;
        p[Profile::NEXRADLocation] = QString::fromLatin1(place.site).toUpper();
        p[Profile::NEXRADServer] = radarServer;
    }
    state.LocationIndexMax = QString::number(PlaceCount - 1);
    state.LocationIndex = 0;
    SaveSettingsKey();
    SaveLocationKeys();
}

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
    void init()
    {
        QVERIFY2(WaitForFreePort(ServerPort, PortWaitMs), "the server table's port stays taken by another process");
    }
    void cleanupTestCase() { m_x.stop(); }

    void startWritesTheAlmanacAndShowsTheConditionsPanel()
    {
        LocalServer server;
        QVERIFY(server.start({QStringLiteral("--port"), QString::number(ServerPort)}));
        ProgramHome home;
        Seed(home, server.baseUrl() + QStringLiteral("/nexrad"));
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
