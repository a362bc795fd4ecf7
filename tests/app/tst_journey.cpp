// A user's whole journey with the real program, as one test: under Xvfb with a tray host
// (trayer), skyvane-server and an SMTP peer, from an empty home folder. The first start's
// wizard (zip lookup, alert choices, two temperature thresholds, title, Done) brings the main
// window with radar, conditions and ticker, and a personal alert; the user chooses a forecast
// map and the planners, plays and stops the loop and zooms in and out; a tornado warning
// switched on at the server lights its button, scrolls and is mailed, and the button replays
// and stops it; the options dialog takes a new e-mail address and moves the ticker to the top;
// the main window is closed and brought back from the tray; a second location is added and
// deleted through the Options menu; Exit saves. The next start shows everything as it was and
// downloads none of the weather it holds.
//
// It runs on a summer afternoon in Phoenix (16 July 2025, 2 PM MST), whose forecast passes
// 90 F. The program's clock runs ten times fast from that moment (libfaketime), so its
// five-minute warning check comes every 30 real seconds; the second start goes on from where
// the first run's clock stood. The server's clock stands still at the first moment, so its
// data stays the same for the second start. The tray host's strip at the top of the screen is
// kept out of the work area, as a window manager does for a panel, so the ticker never covers
// it. The program was built for the server table on SKYVANE_SERVER_PORT, so the server runs
// on that port here.

#include "tests/support/FastClock.h"
#include "tests/support/LocalServer.h"
#include "tests/support/ProgramHome.h"
#include "tests/support/ProgramScreen.h"
#include "tests/support/SmtpPeer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QUrl>

namespace {

const QString Program = QStringLiteral(SKYVANE_PROGRAM);
const QString Shots = QStringLiteral(SKYVANE_BINARY_DIR "/journey-");
constexpr int ServerPort = SKYVANE_SERVER_PORT;
constexpr int ClockFactor = 10;
const QDateTime Moment(QDate(2025, 7, 16), QTime(21, 0), Qt::UTC);
const QString Address = QStringLiteral("user@example.com");
const QString NewAddress = QStringLiteral("journey@example.com");
const QString Warning = QStringLiteral("Tornado Warning for Maricopa County until 3:45 PM MST. Take cover now.");
// trayer's strip along the top edge, and the work area below it.
const QRect WorkArea(0, 24, 1280, 1000);

// Where the controls sit, in window pixels.
namespace Wizard {
const QPoint Next(420, 196), Email1(260, 57), Email2(260, 89), ZipCode(198, 72), Title(228, 112);
const QPoint TornadoWarning(40, 70), ScrollAlert(160, 138), EmailAlert(336, 138);
const QPoint PersonalAlerts(56, 94), MaximumTemperature(72, 62), HeatIndex(72, 86);
const QRect ZipCodeChoice(36, 60, 24, 24); // the radio button of the zip-code page
} // namespace Wizard
namespace Main {
const QPoint CategoryList(400, 28), ProductList(560, 28);
const QPoint Play(210, 134), Stop(210, 172), ZoomIn(210, 210), ZoomOut(210, 235);
const QPoint Menu(714, 542), Hide(770, 542), LocalTime(80, 224);
const QRect Lists(189, 18, 448, 20); // location, category and product
const QRect Display(234, 44, 553, 385), Banner(12, 70, 150, 144), Radar(12, 237, 150, 150);
const QRect TornadoButton(21, 21, 30, 30), PersonalButton(130, 21, 30, 30), ZoomOutButton(198, 223, 25, 25);
} // namespace Main
namespace Options {
const QPoint Email1(300, 137), Email2(300, 169), TickerTab(80, 74), TopScreenPosition(56, 144), OK(412, 236);
} // namespace Options

const QRgb ScrollRed = qRgb(255, 0, 0), ScrollYellow = qRgb(255, 255, 0);

QByteArray Contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList Matching(const QStringList &log, const QString &pattern)
{
    const QRegularExpression re(pattern);
    QStringList found;
    for (const QString &request : log)
        if (re.match(request).hasMatch())
            found << request;
    return found;
}

// An alert button's pictures: showing its scroll, on, disabled.
QStringList AlertPictures(const QString &base)
{
    return {base, base + QLatin1Char('s'), base + QLatin1Char('d')};
}

} // namespace

class TestJourney : public QObject
{
    Q_OBJECT

    XvfbDisplay m_x;
    QProcess m_tray;
    SmtpPeer m_peer;
    LocalServer m_server;
    ProgramHome m_home;
    QProcess m_program;
    QElapsedTimer m_sinceFirstStart;
    QImage m_mainLists; // the location, category and product lists after the first start

    bool startProgram(const QDateTime &at)
    {
        QProcessEnvironment env = m_home.environment(m_x.display());
        env.insert(QStringLiteral("SKYVANE_SMTP_SERVER"), m_peer.server());
        env.insert(QStringLiteral("TZ"), QStringLiteral("America/Phoenix"));
        if (!RunClockFast(env, ClockFactor, at))
            return false;
        StartProgram(m_program, Program, env);
        return true;
    }
    QImage window() const
    {
        const auto main = MainWindow(m_x);
        return main ? m_x.screenshot(main->Geometry) : QImage();
    }
    QImage shot(const QString &name) const
    {
        const QImage image = window();
        image.save(Shots + name + QStringLiteral(".png"));
        return image;
    }
    QString buttonPicture(const QRect &button, const QString &base) const
    {
        return ButtonPicture(window(), button, m_home.appPath() + QStringLiteral("/icons"), AlertPictures(base));
    }
    bool click(const QPoint &at) const
    {
        const auto main = MainWindow(m_x);
        const bool done = main && m_x.clickAt(*main, at);
        QTest::qWait(400);
        return done;
    }
    bool keys(const QStringList &names) const
    {
        for (const QString &name : names)
            if (!m_x.pressKey(name))
                return false;
        QTest::qWait(400);
        return true;
    }
    int popupsShown() const
    {
        int shown = 0;
        for (const XWindow &w : m_x.windowsNamed(QStringLiteral("skyvane")))
            shown += w.Viewable && w.Geometry.height() > 4; // not the hidden 1 x 1 one
        return shown;
    }
    // Pops the Options menu up from the main window's menu button.
    bool openOptionsMenu() const
    {
        return click(Main::Menu) && WaitFor([&] { return popupsShown() == 1; }, 10000);
    }
    // A list of the main window by keyboard: `moves` steps down (or up when negative).
    bool chooseInList(const QPoint &list, int moves) const
    {
        if (!click(list))
            return false;
        QStringList walk;
        for (int i = 0; i < std::abs(moves); ++i)
            walk << (moves > 0 ? QStringLiteral("Down") : QStringLiteral("Up"));
        return keys(walk + QStringList{QStringLiteral("Return")});
    }
    bool clickIn(const std::optional<XWindow> &w, const QPoint &at) const
    {
        const bool done = w && m_x.clickAt(*w, at);
        QTest::qWait(400);
        return done;
    }
    bool wizardClick(const QPoint &at) const { return clickIn(ShownWizard(m_x), at); }
    bool typeInto(const std::optional<XWindow> &w, const QPoint &at, const QString &text) const
    {
        return clickIn(w, at) && m_x.pressKey(QStringLiteral("ctrl+a")) && m_x.typeText(text);
    }
    // Next on the zip-code page: waits for the lookup at the server and for the page that
    // shows its answer, since the wizard takes clicks while the lookup runs.
    bool lookUp(const QString &zip)
    {
        const auto wizard = ShownWizard(m_x);
        if (!wizard)
            return false;
        const QImage zipPage = m_x.screenshot(wizard->Geometry).copy(Wizard::ZipCodeChoice);
        if (!wizardClick(Wizard::Next))
            return false;
        const QString lookup = QStringLiteral("/skyvane/data/location_setup.asp?pc=%1&t=xml").arg(zip);
        int otherPage = 0; // polls in a row that show another page
        return WaitFor([&] { return m_server.requestLog().contains(lookup); }, 30000) && WaitFor(
                   [&] {
                       const bool other = m_x.screenshot(wizard->Geometry).copy(Wizard::ZipCodeChoice) != zipPage;
                       otherPage = other ? otherPage + 1 : 0;
                       return otherPage >= 2;
                   },
                   30000);
    }
    // Waits for the strip to be mostly `colour` (an alert scroll); keeps a screenshot of it.
    bool waitForScroll(QRgb colour, const QString &name, int ms)
    {
        return WaitFor(
            [&] {
                const auto strip = TickerStrip(m_x);
                const QImage image = strip ? m_x.screenshot(strip->Geometry) : QImage();
                if (ColourShare(image, colour) < 0.5)
                    return false;
                image.save(Shots + name + QStringLiteral(".png"));
                return true;
            },
            ms);
    }
    // Presses Return in the message box shown; a box mapped a moment before it takes the
    // keyboard gets it again.
    bool answerMessageBox() const
    {
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (!m_x.pressKey(QStringLiteral("Return")))
                return false;
            if (WaitFor([&] { return !ShownMessageBox(m_x); }, 5000))
                return true;
        }
        return false;
    }
    QString log() { return m_server.requestLog().join(QLatin1Char('\n')); }

private slots:
    void initTestCase()
    {
        QVERIFY2(!FakeTimeLibrary().isEmpty(), "libfaketime is missing (Debian package faketime)");
        QVERIFY2(m_x.start(), "Xvfb did not start");
        QVERIFY(SetWorkArea(m_x, WorkArea));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_x.display());
        m_tray.setProcessEnvironment(env);
        m_tray.start(QStringLiteral("trayer"), {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"),
                                                QStringLiteral("right"), QStringLiteral("--widthtype"),
                                                QStringLiteral("request"), QStringLiteral("--height"), QStringLiteral("24")});
        QVERIFY2(m_tray.waitForStarted(10000), "trayer did not start");
        QVERIFY2(m_peer.start(), "aiosmtpd did not start");
        QVERIFY2(m_server.startOnPort(ServerPort, {QStringLiteral("--clock"), Moment.toString(Qt::ISODate)}),
                 "the server table's port stays taken by another process");
    }
    void cleanupTestCase()
    {
        StopProgram(m_program);
        StopProgram(m_tray);
        m_x.stop();
    }

    void firstStartWizardToTheWeather()
    {
        m_sinceFirstStart.start();
        QVERIFY(startProgram(Moment));
        QVERIFY(WaitFor([&] { return ShownWizard(m_x).has_value(); }, 60000));
        QTest::qWait(1000);
        QCOMPARE(m_server.requestLog(), QStringList{QStringLiteral("/skyvane/config/hosts.xml")});
        QVERIFY(wizardClick(Wizard::Next));
        QVERIFY(typeInto(ShownWizard(m_x), Wizard::Email1, Address));
        QVERIFY(typeInto(ShownWizard(m_x), Wizard::Email2, Address));
        QVERIFY(wizardClick(Wizard::Next));
        QVERIFY(typeInto(ShownWizard(m_x), Wizard::ZipCode, QStringLiteral("85004")));
        QVERIFY2(lookUp(QStringLiteral("85004")), qPrintable(log()));
        m_x.screenshot(ShownWizard(m_x)->Geometry).save(Shots + QStringLiteral("wizard-verified.png"));
        QVERIFY(wizardClick(Wizard::Next));
        for (const QPoint &box : {Wizard::TornadoWarning, Wizard::ScrollAlert, Wizard::EmailAlert})
            QVERIFY(wizardClick(box));
        m_x.screenshot(ShownWizard(m_x)->Geometry).save(Shots + QStringLiteral("wizard-warnings.png"));
        QVERIFY(wizardClick(Wizard::Next));
        for (const QPoint &box : {Wizard::PersonalAlerts, Wizard::ScrollAlert, Wizard::EmailAlert})
            QVERIFY(wizardClick(box));
        QVERIFY(wizardClick(Wizard::Next));
        // Both at their first threshold, 90 F: two hits, so the scroll lasts 60 s (6 real seconds).
        QVERIFY(wizardClick(Wizard::MaximumTemperature));
        QVERIFY(wizardClick(Wizard::HeatIndex));
        m_x.screenshot(ShownWizard(m_x)->Geometry).save(Shots + QStringLiteral("wizard-thresholds.png"));
        QVERIFY(wizardClick(Wizard::Next));
        QVERIFY(wizardClick(Wizard::Next)); // no precipitation kinds
        QVERIFY(typeInto(ShownWizard(m_x), Wizard::Title, QStringLiteral("Home")));
        m_x.screenshot(ShownWizard(m_x)->Geometry).save(Shots + QStringLiteral("wizard-title.png"));
        QVERIFY(!QFile::exists(m_home.cacheFile()));
        QVERIFY(wizardClick(Wizard::Next)); // Done

        // Done's checks find the forecast above both thresholds: the personal scroll, yellow
        // on the strip, and its mail.
        QVERIFY2(waitForScroll(ScrollYellow, QStringLiteral("personal-scroll"), 120000),
                 qPrintable(QStringLiteral("no personal scroll; log:\n") + log()));
        QVERIFY(WaitFor([&] { return !m_peer.received().isEmpty(); }, 30000));
        const SmtpPeer::Message personal = m_peer.received().first();
        QCOMPARE(personal.To, QStringList{Address});
        QCOMPARE(SmtpPeer::Header(personal.Raw, "Subject"), QStringLiteral("SKYVANE ALERT"));
        const QString body = SmtpPeer::Body(personal.Raw);
        QVERIFY2(body.contains(QStringLiteral("Phoenix, AZ Temperature: ")) && body.contains(QStringLiteral("Phoenix, AZ Heat Index: ")),
                 qPrintable(body));

        QVERIFY(WaitFor([&] { return MainWindowShown(m_x) && !ShownWizard(m_x) && LineCount(m_home.cacheFile()) == CacheLinesPerLocation; },
                        60000));
        QCOMPARE(m_home.stored(QStringLiteral("Settings"), QStringLiteral("LocationIndexMax")), QStringLiteral("0"));
        QCOMPARE(m_home.stored(QStringLiteral("Location0"), QStringLiteral("ZipCode")), QStringLiteral("85004"));
        QCOMPARE(m_home.stored(QStringLiteral("Location0"), QStringLiteral("Title")), QStringLiteral("Home"));
        for (const char *choice : {"TornadoWarning", "NWSAlertMessage", "NWSAlertEmail", "SKYVPersonalAlert", "MaximumTemperature",
                                   "HeatIndex", "SKYVAlertMessage", "SKYVAlertEmail"})
            QVERIFY2(m_home.stored(QStringLiteral("Location0"), QLatin1String(choice)) == QLatin1String("1"), choice);
        QCOMPARE(m_home.stored(QStringLiteral("Options"), QStringLiteral("EmailAddress")), Address);

        // The main window: the radar thumbnail, the conditions panel, the personal button lit
        // once the scroll is over; the strip with the location's pages along the work area's
        // bottom; the temperature in the tray.
        QVERIFY(WaitFor([&] { return buttonPicture(Main::PersonalButton, QStringLiteral("personal")) == QLatin1String("personals"); },
                        30000));
        const QImage main = shot(QStringLiteral("main-window"));
        QVERIFY2(ColoursIn(main.copy(Main::Radar)) > 8, "no radar picture in the thumbnail");
        QVERIFY2(ColoursIn(main.copy(Main::Banner)) > 8, "no conditions panel");
        const auto strip = TickerStrip(m_x);
        QVERIFY(strip);
        QCOMPARE(strip->Geometry.bottom(), WorkArea.bottom()); // the bottom edge, as a new installation has it
        QTest::qWait(1000);
        const QImage ticker = m_x.screenshot(strip->Geometry);
        ticker.save(Shots + QStringLiteral("ticker.png"));
        QVERIFY2(ColoursIn(ticker) > 8, "the ticker shows no pages");
        QVERIFY(WaitFor([&] { return TrayIcons(m_x).size() >= 2; }, 20000));
        const QList<QRect> icons = TrayIcons(m_x);
        m_x.screenshot(icons.first().united(icons.last()).adjusted(-4, -1, 4, 1)).save(Shots + QStringLiteral("tray.png"));
        m_mainLists = main.copy(Main::Lists);
    }

    void productsLoopAndZoom()
    {
        // The start shows the first product, the hourly planner; then a forecast map, the
        // planners again and the weekly page.
        const QImage hourly = shot(QStringLiteral("hourly-planner")).copy(Main::Display);
        QVERIFY2(ColourShare(hourly, qRgb(0xff, 0xff, 0xcc)) > 0.01, "no hourly planner");
        QVERIFY(chooseInList(Main::CategoryList, 1));
        const QString legend = QStringLiteral("/skyvane/files/legends/fcstradar_legend.gif");
        QVERIFY2(WaitFor([&] { return m_server.requestLog().contains(legend); }, 30000), qPrintable(log()));
        QTest::qWait(1500);
        const QImage map = shot(QStringLiteral("forecast-map")).copy(Main::Display);
        QVERIFY(ColoursIn(map) > 8);
        QVERIFY(chooseInList(Main::CategoryList, -1));
        QVERIFY(chooseInList(Main::ProductList, 1));
        QVERIFY2(WaitFor([&] { return ColourShare(window().copy(Main::Display), qRgb(0x99, 0xcc, 0xff)) > 0.02; }, 20000),
                 "no weekly planner");
        const QImage weekly = shot(QStringLiteral("weekly-planner")).copy(Main::Display);
        QVERIFY(weekly != hourly);

        // Back to the forecast map: its loop plays (frames come from the image server and the
        // picture changes) and stops (it stands still).
        QVERIFY(chooseInList(Main::CategoryList, 1));
        QTest::qWait(1500);
        m_server.clearLog();
        QVERIFY(click(Main::Play));
        QVERIFY2(WaitFor([&] { return Matching(m_server.requestLog(), QStringLiteral(R"(^/skyvane/images/fcstradar\.)")).size() >= 3; },
                         60000),
                 qPrintable(log()));
        QSet<QByteArray> pictures;
        QVERIFY2(WaitFor(
                     [&] {
                         const QImage display = window().copy(Main::Display);
                         pictures.insert(QByteArray(reinterpret_cast<const char *>(display.constBits()), display.sizeInBytes()));
                         return pictures.size() >= 3;
                     },
                     60000),
                 "the loop does not move");
        QVERIFY(click(Main::Stop));
        QImage stopped;
        QVERIFY2(WaitFor(
                     [&] {
                         stopped = window().copy(Main::Display);
                         QTest::qWait(1000);
                         return window().copy(Main::Display) == stopped;
                     },
                     30000),
                 "the loop does not stop");

        // Zoom in: a larger picture, and Zoom Out enabled; zoom out: back at no zoom, where
        // Zoom Out is disabled.
        const QString icons = m_home.appPath() + QStringLiteral("/icons");
        const QStringList zoomOutPictures{QStringLiteral("zoomout"), QStringLiteral("zoomoutd")};
        QCOMPARE(ButtonPicture(window(), Main::ZoomOutButton, icons, zoomOutPictures), QStringLiteral("zoomoutd"));
        QVERIFY(click(Main::ZoomIn));
        QImage zoomedIn;
        QVERIFY2(WaitFor(
                     [&] {
                         zoomedIn = window();
                         return ButtonPicture(zoomedIn, Main::ZoomOutButton, icons, zoomOutPictures) == QLatin1String("zoomout")
                             && zoomedIn.copy(Main::Display) != stopped;
                     },
                     10000),
                 "no zoom");
        QTest::qWait(500);
        zoomedIn = shot(QStringLiteral("zoomed-in"));
        QVERIFY(click(Main::ZoomOut));
        QVERIFY2(WaitFor(
                     [&] {
                         const QImage zoomedOut = window();
                         return ButtonPicture(zoomedOut, Main::ZoomOutButton, icons, zoomOutPictures) == QLatin1String("zoomoutd")
                             && zoomedOut.copy(Main::Display) != zoomedIn.copy(Main::Display);
                     },
                     10000),
                 "still zoomed in");
        QTest::qWait(500);
        shot(QStringLiteral("zoomed-out"));
    }

    void tornadoWarningAtTheServer()
    {
        const int mailsBefore = int(m_peer.received().size());
        QVERIFY(m_server.control(QStringLiteral("/_control/bulletin?pc=85004&type=TOR&minutes=120&text=")
                                 + QString::fromLatin1(QUrl::toPercentEncoding(Warning))));
        // The next check, at most five minutes of the program's clock later: the red scroll
        // for 120 s (12 real seconds), the button showing it, and the mail.
        QVERIFY2(waitForScroll(ScrollRed, QStringLiteral("tornado-scroll"), 90000), qPrintable(log()));
        const QString icons = m_home.appPath() + QStringLiteral("/icons");
        QImage main;
        QVERIFY(WaitFor(
            [&] {
                main = window();
                const QString picture = ButtonPicture(main, Main::TornadoButton, icons, AlertPictures(QStringLiteral("tornado")));
                return picture == QLatin1String("tornado");
            },
            10000));
        main.save(Shots + QStringLiteral("tornado-window.png"));
        QVERIFY(WaitFor([&] { return m_peer.received().size() > mailsBefore; }, 30000));
        const SmtpPeer::Message mail = m_peer.received().last();
        QCOMPARE(mail.To, QStringList{Address});
        QCOMPARE(SmtpPeer::Body(mail.Raw).trimmed(), Warning);
        // Once the scroll is over the button stays lit, and no second mail comes.
        QVERIFY(WaitFor([&] { return buttonPicture(Main::TornadoButton, QStringLiteral("tornado")) == QLatin1String("tornados"); }, 60000));
        QCOMPARE(int(m_peer.received().size()), mailsBefore + 1);

        // The lit button replays the warning, and a second click stops it.
        QVERIFY(click(Main::TornadoButton.center()));
        QVERIFY(waitForScroll(ScrollRed, QStringLiteral("tornado-replay"), 10000));
        QVERIFY(click(Main::TornadoButton.center()));
        QVERIFY(WaitFor(
            [&] {
                const auto strip = TickerStrip(m_x);
                return strip && ColourShare(m_x.screenshot(strip->Geometry), ScrollRed) < 0.1;
            },
            10000));
        QCOMPARE(buttonPicture(Main::TornadoButton, QStringLiteral("tornado")), QStringLiteral("tornados"));
        QCOMPARE(int(m_peer.received().size()), mailsBefore + 1);
    }

    void optionsDialogTakesTheAddressAndMovesTheTicker()
    {
        // Options menu: Add, Delete, Edit, Set Tray Location, then System Settings.
        QVERIFY(openOptionsMenu());
        QVERIFY(keys({QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down"),
                      QStringLiteral("Down"), QStringLiteral("Return")}));
        std::optional<XWindow> dialog;
        QVERIFY(WaitFor([&] { return (dialog = ShownWindow(m_x, QStringLiteral("Skyvane System Options"))).has_value(); }, 10000));
        QTest::qWait(500);
        m_server.clearLog();
        // A look at the main window first, then a new address typed in the first box (the
        // click brings the dialog back to the front) and again in the second.
        QVERIFY(click(Main::LocalTime));
        QVERIFY(typeInto(dialog, Options::Email1, NewAddress));
        QVERIFY(clickIn(dialog, Options::Email2));
        QVERIFY(m_x.typeText(NewAddress));
        QTest::qWait(400);
        m_x.screenshot(dialog->Geometry).save(Shots + QStringLiteral("options-email.png"));
        QVERIFY(clickIn(dialog, Options::TickerTab));
        QVERIFY(clickIn(dialog, Options::TopScreenPosition));
        m_x.screenshot(dialog->Geometry).save(Shots + QStringLiteral("options-ticker.png"));
        QVERIFY(clickIn(dialog, Options::OK));
        QVERIFY2(WaitFor([&] { return !ShownWindow(m_x, QStringLiteral("Skyvane System Options")); }, 10000),
                 ShownMessageBox(m_x) ? "OK refused the addresses" : "the dialog stays");
        QVERIFY(WaitFor([&] { const auto strip = TickerStrip(m_x); return strip && strip->Geometry.top() == WorkArea.top(); }, 10000));
        QCOMPARE(m_home.stored(QStringLiteral("Options"), QStringLiteral("TopScreenPosition")), QStringLiteral("1"));
        QCOMPARE(m_home.stored(QStringLiteral("Options"), QStringLiteral("BottomScreenPosition")), QStringLiteral("0"));
        QCOMPARE(m_home.stored(QStringLiteral("Options"), QStringLiteral("EmailAddress")), NewAddress);
        // OK reports the new address to the user server.
        const QString report = QStringLiteral(R"(^/skyvane/user/profile\.asp\?.*&email=journey%40example\.com&)");
        QVERIFY2(!Matching(m_server.requestLog(), report).isEmpty(), qPrintable(log()));
    }

    void closedAndBroughtBackFromTheTray()
    {
        QVERIFY(click(Main::Hide));
        QVERIFY(WaitFor([&] { return !MainWindowShown(m_x); }, 10000));
        const QList<QRect> icons = TrayIcons(m_x);
        QVERIFY(!icons.isEmpty());
        QVERIFY(WorkArea.top() > icons.first().bottom()); // nothing of the program's covers it
        ClickScreen(m_x, icons.first().center());
        QVERIFY2(WaitFor([&] { return MainWindowShown(m_x); }, 10000), "a left click on the tray did not bring it back");
    }

    void secondLocationAddedAndDeleted()
    {
        QVERIFY(openOptionsMenu());
        QVERIFY(keys({QStringLiteral("Down"), QStringLiteral("Return")})); // Add Location
        QVERIFY(WaitFor([&] { return ShownWizard(m_x).has_value(); }, 10000));
        QTest::qWait(500);
        QVERIFY(m_x.typeText(QStringLiteral("60601"))); // the cursor waits in the zip code box
        QVERIFY2(lookUp(QStringLiteral("60601")), qPrintable(log()));
        for (int frame = 0; frame < 3; ++frame) // the check, warnings, personal alerts
            QVERIFY(wizardClick(Wizard::Next));
        QVERIFY(ShownWizard(m_x));
        QVERIFY(wizardClick(Wizard::Next)); // Done on the title page
        QVERIFY2(WaitFor([&] { return !ShownWizard(m_x) && LineCount(m_home.cacheFile()) == 2 * CacheLinesPerLocation; }, 60000),
                 qPrintable(log()));
        QCOMPARE(m_home.stored(QStringLiteral("Settings"), QStringLiteral("LocationIndexMax")), QStringLiteral("1"));
        QCOMPARE(m_home.stored(QStringLiteral("Location1"), QStringLiteral("Title")), QStringLiteral("Chicago, IL"));
        QTest::qWait(1000);
        shot(QStringLiteral("two-locations"));

        // Delete Location, its second entry, and Yes.
        QVERIFY(openOptionsMenu());
        QVERIFY(keys({QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Right")}));
        QVERIFY(WaitFor([&] { return popupsShown() == 2; }, 10000));
        QVERIFY(keys({QStringLiteral("Down"), QStringLiteral("Return")}));
        std::optional<XWindow> question;
        QVERIFY(WaitFor([&] { return (question = ShownMessageBox(m_x)).has_value(); }, 10000));
        QTest::qWait(500);
        m_x.screenshot(question->Geometry).save(Shots + QStringLiteral("delete-question.png"));
        QVERIFY(answerMessageBox()); // Yes, the default button
        QVERIFY(WaitFor([&] { return LineCount(m_home.cacheFile()) == CacheLinesPerLocation; }, 20000));
        QCOMPARE(m_home.stored(QStringLiteral("Settings"), QStringLiteral("LocationIndexMax")), QStringLiteral("0"));
        QCOMPARE(m_home.stored(QStringLiteral("Location0"), QStringLiteral("Title")), QStringLiteral("Home"));
        QCOMPARE(m_home.stored(QStringLiteral("Location0"), QStringLiteral("ZipCode")), QStringLiteral("85004"));
    }

    void exitAndStartAgain()
    {
        // Exit writes everything again: the settings file is gone before it.
        QFile::remove(m_home.settingsFile());
        QVERIFY(openOptionsMenu());
        QVERIFY(keys({QStringLiteral("Up"), QStringLiteral("Return")})); // Exit Skyvane, the last item
        // It may have ended while the keys were pressed.
        QVERIFY(m_program.state() == QProcess::NotRunning || m_program.waitForFinished(30000));
        QCOMPARE(m_program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(m_program.exitCode(), 0);
        QVERIFY(WaitFor([&] { return TrayIcons(m_x).isEmpty(); }, 10000));
        const QByteArray settings = Contents(m_home.settingsFile());
        const QByteArray cache = Contents(m_home.cacheFile());
        const QDateTime savedAtExit = QFileInfo(m_home.cacheFile()).lastModified();
        QVERIFY(!settings.isEmpty());
        QCOMPARE(LineCount(m_home.cacheFile()), CacheLinesPerLocation);

        // The next start, where the first run's clock stood.
        m_server.clearLog();
        const int mails = int(m_peer.received().size());
        QVERIFY(startProgram(Moment.addMSecs(m_sinceFirstStart.elapsed() * ClockFactor)));
        bool wizardSeen = false;
        QVERIFY(WaitFor([&] {
            wizardSeen = wizardSeen || ShownWizard(m_x).has_value();
            return MainWindowShown(m_x) && TrayIcons(m_x).size() >= 2;
        }, 120000));
        // The start-up's last step, the personal check, mails its hits: to the new address.
        QVERIFY(WaitFor([&] { return m_peer.received().size() > mails; }, 60000));
        QTest::qWait(2000);
        QVERIFY(!wizardSeen);
        QCOMPARE(m_program.state(), QProcess::Running);
        for (const SmtpPeer::Message &mail : m_peer.received().mid(mails))
            QCOMPARE(mail.To, QStringList{NewAddress});

        // The same location and product in the lists, its weather and radar, the strip at the top.
        const QImage main = shot(QStringLiteral("second-start"));
        QVERIFY(ColoursIn(main.copy(Main::Radar)) > 8);
        QVERIFY(ColoursIn(main.copy(Main::Banner)) > 8);
        QVERIFY2(main.copy(Main::Lists) == m_mainLists, "another location or product than at the first start");
        const auto strip = TickerStrip(m_x);
        QVERIFY(strip && strip->Geometry.top() == WorkArea.top());

        // Nothing it holds asked again: no current conditions, forecasts, lookup or legend.
        const QStringList requests = m_server.requestLog();
        QVERIFY2(requests.contains(QStringLiteral("/skyvane/data/forecast.asp?pc=85004&t=xml&d=meta")), qPrintable(requests.join('\n')));
        for (const QString &held : {QStringLiteral(R"(&t=xml&d=current$)"), QStringLiteral(R"(&st=.*&et=.*&t=xml$)"),
                                    QStringLiteral(R"(fcsttype=extended)"), QStringLiteral(R"(location_setup)"),
                                    QStringLiteral(R"(^/skyvane/files/legends/)")})
            QVERIFY2(Matching(requests, held).isEmpty(),
                     qPrintable(QStringLiteral("%1 asked again:\n%2").arg(held, requests.join('\n'))));
        // What it saved at its start is what the first run left.
        QVERIFY(QFileInfo(m_home.cacheFile()).lastModified() > savedAtExit);
        QCOMPARE(Contents(m_home.settingsFile()), settings);
        QCOMPARE(Contents(m_home.cacheFile()), cache);
        StopProgram(m_program);
    }
};

QTEST_MAIN(TestJourney)
#include "tst_journey.moc"
