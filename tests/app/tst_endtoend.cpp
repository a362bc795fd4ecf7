// The real program under Xvfb against skyvane-server: a start with two locations runs the
// whole start-up chain and shows the main window with its banners' pictures, and a map chosen
// afterwards brings its frame and legend; with a tray host the temperature shows in the tray and every way back to a
// hidden main window works; a first run downloads nothing until the setup wizard, driven by
// mouse and keyboard, is done, and then shows the new location's weather, which is still there
// at the next start, and its Cancel ends the program even while the lookup hangs; with the
// server down the program says so and ends; a forecast server that gives nothing and a data
// folder that cannot be made are told.
//
// The program was built for the server table on SKYVANE_SERVER_PORT, so the server runs on
// that port here (CTest keeps the tests that use it from running at the same time).

#include "tests/support/LocalServer.h"
#include "tests/support/ProgramHome.h"
#include "tests/support/ProgramScreen.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

const QString Program = QStringLiteral(SKYVANE_PROGRAM);
constexpr int ServerPort = SKYVANE_SERVER_PORT;

void Start(QProcess &program, const ProgramHome &home, const XvfbDisplay &x)
{
    StartProgram(program, Program, home.environment(x.display()));
}

// What a start with Chicago and Phoenix asks, in this order.
const QStringList StartUpRequests{
    R"(^/skyvane/config/hosts\.xml$)",
    R"(^/skyvane/data/forecast\.asp\?pc=60601&pc=85004&t=xml&d=meta$)",
    R"(^/skyvane/products/products\.\d\dz\.sys\.4$)",
    R"(^/skyvane/products/sectors\.\d\dz\.sys$)",
    R"(^/skyvane/data/forecast\.asp\?pc=60601&pc=85004&t=xml&d=current$)",
    R"(^/skyvane/data/forecast\.asp\?pc=60601&pc=85004&st=.*&et=.*&t=xml$)",
    R"(^/skyvane/data/forecast\.asp\?pc=60601&pc=85004&t=xml&fcsttype=extended$)",
    R"(^/nexrad/.*SI\.klot/latest\.gif$)",
    R"(^/nexrad/.*SI\.kiwa/latest\.gif$)",
    R"(^/skyvane/messages/messages\.4$)",
};

// Where the main window's Menu list (CategorySelection) can be clicked, in window pixels.
const QPoint CategoryListPoint(400, 28);

// Where the wizard's controls are, in its window.
const QPoint TornadoWarning(40, 70);
const QPoint NWSAlertMessage(160, 138);
const QPoint MaximumTemperature(72, 62);
const QPoint HeavyRain(32, 70);

// A key pressed (xdotool's name) or a text typed, to whatever has the focus, with the pause a
// person leaves before the next.
bool Key(const XvfbDisplay &x, const QString &name)
{
    const bool sent = x.pressKey(name);
    QTest::qWait(400);
    return sent;
}

bool Type(const XvfbDisplay &x, const QString &text)
{
    const bool sent = x.typeText(text);
    QTest::qWait(300);
    return sent;
}

// A first run's wizard from the keyboard alone, up to the lookup of Chicago's zip code: Enter
// on the welcome page, the address typed into both boxes, the zip code, Enter.
const QString ChicagoLookup = QStringLiteral("/skyvane/data/location_setup.asp?pc=60601&t=xml");

bool KeysToTheLookup(const XvfbDisplay &x)
{
    return Key(x, QStringLiteral("Return")) && Type(x, QStringLiteral("user@example.com"))
        && Key(x, QStringLiteral("Tab")) && Type(x, QStringLiteral("user@example.com"))
        && Key(x, QStringLiteral("Return")) && Type(x, QStringLiteral("60601")) && Key(x, QStringLiteral("Return"));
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
        QVERIFY2(server.startOnPort(ServerPort), "the server table's port stays taken by another process");
        ProgramHome home;
        home.storeLocations({Chicago, Phoenix}, server.baseUrl() + QStringLiteral("/nexrad"));
        QProcess program;
        ProgramGuard guard{program};
        Start(program, home, m_x);
        const QString cache = home.cacheFile();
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
        const QString missing = MissingInOrder(log, StartUpRequests);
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
        const int colours = ColoursIn(shot);
        QVERIFY2(colours > 16, qPrintable(QStringLiteral("%1 colours").arg(colours)));
        shot.save(QStringLiteral(SKYVANE_BINARY_DIR "/endtoend-main-window.png"));

        // The sponsor banners show their pictures, which the message server's banner pages
        // link: fetched into the temp folder, then drawn in the banner's box.
        const QString banners = QStringLiteral("/skyvane/messages/banners/");
        QVERIFY2(WaitFor(
                     [&] {
                         const QStringList asked = server.requestLog();
                         return asked.contains(banners + "sky468.gif") && asked.contains(banners + "radar150.gif");
                     },
                     30000),
                 qPrintable(server.requestLog().join('\n')));
        const QRect sponsor0(window->Geometry.topLeft() + QPoint(188, 504), QSize(468, 60));
        QVERIFY2(WaitFor([&] { return ColourShare(m_x.screenshot(sponsor0), qRgb(51, 119, 204)) > 0.3; }, 10000),
                 "the banner's sky picture does not show");
        QVERIFY(!QDir(home.appPath() + QStringLiteral("/temp")).entryList({QStringLiteral("sponsor-*")}, QDir::Files).isEmpty());

        // The first product of the served catalogue is a page. Choosing the next category, as
        // the user does in the Menu list, shows its first product, a forecast map: its frame
        // comes from the image server, then its legend from the file server, after everything
        // the start-up asked for.
        QVERIFY(m_x.clickAt(*window, CategoryListPoint));
        QTest::qWait(500);
        QVERIFY(m_x.pressKey(QStringLiteral("Down")));
        QVERIFY(m_x.pressKey(QStringLiteral("Return")));
        const QString legend = QStringLiteral("/skyvane/files/legends/fcstradar_legend.gif");
        QVERIFY2(WaitFor([&] { return server.requestLog().contains(legend); }, 30000),
                 qPrintable(server.requestLog().join('\n')));
        const QStringList later = server.requestLog();
        const QString missingLater = MissingInOrder(
            later, StartUpRequests + QStringList{R"(^/skyvane/images/fcstradar\.m\d\d\.\d\dz\.\d{3}\.gif$)",
                                                 R"(^/skyvane/files/legends/fcstradar_legend\.gif$)"});
        QVERIFY2(missingLater.isEmpty(),
                 qPrintable(QStringLiteral("not in order: %1\nlog:\n%2").arg(missingLater, later.join('\n'))));
        QCOMPARE(program.state(), QProcess::Running);

        StopProgram(program);
    }

    // A start whose forecast server gives nothing, with nothing cached, says so beside the
    // main window and goes on running.
    void forecastServerDownOnAFirstStartIsTold()
    {
        LocalServer server;
        QVERIFY2(server.startOnPort(ServerPort), "the server table's port stays taken by another process");
        QVERIFY(server.control(QStringLiteral("/_control/fault?path=/skyvane/data/forecast.asp&status=503")));
        ProgramHome home;
        home.storeLocations({Chicago}, server.baseUrl() + QStringLiteral("/nexrad"));
        QProcess program;
        ProgramGuard guard{program};
        Start(program, home, m_x);
        QVERIFY(WaitFor([&] { return MainWindowShown(m_x) && ShownMessageBox(m_x); }, 120000));
        QVERIFY(m_x.pressKey(QStringLiteral("Return")));
        QVERIFY(WaitFor([&] { return !ShownMessageBox(m_x); }, 20000));
        QTest::qWait(500);
        QCOMPARE(program.state(), QProcess::Running);
        StopProgram(program);
    }

    // A data folder that cannot be made is told in a message box; the program then ends with
    // a failure status, having asked no server anything.
    void dataFolderThatCannotBeMadeIsTold()
    {
        ProgramHome home;
        QVERIFY(QDir(home.data()).removeRecursively());
        QFile blocker(home.data());
        QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the data folder should go
        blocker.close();
        QProcess program;
        ProgramGuard guard{program};
        Start(program, home, m_x);
        QVERIFY(WaitFor([&] { return !m_x.viewableWindows().isEmpty(); }, 60000));
        const QList<XWindow> shown = m_x.viewableWindows();
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown.first().Geometry.width() < 824);
        QVERIFY(m_x.pressKey(QStringLiteral("Return")));
        QVERIFY(program.waitForFinished(20000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 1);
    }

    void trayAndEveryWayBackToTheMainWindow()
    {
        LocalServer server;
        QVERIFY2(server.startOnPort(ServerPort), "the server table's port stays taken by another process");
        QProcess tray;
        QProcessEnvironment trayEnv = QProcessEnvironment::systemEnvironment();
        trayEnv.insert(QStringLiteral("DISPLAY"), m_x.display());
        tray.setProcessEnvironment(trayEnv);
        tray.start(QStringLiteral("trayer"), {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"),
                                             QStringLiteral("right"), QStringLiteral("--widthtype"),
                                             QStringLiteral("request"), QStringLiteral("--height"), QStringLiteral("24")});
        QVERIFY2(tray.waitForStarted(10000), "trayer did not start");
        ProgramGuard trayGuard{tray};

        ProgramHome home;
        home.storeLocations({Chicago, Phoenix}, server.baseUrl() + QStringLiteral("/nexrad"));
        QProcess program;
        ProgramGuard guard{program};
        Start(program, home, m_x);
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
            ClickScreen(m_x, exitButton);
            return WaitFor([&] { return !MainWindowShown(m_x); }, 10000);
        };

        // From the tray.
        QVERIFY(hideMainWindow());
        ClickScreen(m_x, icons.first().center());
        QVERIFY2(WaitFor([&] { return MainWindowShown(m_x); }, 10000), "a left click on the tray did not bring it back");

        // From the ticker strip.
        QVERIFY(hideMainWindow());
        const QList<XWindow> tickers = m_x.windowsNamed(QStringLiteral("Skyvane Ticker"));
        QCOMPARE(tickers.size(), 1);
        ClickScreen(m_x, tickers.first().Geometry.topLeft() + QPoint(tickers.first().Geometry.width() / 2, 17));
        QVERIFY2(WaitFor([&] { return MainWindowShown(m_x); }, 10000), "a left click on the ticker did not bring it back");

        // From a second start of the program, which ends at once.
        QVERIFY(hideMainWindow());
        QProcess second;
        Start(second, home, m_x);
        QVERIFY(second.waitForFinished(60000));
        QCOMPARE(second.exitCode(), 0);
        QVERIFY2(WaitFor([&] { return MainWindowShown(m_x); }, 10000), "a second start did not bring it back");

        // Exit from the tray's menu (its last item) saves everything and ends, leaving no icon.
        QFile::remove(home.settingsFile());
        ClickScreen(m_x, icons.first().center(), 3);
        QTest::qWait(1000);
        QVERIFY(m_x.pressKey(QStringLiteral("Up")));
        QVERIFY(m_x.pressKey(QStringLiteral("Return")));
        QVERIFY(program.waitForFinished(20000));
        QVERIFY(QFile::exists(home.settingsFile()));
        QVERIFY(WaitFor([&] { return TrayIcons(m_x).isEmpty(); }, 10000));
    }

    void firstRunDownloadsNothing()
    {
        LocalServer server;
        QVERIFY2(server.startOnPort(ServerPort), "the server table's port stays taken by another process");
        ProgramHome home; // nothing stored
        QProcess program;
        ProgramGuard guard{program};
        Start(program, home, m_x);
        QVERIFY(WaitFor([&] { const auto w = MainWindow(m_x); return w && w->Viewable; }, 60000));
        QTest::qWait(2000);
        QCOMPARE(program.state(), QProcess::Running); // the wizard waits for the user
        QCOMPARE(server.requestLog(), QStringList{QStringLiteral("/skyvane/config/hosts.xml")});
        QVERIFY(!QFile::exists(home.cacheFile()));

        // Cancel ends the program with nothing saved, and the next start asks again.
        std::optional<XWindow> wizard = ShownWizard(m_x);
        QVERIFY(wizard);
        QVERIFY(m_x.clickAt(*wizard, QPoint(44, 196)));
        QVERIFY(program.waitForFinished(20000));
        QVERIFY(!QFile::exists(home.cacheFile()));
        Start(program, home, m_x);
        QVERIFY(WaitFor([&] { return ShownWizard(m_x).has_value(); }, 60000));
        StopProgram(program);
    }

    // A first run whose lookup hangs at the server: Cancel still ends the program at once,
    // with nothing saved.
    void cancelDuringAHungLookupEndsTheFirstRun()
    {
        LocalServer server;
        QVERIFY2(server.startOnPort(ServerPort), "the server table's port stays taken by another process");
        QVERIFY(server.control(QStringLiteral("/_control/fault?path=/skyvane/data/location_setup.asp&delay=120000")));
        ProgramHome home;
        QProcess program;
        ProgramGuard guard{program};
        Start(program, home, m_x);
        std::optional<XWindow> wizard;
        QVERIFY(WaitFor([&] { return (wizard = ShownWizard(m_x)).has_value(); }, 60000));
        QTest::qWait(1500);
        QVERIFY(KeysToTheLookup(m_x));
        QVERIFY2(WaitFor([&] { return server.requestLog().contains(ChicagoLookup); }, 30000), qPrintable(server.requestLog().join('\n')));
        QTest::qWait(500);
        QCOMPARE(program.state(), QProcess::Running);
        QVERIFY(m_x.clickAt(*wizard, QPoint(44, 196))); // Cancel
        QVERIFY2(program.waitForFinished(20000), "Cancel did not end the program while the lookup waited");
        QVERIFY(!QFile::exists(home.cacheFile()));
        QVERIFY(home.stored(QStringLiteral("Settings"), QStringLiteral("LocationIndexMax")).isEmpty());
    }

    // From an empty home to the weather: the wizard comes up on its own, takes the e-mail
    // address, looks the zip code up, takes the alert choices, and its Done brings up the
    // location's radar and conditions; the next start goes straight to them.
    void firstRunWizardToTheWeather()
    {
        LocalServer server;
        QVERIFY2(server.startOnPort(ServerPort), "the server table's port stays taken by another process");
        ProgramHome home;
        QProcess program;
        ProgramGuard guard{program};
        Start(program, home, m_x);
        std::optional<XWindow> wizard;
        QVERIFY(WaitFor([&] { return (wizard = ShownWizard(m_x)).has_value(); }, 60000));
        QTest::qWait(1500); // the main window comes up under it
        QVERIFY(ShownWizard(m_x));
        m_x.screenshot(wizard->Geometry).save(QStringLiteral(SKYVANE_BINARY_DIR "/endtoend-wizard-welcome.png"));

        // Text goes where the cursor is on each page and Enter goes on; the alert choices are
        // clicked, and Enter goes on from the box clicked last.
        const auto click = [&](QPoint at) {
            QVERIFY(m_x.clickAt(*wizard, at));
            QTest::qWait(400);
        };
        QVERIFY(KeysToTheLookup(m_x));
        QVERIFY2(WaitFor([&] { return server.requestLog().contains(ChicagoLookup); }, 30000), qPrintable(server.requestLog().join('\n')));
        QTest::qWait(1000);
        m_x.screenshot(wizard->Geometry).save(QStringLiteral(SKYVANE_BINARY_DIR "/endtoend-wizard-verified.png"));
        QVERIFY(!QFile::exists(home.cacheFile()));
        QVERIFY(Key(m_x, QStringLiteral("Return")));
        click(TornadoWarning);
        click(NWSAlertMessage);
        QVERIFY(Key(m_x, QStringLiteral("Return")));
        QVERIFY(Key(m_x, QStringLiteral("space"))); // the cursor is on personal alerts' YES
        QVERIFY(Key(m_x, QStringLiteral("Return")));
        click(MaximumTemperature);
        QVERIFY(Key(m_x, QStringLiteral("Return")));
        click(HeavyRain);
        QVERIFY(Key(m_x, QStringLiteral("Return")));
        QVERIFY(Type(m_x, QStringLiteral("Home")));
        m_x.screenshot(wizard->Geometry).save(QStringLiteral(SKYVANE_BINARY_DIR "/endtoend-wizard-title.png"));
        QVERIFY(Key(m_x, QStringLiteral("Return"))); // Done

        const QString cache = home.cacheFile();
        const bool finished = WaitFor(
            [&] {
                const auto window = MainWindow(m_x);
                return window && window->Viewable && !ShownWizard(m_x) && LineCount(cache) == CacheLinesPerLocation;
            },
            120000);
        QVERIFY2(finished, qPrintable(QStringLiteral("Done did not finish: %1 cache lines, log:\n%2")
                                          .arg(LineCount(cache))
                                          .arg(server.requestLog().join('\n'))));
        QTest::qWait(1500);
        QCOMPARE(program.state(), QProcess::Running);
        const QStringList log = server.requestLog();
        const QString missing = MissingInOrder(
            log, {R"(^/skyvane/config/hosts\.xml$)", R"(^/skyvane/data/location_setup\.asp\?pc=60601&t=xml$)",
                  R"(^/skyvane/user/profile\.asp\?id=[-0-9a-f]+&email=user%40example\.com&opt=1&version=4$)",
                  R"(^/skyvane/data/forecast\.asp\?pc=60601&t=xml&d=meta$)",
                  R"(^/skyvane/products/products\.\d\dz\.sys\.4$)", R"(^/skyvane/products/sectors\.\d\dz\.sys$)",
                  R"(^/skyvane/data/forecast\.asp\?pc=60601&t=xml&d=current$)",
                  R"(^/skyvane/data/forecast\.asp\?pc=60601&st=.*&et=.*&t=xml$)",
                  R"(^/skyvane/data/forecast\.asp\?pc=60601&t=xml&fcsttype=extended$)",
                  R"(^/nexrad/.*SI\.klot/latest\.gif$)"});
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("not in order: %1\nlog:\n%2").arg(missing, log.join('\n'))));
        const QStringList frames = QDir(home.appPath() + QStringLiteral("/temp"))
                                       .entryList({QStringLiteral("nexr.klot.*.png")}, QDir::Files);
        QVERIFY2(!frames.isEmpty(), qPrintable(log.join('\n')));

        const QString location0 = QStringLiteral("Location0");
        QCOMPARE(home.stored(QStringLiteral("Settings"), QStringLiteral("LocationIndexMax")), "0");
        QVERIFY(!home.stored(QStringLiteral("Settings"), QStringLiteral("UserID")).isEmpty());
        QCOMPARE(home.stored(QStringLiteral("Options"), QStringLiteral("EmailAddress")), "user@example.com");
        QCOMPARE(home.stored(location0, QStringLiteral("ZipCode")), "60601");
        QCOMPARE(home.stored(location0, QStringLiteral("Title")), "Home");
        QCOMPARE(home.stored(location0, QStringLiteral("Latitude")), "41.89");
        QCOMPARE(home.stored(location0, QStringLiteral("NEXRADLocation")), "klot");
        for (const char *choice : {"TornadoWarning", "NWSAlertMessage", "SKYVPersonalAlert", "MaximumTemperature",
                                   "HeavyRain"})
            QVERIFY2(home.stored(location0, QLatin1String(choice)) == "1", choice);
        QCOMPARE(home.stored(location0, QStringLiteral("TornadoWatch")), "0");
        QCOMPARE(home.stored(location0, QStringLiteral("MaximumTemperatureThreshold")), " 90 ");

        // The window with the location's radar beside the player, and the clock running.
        const auto window = MainWindow(m_x);
        QVERIFY(window && window->Viewable);
        const QImage shot = m_x.screenshot(window->Geometry);
        QVERIFY(!shot.isNull());
        shot.save(QStringLiteral(SKYVANE_BINARY_DIR "/endtoend-after-wizard.png"));
        QVERIFY2(ColoursIn(shot.copy(12, 237, 150, 150)) > 8, "no radar picture in the thumbnail");
        QVERIFY(ColoursIn(shot) > 16);
        // The ticker strip, shown as the options say, with the location's current conditions.
        const QList<XWindow> tickers = m_x.windowsNamed(QStringLiteral("Skyvane Ticker"));
        QVERIFY(!tickers.isEmpty() && tickers.first().Viewable);
        const QImage strip = m_x.screenshot(tickers.first().Geometry);
        strip.save(QStringLiteral(SKYVANE_BINARY_DIR "/endtoend-ticker-after-wizard.png"));
        QVERIFY2(ColoursIn(strip) > 8, "the ticker shows no conditions");
        StopProgram(program);

        // The next start: no wizard, the stored location's weather.
        server.clearLog();
        QFile::remove(cache);
        Start(program, home, m_x);
        bool wizardSeen = false;
        const bool started = WaitFor(
            [&] {
                wizardSeen = wizardSeen || ShownWizard(m_x).has_value();
                const auto w = MainWindow(m_x);
                return w && w->Viewable && LineCount(cache) == CacheLinesPerLocation;
            },
            120000);
        QVERIFY2(started, qPrintable(server.requestLog().join('\n')));
        for (int i = 0; i < 5; ++i) {
            wizardSeen = wizardSeen || ShownWizard(m_x).has_value();
            QTest::qWait(400);
        }
        QVERIFY(!wizardSeen);
        QVERIFY(server.requestLog().contains(QStringLiteral("/skyvane/data/forecast.asp?pc=60601&t=xml&d=meta")));
        QVERIFY(!server.requestLog().join('\n').contains(QStringLiteral("location_setup")));
        StopProgram(program);
    }

    void unreachableServerEndsTheProgram()
    {
        ProgramHome home;
        home.storeLocations({Chicago}, QStringLiteral("http://127.0.0.1:%1/nexrad").arg(ServerPort));
        QProcess program;
        ProgramGuard guard{program};
        Start(program, home, m_x);
        // Only the message box comes up: no main window.
        QVERIFY(WaitFor([&] { return !m_x.viewableWindows().isEmpty(); }, 60000));
        const QList<XWindow> shown = m_x.viewableWindows();
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown.first().Geometry.width() < 824);
        QVERIFY(!MainWindow(m_x) || !MainWindow(m_x)->Viewable);
        // The box may be mapped a moment before it takes the keyboard: press again until the
        // program has ended.
        for (int i = 0; i < 10 && program.state() != QProcess::NotRunning; ++i) {
            QVERIFY(m_x.pressKey(QStringLiteral("Return")));
            program.waitForFinished(2000);
        }
        QCOMPARE(program.state(), QProcess::NotRunning);
        QVERIFY(!QFile::exists(home.cacheFile()));
    }

private:
    XvfbDisplay m_x;
};

QTEST_MAIN(TestEndToEnd)
#include "tst_endtoend.moc"
