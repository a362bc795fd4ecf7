// The real program under Xvfb with a tornado warning switched on at skyvane-server for its
// location: start-up lights the tornado button, scrolls the bulletin in red on the ticker
// strip, plays the warning sound once and mails the bulletin to an SMTP peer named by
// SKYVANE_SMTP_SERVER. Switched off, the next checks go quiet: the button goes dark, and
// nothing more is shown, heard or mailed.
//
// The program was built for the server table on SKYVANE_SERVER_PORT, so the server runs on
// that port here (CTest keeps the tests that use it from running at the same time). The
// program's clock runs ten times fast (libfaketime), so its NWS check, every two minutes,
// comes every twelve real seconds, and the scroll's two minutes last twelve.

#include "core/LocationKeys.h"
#include "core/LocationProfile.h"
#include "core/SettingsKeys.h"
#include "core/WeatherState.h"
#include "tests/support/FastClock.h"
#include "tests/support/LocalServer.h"
#include "tests/support/PrivateSoundServer.h"
#include "tests/support/ProgramHome.h"
#include "tests/support/ProgramScreen.h"
#include "tests/support/SmtpPeer.h"

#include <QTest>
#include <QUrl>

namespace {

const QString Program = QStringLiteral(SKYVANE_PROGRAM);
constexpr int ServerPort = SKYVANE_SERVER_PORT;
const QString Address = QStringLiteral("alerts@example.com");
const QString Warning = QStringLiteral("Tornado Warning for Cook County until 5:45 PM CDT. Take cover now.     ");
const QPoint TornadoButtonAt(22, 21);
constexpr int ButtonSize = 30;
const QString Shots = QStringLiteral(SKYVANE_BINARY_DIR);
constexpr int ClockFactor = 10;

// Chicago as the home's one location, with every channel of the tornado warning on, as a
// finished setup leaves it.
void Seed(const ProgramHome &home, const QString &radarServer)
{
    home.useSettings();
    WeatherState &state = State();
    state.reset();
    LocationProfile &p = state.LocationProfiles[0];
    FillProfile(p, Chicago, radarServer);
    for (const Profile::Field f : {Profile::TornadoWarning, Profile::NWSAlertMessage, Profile::NWSAlertAudio,
                                   Profile::NWSAlertEmail})
        p[f] = QStringLiteral("1");
    state.LocationIndexMax = QStringLiteral("0");
    state.EmailAddress = Address;
    state.EmailOption = QStringLiteral("1");
    state.SystemOptions.setText(OptionText::Email1Value, Address);
    state.SystemOptions.setValue(OptionBox::ShowTicker, 1);
    state.SystemOptions.setValue(OptionBox::BottomScreenPosition, 1);
    for (const OptionBox box : {OptionBox::ShowCurrentConditions, OptionBox::ShowHourlyForecast,
                                OptionBox::Show3DayForecast, OptionBox::ShowAlmanac, OptionBox::AutoConnect})
        state.SystemOptions.setValue(box, 1);
    state.SystemOptions.setListIndex(OptionList::NWSIndexMax, 0); // every 2 minutes
    SaveSettingsKey();
    SaveOptionsKey();
    SaveLocationKeys();
}

bool Start(QProcess &program, const ProgramHome &home, const XvfbDisplay &x, const QString &smtpServer,
           const QString &pulseServer)
{
    QProcessEnvironment env = home.environment(x.display());
    env.insert(QStringLiteral("SKYVANE_SMTP_SERVER"), smtpServer);
    env.insert(QStringLiteral("PULSE_SERVER"), pulseServer);
    if (!RunClockFast(env, ClockFactor))
        return false;
    StartProgram(program, Program, env);
    return true;
}

// The share of the strip's pixels that are the NWS scroll's red.
double RedShare(const QImage &strip)
{
    return ColourShare(strip, qRgb(255, 0, 0));
}

// Which of the tornado button's pictures the screen shows: "tornado" (scroll showing),
// "tornados" (on) or "tornadod" (disabled); "" without a window.
QString TornadoPicture(const XvfbDisplay &x, const QString &appPath, QImage *shot = nullptr)
{
    const auto window = MainWindow(x);
    if (!window || !window->Viewable)
        return QString();
    const QImage screen = x.screenshot(window->Geometry);
    if (shot)
        *shot = screen;
    return ButtonPicture(screen, QRect(TornadoButtonAt, QSize(ButtonSize, ButtonSize)), appPath + QStringLiteral("/icons"),
                         {QStringLiteral("tornado"), QStringLiteral("tornados"), QStringLiteral("tornadod")});
}

int BulletinRequests(LocalServer &server)
{
    return static_cast<int>(server.requestLog().filter(QStringLiteral("/skyvane/data/bulletins.asp?pc=60601&t=xml")).size());
}

} // namespace

class TestAlertsEndToEnd : public QObject
{
    Q_OBJECT

    XvfbDisplay m_x;

private slots:
    void initTestCase()
    {
        QVERIFY2(m_x.start(), "Xvfb did not start");
    }
    void cleanupTestCase() { m_x.stop(); }

    void tornadoWarningRaisesTheAlertThenGoesQuiet()
    {
        PrivateSoundServer sound;
        QVERIFY2(sound.start(), "pulseaudio did not start");
        QVERIFY(sound.startRecording());
        SmtpPeer peer;
        QVERIFY2(peer.start(), "aiosmtpd did not start");
        LocalServer server;
        QVERIFY2(server.startOnPort(ServerPort), "the server table's port stays taken by another process");
        QVERIFY(server.control(QStringLiteral("/_control/bulletin?pc=60601&type=TOR&minutes=120&text=")
                               + QString::fromLatin1(QUrl::toPercentEncoding(Warning))));
        ProgramHome home;
        Seed(home, server.baseUrl() + QStringLiteral("/nexrad"));
        QProcess program;
        ProgramGuard guard{program};
        QVERIFY2(Start(program, home, m_x, peer.server(), sound.server()), "libfaketime is missing (Debian package faketime)");

        // Start-up's check: the mail, the red scroll on the strip, the button showing it.
        QVERIFY2(WaitFor([&] { return !peer.received().isEmpty(); }, 180000),
                 qPrintable(QStringLiteral("no mail; log:\n") + server.requestLog().join('\n')));
        const SmtpPeer::Message mail = peer.received().first();
        QCOMPARE(mail.To, QStringList{Address});
        QCOMPARE(SmtpPeer::Header(mail.Raw, "Subject"), QStringLiteral("SKYVANE ALERT"));
        QCOMPARE(SmtpPeer::Body(mail.Raw), Warning + QStringLiteral("\r\n"));

        QImage strip;
        QVERIFY2(WaitFor(
                     [&] {
                         const auto ticker = TickerStrip(m_x);
                         strip = ticker ? m_x.screenshot(ticker->Geometry) : QImage();
                         return RedShare(strip) > 0.5;
                     },
                     30000),
                 "the strip shows no red scroll");
        strip.save(Shots + QStringLiteral("/alerts-endtoend-scroll.png"));
        QImage window;
        QVERIFY(WaitFor([&] { return TornadoPicture(m_x, home.appPath(), &window) == QLatin1String("tornado"); }, 30000));
        window.save(Shots + QStringLiteral("/alerts-endtoend-window-scrolling.png"));
        QCOMPARE(BulletinRequests(server), 1);

        // Switched off: the next check sees a change to nothing, the one after it is quiet.
        QVERIFY(server.control(QStringLiteral("/_control/bulletin?clear=1")));
        QVERIFY2(WaitFor([&] { return TornadoPicture(m_x, home.appPath(), &window) == QLatin1String("tornadod"); },
                         420000),
                 qPrintable(QStringLiteral("the button did not go dark; %1 bulletin requests")
                                .arg(BulletinRequests(server))));
        window.save(Shots + QStringLiteral("/alerts-endtoend-window-quiet.png"));
        QCOMPARE(BulletinRequests(server), 3);
        const auto ticker = TickerStrip(m_x);
        QVERIFY(ticker); // ShowTicker is on: the strip stays, with its pages
        QVERIFY(RedShare(m_x.screenshot(ticker->Geometry)) < 0.1);

        QTest::qWait(2000);
        QCOMPARE(peer.received().size(), 1);
        const double heard = sound.stopRecording();
        // warning.wav lasts 1.1 s: heard, and only once in the whole run.
        QVERIFY2(heard > 0.7 && heard < 1.6, qPrintable(QStringLiteral("loud for %1 s").arg(heard)));
        QCOMPARE(program.state(), QProcess::Running);
        StopProgram(program);
    }
};

QTEST_MAIN(TestAlertsEndToEnd)
#include "tst_alertsendtoend.moc"
