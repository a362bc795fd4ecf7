// The real program under Xvfb against skyvane-server: a start with two locations runs the
// whole start-up chain and shows the main window; with a tray host the temperature shows in
// the tray and every way back to a hidden main window works; a first run downloads nothing;
// with the server down the program says so and ends.
//
// The program was built for the server table on SKYVANE_SERVER_PORT, so the server runs on
// that port here (CTest keeps the tests that use it from running at the same time).

#include "core/LocationKeys.h"
#include "core/LocationProfile.h"
#include "core/SettingsKeys.h"
#include "core/WeatherState.h"
#include "tests/support/LocalServer.h"
#include "tests/support/PortWait.h"
#include "tests/support/XvfbDisplay.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

namespace {

const QString Program = QStringLiteral(SKYVANE_PROGRAM);
constexpr int ServerPort = SKYVANE_SERVER_PORT;
constexpr int CacheLinesPerLocation = 1143;
constexpr int PortWaitMs = 240000;

struct Place
{
    const char *zip, *city, *state, *county, *area, *zone, *lat, *lon, *title, *stateLong, *dst, *office,
        *site, *siteLat, *siteLon;
};

const Place Chicago{"60601", "Chicago", "IL", "Cook", "312", "-6", "41.89", "-87.62", "Chicago, IL", "Illinois", "1",
                    "LOT", "klot", "41.6045", "-88.0847"};
const Place Phoenix{"85004", "Phoenix", "AZ", "Maricopa", "602", "-7", "33.45", "-112.07", "Phoenix, AZ", "Arizona", "0",
                    "PSR", "kiwa", "33.2891", "-111.67"};

void FillProfile(LocationProfile &p, const Place &place, const QString &radarServer)
{
    p[Profile::ZipCode] = place.zip;
    p[Profile::City] = place.city;
    p[Profile::State] = place.state;
    p[Profile::County] = place.county;
    p[Profile::AreaCode] = place.area;
    p[Profile::TimeZone] = place.zone;
    p[Profile::Latitude] = place.lat;
    p[Profile::Longitude] = place.lon;
    p[Profile::Title] = place.title;
    p[Profile::StateLong] = place.stateLong;
    p[Profile::Dst] = place.dst;
    p[Profile::NWSForecastOffice] = place.office;
    p[Profile::NEXRADLocation] = place.site;
    p[Profile::NEXRADLatitude] = place.siteLat;
    p[Profile::NEXRADLongitude] = place.siteLon;
    p[Profile::NEXRADServer] = radarServer;
}

// A user's home for one run of the program: settings, data and runtime folders of its own.
struct Home
{
    QTemporaryDir dir;
    QString config() const { return dir.filePath(QStringLiteral("config")); }
    QString data() const { return dir.filePath(QStringLiteral("data")); }
    QString runtime() const { return dir.filePath(QStringLiteral("run")); }
    QString appPath() const { return data() + QStringLiteral("/skyvane"); }

    Home()
    {
        QDir().mkpath(config());
        QDir().mkpath(data());
        QDir().mkpath(runtime());
        QFile::setPermissions(runtime(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Stores the locations the way a finished setup leaves them.
    void seed(const QList<Place> &places, const QString &radarServer) const
    {
        qputenv("XDG_CONFIG_HOME", config().toLocal8Bit());
        WeatherState &state = State();
        state.reset();
        for (int slot = 0; slot < places.size(); ++slot)
            FillProfile(state.LocationProfiles[static_cast<size_t>(slot)], places[slot], radarServer);
        state.LocationIndexMax = QString::number(places.size() - 1);
        state.LocationIndex = 0;
        state.EmailAddress = QStringLiteral("user@example.com");
        state.EmailOption = QStringLiteral("1");
        SaveSettingsKey();
        SaveLocationKeys();
    }

    void start(QProcess &program, const XvfbDisplay &x) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.insert(QStringLiteral("DISPLAY"), x.display());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config());
        env.insert(QStringLiteral("XDG_DATA_HOME"), data());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime());
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(Program, {});
    }
};

// The program's main window: the 824 x 590 window named Skyvane.
std::optional<XWindow> MainWindow(const XvfbDisplay &x)
{
    for (const XWindow &w : x.windowsNamed(QStringLiteral("Skyvane")))
        if (w.Geometry.size() == QSize(824, 590))
            return w;
    return std::nullopt;
}

bool WaitFor(const std::function<bool()> &condition, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        if (condition())
            return true;
        QTest::qWait(200);
    }
    return condition();
}

int LineCount(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return static_cast<int>(file.readAll().count("\r\n"));
}

// Whether `log` holds, in this order, a request matching each pattern.
QString MissingInOrder(const QStringList &log, const QStringList &patterns)
{
    qsizetype from = 0;
    for (const QString &pattern : patterns) {
        const QRegularExpression re(pattern);
        qsizetype at = from;
        while (at < log.size() && !re.match(log[at]).hasMatch())
            ++at;
        if (at == log.size())
            return pattern;
        from = at + 1;
    }
    return QString();
}

// Runs an X tool on the test's display and gives its output.
QString RunX(const XvfbDisplay &x, const QString &tool, const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), x.display());
    process.setProcessEnvironment(env);
    process.start(tool, arguments);
    process.waitForFinished(10000);
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

void Click(const XvfbDisplay &x, const QPoint &at, int button = 1)
{
    RunX(x, QStringLiteral("xdotool"),
         {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()), QStringLiteral("click"),
          QString::number(button)});
}

// The program's icons docked in the tray host, on screen, left to right.
QList<QRect> TrayIcons(const XvfbDisplay &x)
{
    // Lines such as:  0x400017 "skyvane": ("skyvane" "skyvane")  22x22+0+0  +1235+1
    static const QRegularExpression icon(
        QStringLiteral(R"("skyvane": \("skyvane" "skyvane"\)\s+(\d+)x(\d+)\+-?\d+\+-?\d+\s+\+(-?\d+)\+(-?\d+))"));
    QList<QRect> icons;
    const QString tree = RunX(x, QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")});
    bool inPanel = false;
    for (const QString &line : tree.split(QLatin1Char('\n'))) {
        if (line.contains(QStringLiteral("\"panel\"")))
            inPanel = true;
        else if (inPanel && !line.startsWith(QStringLiteral("        ")))
            inPanel = false;
        const QRegularExpressionMatch m = icon.match(line);
        if (inPanel && m.hasMatch())
            icons << QRect(m.captured(3).toInt(), m.captured(4).toInt(), m.captured(1).toInt(), m.captured(2).toInt());
    }
    std::sort(icons.begin(), icons.end(), [](const QRect &a, const QRect &b) { return a.x() < b.x(); });
    return icons;
}

bool MainWindowShown(const XvfbDisplay &x)
{
    const auto window = MainWindow(x);
    return window && window->Viewable;
}

void StopProgram(QProcess &program);

// Stops the program when a check fails half-way, so the next test starts from nothing.
struct ProgramGuard
{
    QProcess &program;
    ~ProgramGuard() { StopProgram(program); }
};

void StopProgram(QProcess &program)
{
    if (program.state() == QProcess::NotRunning)
        return;
    program.terminate();
    if (!program.waitForFinished(10000)) {
        program.kill();
        program.waitForFinished(5000);
    }
}

} // namespace

class TestEndToEnd : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY2(m_x.start(), "Xvfb did not start");
    }
    void init()
    {
        QVERIFY2(WaitForFreePort(ServerPort, PortWaitMs), "the server table's port stays taken by another process");
    }
    void cleanupTestCase() { m_x.stop(); }

    void startUpRunsTheChainAndShowsTheWindow()
    {
        LocalServer server;
        QVERIFY(server.start({QStringLiteral("--port"), QString::number(ServerPort)}));
        Home home;
        home.seed({Chicago, Phoenix}, server.baseUrl() + QStringLiteral("/nexrad"));
        QProcess program;
        ProgramGuard guard{program};
        home.start(program, m_x);
        const QString cache = home.appPath() + QStringLiteral("/skyv.dat");
        const bool started = WaitFor(
            [&] {
                const auto window = MainWindow(m_x);
                return window && window->Viewable && LineCount(cache) == 2 * CacheLinesPerLocation;
            },
            120000);
        QTest::qWait(1000); // the steps after the window: alerts and the timers
        QVERIFY2(started, qPrintable(QStringLiteral("start-up did not finish: %1 cache lines, log:\n%2")
                                         .arg(LineCount(cache))
                                         .arg(server.requestLog().join('\n'))));
        QCOMPARE(program.state(), QProcess::Running);

        const QStringList log = server.requestLog();
        const QString missing = MissingInOrder(
            log, {R"(^/skyvane/config/hosts\.xml$)",
                  R"(^/skyvane/data/forecast\.asp\?pc=60601&pc=85004&t=xml&d=meta$)",
                  R"(^/skyvane/products/products\.\d\dz\.sys\.4$)",
                  R"(^/skyvane/products/sectors\.\d\dz\.sys$)",
                  R"(^/skyvane/data/forecast\.asp\?pc=60601&pc=85004&t=xml&d=current$)",
                  R"(^/skyvane/data/forecast\.asp\?pc=60601&pc=85004&st=.*&et=.*&t=xml$)",
                  R"(^/skyvane/data/forecast\.asp\?pc=60601&pc=85004&t=xml&fcsttype=extended$)",
                  R"(^/nexrad/.*SI\.klot/latest\.gif$)", R"(^/nexrad/.*SI\.kiwa/latest\.gif$)",
                  R"(^/skyvane/messages/messages\.4$)"});
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("not in order: %1\nlog:\n%2").arg(missing, log.join('\n'))));
        QCOMPARE(LineCount(cache), 2 * CacheLinesPerLocation);

        const QStringList frames = QDir(home.appPath() + QStringLiteral("/temp"))
                                       .entryList({QStringLiteral("nexr.*.png")}, QDir::Files);
        QVERIFY2(frames.filter(QStringLiteral("nexr.klot.")).size() >= 1, qPrintable(frames.join(' ')));
        QVERIFY2(frames.filter(QStringLiteral("nexr.kiwa.")).size() >= 1, qPrintable(frames.join(' ')));

        const auto window = MainWindow(m_x);
        QVERIFY(window && window->Viewable);
        const QImage shot = m_x.screenshot(window->Geometry);
        QVERIFY(!shot.isNull());
        QSet<QRgb> colours;
        for (int y = 0; y < shot.height(); y += 2)
            for (int x = 0; x < shot.width(); x += 2)
                colours.insert(shot.pixel(x, y));
        QVERIFY2(colours.size() > 16, qPrintable(QStringLiteral("%1 colours").arg(colours.size())));
        shot.save(QStringLiteral(SKYVANE_BINARY_DIR "/endtoend-main-window.png"));

        StopProgram(program);
    }

    void trayAndEveryWayBackToTheMainWindow()
    {
        LocalServer server;
        QVERIFY(server.start({QStringLiteral("--port"), QString::number(ServerPort)}));
        QProcess tray;
        QProcessEnvironment trayEnv = QProcessEnvironment::systemEnvironment();
        trayEnv.insert(QStringLiteral("DISPLAY"), m_x.display());
        tray.setProcessEnvironment(trayEnv);
        tray.start(QStringLiteral("trayer"), {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"),
                                             QStringLiteral("right"), QStringLiteral("--widthtype"),
                                             QStringLiteral("request"), QStringLiteral("--height"), QStringLiteral("24")});
        QVERIFY2(tray.waitForStarted(10000), "trayer did not start");
        struct TrayGuard
        {
            QProcess &p;
            ~TrayGuard() { StopProgram(p); }
        } trayGuard{tray};

        Home home;
        home.seed({Chicago, Phoenix}, server.baseUrl() + QStringLiteral("/nexrad"));
        QProcess program;
        ProgramGuard guard{program};
        home.start(program, m_x);
        QVERIFY(WaitFor([&] { return MainWindowShown(m_x) && TrayIcons(m_x).size() >= 2; }, 120000));
        QVERIFY2(server.requestLog().contains(QStringLiteral("/skyvane/messages/messages.4")),
                 "no server messages fetched at start-up");

        // The temperature: two or three icons, each a picture and not an empty square.
        QTest::qWait(1000);
        const QList<QRect> icons = TrayIcons(m_x);
        QVERIFY2(icons.size() == 2 || icons.size() == 3, qPrintable(QString::number(icons.size())));
        for (const QRect &icon : icons) {
            const QImage shot = m_x.screenshot(icon);
            QSet<QRgb> colours;
            for (int py = 0; py < shot.height(); ++py)
                for (int px = 0; px < shot.width(); ++px)
                    colours.insert(shot.pixel(px, py));
            QVERIFY2(colours.size() > 4, qPrintable(QStringLiteral("icon at %1,%2 is blank").arg(icon.x()).arg(icon.y())));
        }
        m_x.screenshot(icons.first().united(icons.last()).adjusted(-4, -1, 4, 1))
            .save(QStringLiteral(SKYVANE_BINARY_DIR "/endtoend-tray.png"));

        const XWindow main = *MainWindow(m_x);
        const QPoint exitButton = main.Geometry.topLeft() + QPoint(758 + 12, 530 + 12);
        const auto hideMainWindow = [&] {
            Click(m_x, exitButton);
            return WaitFor([&] { return !MainWindowShown(m_x); }, 10000);
        };

        // From the tray.
        QVERIFY(hideMainWindow());
        Click(m_x, icons.first().center());
        QVERIFY2(WaitFor([&] { return MainWindowShown(m_x); }, 10000), "a left click on the tray did not bring it back");

        // From the ticker strip.
        QVERIFY(hideMainWindow());
        const QList<XWindow> tickers = m_x.windowsNamed(QStringLiteral("Skyvane Ticker"));
        QCOMPARE(tickers.size(), 1);
        Click(m_x, tickers.first().Geometry.topLeft() + QPoint(tickers.first().Geometry.width() / 2, 17));
        QVERIFY2(WaitFor([&] { return MainWindowShown(m_x); }, 10000), "a left click on the ticker did not bring it back");

        // From a second start of the program, which ends at once.
        QVERIFY(hideMainWindow());
        QProcess second;
        home.start(second, m_x);
        QVERIFY(second.waitForFinished(60000));
        QCOMPARE(second.exitCode(), 0);
        QVERIFY2(WaitFor([&] { return MainWindowShown(m_x); }, 10000), "a second start did not bring it back");

        // Exit from the tray's menu (its last item) saves everything and ends, leaving no icon.
        QFile::remove(home.config() + QStringLiteral("/skyvane/HKCU.ini"));
        Click(m_x, icons.first().center(), 3);
        QTest::qWait(1000);
        QVERIFY(m_x.pressKey(QStringLiteral("Up")));
        QVERIFY(m_x.pressKey(QStringLiteral("Return")));
        QVERIFY(program.waitForFinished(20000));
        QVERIFY(QFile::exists(home.config() + QStringLiteral("/skyvane/HKCU.ini")));
        QVERIFY(WaitFor([&] { return TrayIcons(m_x).isEmpty(); }, 10000));
    }

    void firstRunDownloadsNothing()
    {
        LocalServer server;
        QVERIFY(server.start({QStringLiteral("--port"), QString::number(ServerPort)}));
        Home home; // nothing stored
        QProcess program;
        ProgramGuard guard{program};
        home.start(program, m_x);
        QVERIFY(WaitFor([&] { const auto w = MainWindow(m_x); return w && w->Viewable; }, 60000));
        QTest::qWait(2000);
        QCOMPARE(program.state(), QProcess::Running); // the wizard waits for the user
        QCOMPARE(server.requestLog(), QStringList{QStringLiteral("/skyvane/config/hosts.xml")});
        QVERIFY(!QFile::exists(home.appPath() + QStringLiteral("/skyv.dat")));
        StopProgram(program);
    }

    void unreachableServerEndsTheProgram()
    {
        Home home;
        home.seed({Chicago}, QStringLiteral("http://127.0.0.1:%1/nexrad").arg(ServerPort));
        QProcess program;
        ProgramGuard guard{program};
        home.start(program, m_x);
        // Only the message box comes up: no main window.
        QVERIFY(WaitFor([&] { return !m_x.viewableWindows().isEmpty(); }, 60000));
        const QList<XWindow> shown = m_x.viewableWindows();
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown.first().Geometry.width() < 824);
        QVERIFY(!MainWindow(m_x) || !MainWindow(m_x)->Viewable);
        QVERIFY(m_x.pressKey(QStringLiteral("Return")));
        QVERIFY(program.waitForFinished(20000));
        QVERIFY(!QFile::exists(home.appPath() + QStringLiteral("/skyv.dat")));
    }

private:
    XvfbDisplay m_x;
};

QTEST_MAIN(TestEndToEnd)
#include "tst_endtoend.moc"
