// The NWS bulletin check against skyvane-server's bulletins: the query, the kinds and their
// buttons, the new-alert and quiet passes with scroll, sound and mail, six bulletins, a failed
// fetch, and the watch texts told in the PC's time.

#include "alerts/AlertChecks.h"
#include "alerts/AlertScroll.h"
#include "alerts/NWSBulletins.h"
#include "core/WeatherState.h"
#include "platform/ReplyCaps.h"
#include "platform/widgets/ScrollAppletPage.h"
#include "tests/player/RecordingServices.h"
#include "tests/support/CannedHttpServer.h"
#include "tests/support/LocalServer.h"
#include "tests/support/PcTimeZone.h"
#include "tests/support/SmtpPeer.h"

#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace {

constexpr int MailWaitMs = 20000;
const QString Address = QStringLiteral("user@example.com");

// The location values SetPlace copies into a profile. The zone is the offset from GMT in hours, as
// text.
struct Place
{
    const char *zip, *city, *county, *stateLong, *zone;
};
const Place Chicago{"60601", "Chicago", "Cook", "Illinois", "-6"};
const Place Phoenix{"85004", "Phoenix", "Maricopa", "Arizona", "-7"};
const Place Boston{"02108", "Boston", "Suffolk", "Massachusetts", "-5"};

// Gives a reference into State(), so writing through it changes what the next check reads.
LocationProfile &Slot(int slot)
{
    return State().LocationProfiles[static_cast<size_t>(slot)];
}

// Touches none of the kind or channel choices. After a reset, a place set here asks for no
// bulletins until a test switches a kind on.
void SetPlace(int slot, const Place &place)
{
    LocationProfile &p = Slot(slot);
    p[Profile::ZipCode] = place.zip;
    p[Profile::City] = place.city;
    p[Profile::County] = place.county;
    p[Profile::StateLong] = place.stateLong;
    p[Profile::TimeZone] = place.zone;
    p[Profile::Dst] = QStringLiteral("1");
}

// Every kind choice on, and the three channels as given.
void WantAll(int slot, bool message, bool audio, bool email)
{
    LocationProfile &p = Slot(slot);
    for (const Profile::Field f : {Profile::TornadoWarning, Profile::SevereThunderstormWarning, Profile::FlashFloodWarning,
                                   Profile::TornadoWatch, Profile::SevereThunderstormWatch, Profile::FlashFloodWatch})
        p[f] = QStringLiteral("1");
    // The channels are separate from the kinds: with all three at "0" the location's bulletins are
    // still asked for, because the kinds above stay on.
    p[Profile::NWSAlertMessage] = message ? QStringLiteral("1") : QStringLiteral("0");
    p[Profile::NWSAlertAudio] = audio ? QStringLiteral("1") : QStringLiteral("0");
    p[Profile::NWSAlertEmail] = email ? QStringLiteral("1") : QStringLiteral("0");
}

// A page without a scroll gives a marker text, so the comparison fails with a readable value
// instead of reading an empty result.
QString ScrollText(const QString &page)
{
    const auto applet = ReadScrollApplet(page);
    return applet ? applet->Text : QStringLiteral("<no scroll>");
}

} // namespace

// Each test sets up bulletins at a local server, runs CheckNWSAlerts once or more, and then looks
// at what it left behind: the alert state in State().Alerts, the calls recorded by m_services, and
// the mails at m_peer. A check is either a new-alert pass, when the joined scroll text differs
// from LastNWSScrollText, or a quiet pass, when it is the same. Most tests turn on which of the
// two happens.
class TestNWSAlerts : public QObject
{
    Q_OBJECT

    LocalServer m_server;
    SmtpPeer m_peer;
    QTemporaryDir m_appPath;
    // Owned by the fixture: made in init(), deleted in cleanup(), and reached by the checks
    // through ProgramServices().
    RecordingServices *m_services = nullptr;

    // Adds a bulletin at m_server only; tests with a server of their own must call that one. The
    // text is percent-encoded so that its blanks, trailing ones included, reach the server intact.
    // An empty text leaves the parameter out.
    bool Raise(const QString &zip, const QString &type, const QString &text = QString())
    {
        QString query = QStringLiteral("/_control/bulletin?pc=%1&type=%2").arg(zip, type);
        if (!text.isEmpty())
            query += QStringLiteral("&text=") + QString::fromLatin1(QUrl::toPercentEncoding(text));
        return m_server.control(query);
    }

    qsizetype MailCount() const { return m_peer.received().size(); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        QVERIFY2(m_peer.start(), "aiosmtpd did not start");
        qputenv("SKYVANE_SMTP_SERVER", m_peer.server().toLatin1());
    }

    void init()
    {
        // Bulletins, faults and logged requests of the test before must be gone, since several
        // tests compare the whole request log.
        QVERIFY(m_server.control(QStringLiteral("/_control/reset")));
        State().reset();
        // These settings follow the reset so that they hold for the test.
        State().AppPath = m_appPath.path();
        State().Hosts.ForecastServer = m_server.baseUrl() + QStringLiteral("/skyvane/data/");
        State().SystemOptions.setText(OptionText::Email1Value, Address);
        SetPlace(0, Chicago);
        SetPlace(1, Phoenix);
        SetPlace(2, Boston);
        // The highest slot index, not a count: "2" puts slots 0 to 2 in use.
        State().LocationIndexMax = QStringLiteral("2");
        // A new recorder for each test, so the list of calls starts empty.
        m_services = new RecordingServices;
        ProgramServices() = m_services;
    }

    void cleanup()
    {
        // The global pointer is cleared before the object goes, so it never points at a deleted
        // recorder. Qt Test runs this after a failed test too.
        ProgramServices() = nullptr;
        delete m_services;
        m_services = nullptr;
    }

    // All three slots have valid ZIP codes here, but no kind is switched on, and that alone must
    // keep the check off the network.
    void noLocationWantsBulletinsNoRequest()
    {
        CheckNWSAlerts();
        QVERIFY(m_server.requestLog().isEmpty());
        QVERIFY(m_services->calls.isEmpty());
    }

    void onlySlotTwoAsks()
    {
        // One kind is enough to ask, even with no channel switched on, and only this slot's code
        // goes into the query.
        Slot(2)[Profile::FlashFloodWatch] = QStringLiteral("1");
        CheckNWSAlerts();
        QCOMPARE(m_server.requestLog(), QStringList{QStringLiteral("/skyvane/data/bulletins.asp?&pc=02108&t=xml")});
    }

    void zipCodesThatAreNotFiveDigitsAreLeftOut()
    {
        WantAll(0, true, false, false);
        WantAll(1, true, false, false);
        // The whole code is dropped, not trimmed to its five digits, and the valid code of slot 1
        // is still asked for.
        Slot(0)[Profile::ZipCode] = QStringLiteral("60601&t=evil");
        CheckNWSAlerts();
        QCOMPARE(m_server.requestLog(), QStringList{QStringLiteral("/skyvane/data/bulletins.asp?&pc=85004&t=xml")});
    }

    void warningWithTheMessageOffLightsTheButtonOnly()
    {
        // Audio is on but the message is off. The sound travels in the ticker page, so without a
        // scroll there is none.
        WantAll(0, false, true, false);
        QVERIFY(Raise("60601", "TOR", "Tornado warning for Cook county.     "));
        CheckNWSAlerts();
        const AlertScrolls &alerts = State().Alerts;
        QCOMPARE(alerts.TornadoAlertText, QStringLiteral("Tornado warning for Cook county.     "));
        // Each bulletin counts for 120 seconds in its kind's total, even when it does not scroll
        // and NWSScrollDuration stays 0.
        QCOMPARE(alerts.TornadoAlertSeconds, 120);
        QCOMPARE(alerts.NWSScrollDuration, 0);
        QCOMPARE(alerts.NWSScrollActive, 0);
        QCOMPARE(m_services->callsNamed("TornadoButton"), QStringList{"TornadoButton(True,,icons/tornados.gif)"});
        QVERIFY(m_services->callsNamed("TickerText").isEmpty());
        QVERIFY(m_services->callsNamed("ShowTicker").isEmpty());
    }

    void newAlertScrollsEveryMessageBulletinInReplyOrder()
    {
        WantAll(0, true, true, false);
        QVERIFY(Raise("60601", "TOR", "First tornado. "));
        QVERIFY(Raise("60601", "FFW", "Flash flood. "));
        QVERIFY(Raise("60601", "TOR", "Second tornado. "));
        QVERIFY(Raise("85004", "SVR", "Not followed here. ")); // Phoenix wants nothing
        // Set as if a sponsor message were showing, so that the checks below can see the new alert
        // stop it.
        State().SponsorMessage.SponsorMessageActive = 1;
        CheckNWSAlerts();

        const AlertScrolls &alerts = State().Alerts;
        // Texts are joined per kind in reply order, so the flood bulletin between the two tornado
        // ones does not appear here. Two bulletins make 2 x 120 = 240 seconds.
        QCOMPARE(alerts.TornadoAlertText, QStringLiteral("First tornado. Second tornado. "));
        QCOMPARE(alerts.TornadoAlertSeconds, 240);
        QCOMPARE(alerts.FloodAlertText, QStringLiteral("Flash flood. "));
        QCOMPARE(alerts.FloodAlertSeconds, 120);
        QCOMPARE(alerts.ThunderstormAlertText, QString());
        // All three scrolled bulletins count: 240 seconds of tornado and 120 of flood.
        QCOMPARE(alerts.NWSScrollDuration, 360);
        QCOMPARE(alerts.NWSScrollActive, 1);
        QCOMPARE(alerts.NWSScrollElapsed, 0);
        // The text is kept as received, across kinds and in reply order; only the ticker shows it
        // in capitals.
        QCOMPARE(alerts.LastNWSScrollText, QStringLiteral("First tornado. Flash flood. Second tornado. "));
        QCOMPARE(ScrollText(m_services->tickerText), QStringLiteral("FIRST TORNADO. FLASH FLOOD. SECOND TORNADO. "));
        // The sound is named in the ticker page as a file URL under AppPath.
        QVERIFY(m_services->tickerText.contains(QUrl::fromLocalFile(m_appPath.path() + "/wav/warning.wav").toString()));
        QVERIFY(m_services->tickerVisible);
        // The message band stopped, the lit buttons show their scroll.
        QCOMPARE(State().SponsorMessage.SponsorMessageActive, 0);
        QCOMPARE(m_services->sponsorVisible[2], false);
        QCOMPARE(m_services->sponsorText[2], QStringLiteral("<html></html>"));
        QCOMPARE(m_services->callsNamed("TornadoButton").last(), QStringLiteral("TornadoButton(True,,icons/tornado.gif)"));
        QCOMPARE(m_services->callsNamed("FloodButton").last(), QStringLiteral("FloodButton(True,,icons/flood.gif)"));
        // A new-alert pass touches only the buttons of the kinds that came. The quiet pass is the
        // one that also sets the others dark.
        QVERIFY(m_services->callsNamed("ThunderstormButton").isEmpty());
    }

    // A bulletin of any length up to the reply's cap: the scroll shows its start, the mail
    // carries it whole, and the next check with the same reply is a quiet pass.
    void longBulletinScrollsItsStartAndMailsItWhole()
    {
        WantAll(0, true, false, true);
        QString text;
        // The running number makes every piece different, so a lost or repeated part would show in
        // the comparison.
        for (int i = 0; text.size() < 200000; ++i)
            text += QStringLiteral("Take cover %1. ").arg(i);
        CannedHttpServer canned;
        QVERIFY(canned.listen());
        canned.setReply(200, "<bulletins><bulletin><pc>60601</pc><Type>TOR</Type><Text>" + text.toUtf8()
                                 + "</Text></bulletin></bulletins>");
        State().Hosts.ForecastServer = canned.baseUrl() + QStringLiteral("/skyvane/data/");
        const qsizetype mails = MailCount();
        CheckNWSAlerts();
        // Only the ticker is cut to ShownScrollCharacters. LastNWSScrollText keeps the whole text,
        // which is what the next check compares with.
        QCOMPARE(ScrollText(m_services->tickerText), text.left(ShownScrollCharacters).toUpper());
        QCOMPARE(State().Alerts.LastNWSScrollText, text);
        QTRY_COMPARE_WITH_TIMEOUT(MailCount(), mails + 1, MailWaitMs);
        QCOMPARE(SmtpPeer::Body(m_peer.received().last().Raw), text + QStringLiteral("\r\n"));

        m_services->calls.clear();
        // The reply is unchanged, so nothing may scroll again although the ticker never showed the
        // full text.
        CheckNWSAlerts();
        QVERIFY(m_services->callsNamed("TickerText").isEmpty());
    }

    // A bulletin reply a byte over its cap is a failed fetch: the alerts stay as they were.
    void bulletinsUpToTheirCap_data()
    {
        // How many bytes the reply is longer than ReplyCaps::Bulletins.
        QTest::addColumn<qint64>("over");
        QTest::newRow("at the cap") << qint64(0);
        QTest::newRow("a byte over") << qint64(1);
    }
    void bulletinsUpToTheirCap()
    {
        QFETCH(qint64, over);
        WantAll(0, true, false, false);
        const QByteArray head = "<bulletins><bulletin><pc>60601</pc><Type>TOR</Type><Text>";
        const QByteArray tail = "</Text></bulletin></bulletins>";
        // The filler is sized so that head, text and tail together make exactly the cap plus over.
        // It is plain ASCII, so bytes and characters count the same.
        const QByteArray text(ReplyCaps::Bulletins + over - head.size() - tail.size(), 'W');
        CannedHttpServer canned;
        QVERIFY(canned.listen());
        canned.setReply(200, head + text + tail);
        State().Hosts.ForecastServer = canned.baseUrl() + QStringLiteral("/skyvane/data/");
        // A marker that differs from the bulletin: it is replaced if the reply is taken and stays
        // if the reply is refused.
        State().Alerts.LastNWSScrollText = QStringLiteral("EARLIER");
        CheckNWSAlerts();
        // One request in both rows: the oversized reply was really asked for, and the check does
        // not try again by itself.
        QCOMPARE(canned.requests().size(), 1);
        QCOMPARE(State().Alerts.LastNWSScrollText, over == 0 ? QString::fromLatin1(text) : QStringLiteral("EARLIER"));
        QCOMPARE(m_services->callsNamed("TickerText").size(), over == 0 ? 1 : 0);
    }

    void sameReplyTwiceIsAQuietPass()
    {
        WantAll(0, true, true, true);
        QVERIFY(Raise("60601", "TOR", "Tornado warning. "));
        const qsizetype mails = MailCount();
        CheckNWSAlerts();
        // The first mail has to be in before the second check, or a late arrival could be taken
        // for a second mail.
        QTRY_COMPARE_WITH_TIMEOUT(MailCount(), mails + 1, MailWaitMs);
        QCOMPARE(SmtpPeer::Body(m_peer.received().last().Raw), QStringLiteral("Tornado warning. \r\n"));
        QCOMPARE(m_services->callsNamed("TickerText").size(), 1);

        State().Alerts.NWSScrollActive = 0; // the scroll has ended
        m_services->calls.clear();
        // Same text with no scroll running: this pass puts the screen at rest. The tornado button
        // stays lit but changes to its picture without a scroll, and the two kinds without
        // bulletins go dark.
        CheckNWSAlerts();
        QVERIFY(m_services->callsNamed("TickerText").isEmpty()); // no scroll, so no sound
        QCOMPARE(m_services->callsNamed("HideTicker").size(), 1); // ShowTicker is unchecked
        QCOMPARE(m_services->callsNamed("TornadoButton"), QStringList{"TornadoButton(True,,icons/tornados.gif)"});
        QCOMPARE(m_services->callsNamed("ThunderstormButton"), QStringList{"ThunderstormButton(False,,icons/tstormd.gif)"});
        QCOMPARE(m_services->callsNamed("FloodButton"), QStringList{"FloodButton(False,,icons/floodd.gif)"});
        // Time for a second mail to arrive, should one have been sent by mistake.
        QTest::qWait(1500);
        QCOMPARE(MailCount(), mails + 1);
    }

    void sameReplyWhileTheScrollShowsChangesNothingOnScreen()
    {
        WantAll(0, true, false, false);
        QVERIFY(Raise("60601", "SVR", "Storm. "));
        CheckNWSAlerts();
        m_services->calls.clear();
        // Halfway through the 120 seconds. The second check must leave it at 60 and not start the
        // scroll again.
        State().Alerts.NWSScrollElapsed = 60;
        CheckNWSAlerts();
        QCOMPARE(m_services->callsNamed("ThunderstormButton"), QStringList{"ThunderstormButton(True,,icons/tstorms.gif)"});
        QVERIFY(m_services->callsNamed("HideTicker").isEmpty());
        QCOMPARE(State().Alerts.NWSScrollActive, 1);
        QCOMPARE(State().Alerts.NWSScrollElapsed, 60);
    }

    void sixBulletinsAllScroll()
    {
        WantAll(0, true, false, false);
        for (int i = 1; i <= 6; ++i)
            QVERIFY(Raise("60601", "TOR", QStringLiteral("Tornado %1. ").arg(i)));
        CheckNWSAlerts();
        const AlertScrolls &alerts = State().Alerts;
        // 6 x 120 seconds; no bulletin is dropped from the text or from the time.
        QCOMPARE(alerts.TornadoAlertSeconds, 720);
        QCOMPARE(alerts.NWSScrollDuration, 720);
        QCOMPARE(alerts.NWSScrollActive, 1);
        QCOMPARE(ScrollText(m_services->tickerText),
                 QStringLiteral("TORNADO 1. TORNADO 2. TORNADO 3. TORNADO 4. TORNADO 5. TORNADO 6. "));
    }

    void failedFetchChangesNothing_data()
    {
        // Appended to the control request as it stands, to make the server spoil its bulletin
        // replies in that way.
        QTest::addColumn<QString>("fault");
        QTest::newRow("server error") << "status=503";
        QTest::newRow("empty reply") << "body=empty";
        QTest::newRow("garbled reply") << "body=garbled";
        QTest::newRow("cut-off reply") << "body=truncated";
    }
    void failedFetchChangesNothing()
    {
        QFETCH(QString, fault);
        WantAll(0, true, true, true);
        QVERIFY(Raise("60601", "TOR", "Tornado warning. "));
        // The count after the good check's one mail. It must still hold at the end of the test.
        const qsizetype mails = MailCount() + 1;
        CheckNWSAlerts();
        QTRY_COMPARE_WITH_TIMEOUT(MailCount(), mails, MailWaitMs);
        State().Alerts.NWSScrollActive = 0; // the scroll has ended
        // A copy, not a reference, so it keeps the values from before the failed fetch.
        const AlertScrolls before = State().Alerts;
        QVERIFY(m_server.control(QStringLiteral("/_control/fault?path=/skyvane/data/bulletins.asp&") + fault));
        m_services->calls.clear();
        CheckNWSAlerts();
        // One request from the good check and one from the spoiled one. Without this, the test
        // would also pass if the second check never asked.
        QCOMPARE(m_server.requestLog().size(), 2); // it did ask
        // Not even the buttons are set again, which sets a failed fetch apart from a quiet pass.
        QVERIFY2(m_services->calls.isEmpty(), qPrintable(m_services->calls.join(' ')));
        QCOMPARE(State().Alerts.TornadoAlertText, before.TornadoAlertText);
        QCOMPARE(State().Alerts.TornadoAlertSeconds, before.TornadoAlertSeconds);
        QCOMPARE(State().Alerts.LastNWSScrollText, before.LastNWSScrollText);
        QCOMPARE(State().Alerts.NWSScrollDuration, before.NWSScrollDuration);

        // When the network is back, the same bulletin is no news: nothing scrolls or mails.
        QVERIFY(m_server.control(QStringLiteral("/_control/fault?clear=1")));
        // This works because the failure left LastNWSScrollText alone. Had it been emptied, the
        // same bulletin would count as new and be scrolled and mailed again.
        CheckNWSAlerts();
        QVERIFY(m_services->callsNamed("TickerText").isEmpty());
        QTest::qWait(1000);
        QCOMPARE(MailCount(), mails);
    }

    void bulletinsGoneIsAChangeThenAQuietPass()
    {
        WantAll(0, true, false, false);
        QVERIFY(Raise("60601", "FFW", "Flood. "));
        CheckNWSAlerts();
        State().Alerts.NWSScrollActive = 0;
        QVERIFY(m_server.control(QStringLiteral("/_control/bulletin?clear=1")));
        m_services->calls.clear();
        // The text goes from "Flood. " to empty, which is a change, but there is nothing to
        // scroll. Only the next check compares empty with empty and, as a quiet pass, sets the
        // flood button dark.
        CheckNWSAlerts();
        QCOMPARE(State().Alerts.LastNWSScrollText, QString());
        QCOMPARE(State().Alerts.FloodAlertText, QString());
        QVERIFY(m_services->calls.isEmpty()); // the buttons keep their pictures for now
        CheckNWSAlerts();
        QCOMPARE(m_services->callsNamed("FloodButton"), QStringList{"FloodButton(False,,icons/floodd.gif)"});
    }

    void mailGoesOutWithTheScrolledTextsOnly()
    {
        WantAll(0, false, false, true); // mails, but its bulletins neither scroll nor go in the mail
        WantAll(1, true, false, false);
        QVERIFY(Raise("60601", "TOR", "Chicago tornado. "));
        QVERIFY(Raise("85004", "SVR", "Phoenix storm. "));
        const qsizetype mails = MailCount();
        CheckNWSAlerts();
        // The wish for mail and the wish for a scroll come from different slots here: slot 0 makes
        // the mail go out, slot 1 supplies its text.
        QTRY_COMPARE_WITH_TIMEOUT(MailCount(), mails + 1, MailWaitMs);
        const SmtpPeer::Message mail = m_peer.received().last();
        QCOMPARE(SmtpPeer::Body(mail.Raw), QStringLiteral("Phoenix storm. \r\n"));
        QCOMPARE(SmtpPeer::Header(mail.Raw, "Subject"), QStringLiteral("SKYVANE ALERT"));
        QCOMPARE(mail.To, QStringList{Address});
    }

    void emptyMailIsNotSent()
    {
        WantAll(0, false, false, true);
        QVERIFY(Raise("60601", "TOR", "Chicago tornado. "));
        WantAll(1, true, false, false);
        QVERIFY(Raise("85004", "SVR", "Phoenix storm. "));
        const qsizetype mails = MailCount() + 1;
        CheckNWSAlerts();
        QTRY_COMPARE_WITH_TIMEOUT(MailCount(), mails, MailWaitMs);
        State().Alerts.NWSScrollActive = 0;
        // Phoenix's storm is over: the scroll text changed to nothing, the mail would be empty.
        QVERIFY(m_server.control(QStringLiteral("/_control/bulletin?clear=1&pc=85004")));
        // The text has changed and slot 0 still wants mail, so only the empty text keeps a mail
        // from going out.
        CheckNWSAlerts();
        QCOMPARE(State().Alerts.LastNWSScrollText, QString());
        QTest::qWait(1500);
        QCOMPARE(MailCount(), mails);
    }

    void watchTextsTellThePcTime_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("expected");
        // The clock below stands at 21:30 GMT and the watch lasts 60 minutes, so it ends at 22:30
        // GMT. Five hours behind, that is 5:30 PM on Tuesday, 7 January 2025; Phoenix time would
        // give 3:30 PM.
        const QString until = QStringLiteral(", EFFECTIVE UNTIL 5:30 PM Tuesday. A ");
        QTest::newRow("tornado") << "WTO"
                                 << "THE NATIONAL WEATHER SERVICE HAS ISSUED A TORNADO WATCH WHICH INCLUDES MARICOPA COUNTY, "
                                    "ARIZONA" + until + "TORNADO WATCH MEANS THAT CONDITIONS ARE FAVORABLE FOR THE DEVELOPMENT "
                                    "OF TORNADOES IN AND CLOSE TO THE WATCH AREA. PLEASE STAY TUNED FOR FURTHER DEVELOPMENTS.     ";
        QTest::newRow("thunderstorm")
            << "WSV"
            << "THE NATIONAL WEATHER SERVICE HAS ISSUED A SEVERE THUNDERSTORM WATCH WHICH INCLUDES MARICOPA COUNTY, "
               "ARIZONA" + until + "SEVERE THUNDERSTORM WATCH MEANS THAT CONDITIONS ARE FAVORABLE FOR THE DEVELOPMENT "
               "OF SEVERE THUNDERSTORMS IN AND CLOSE TO THE WATCH AREA. PLEASE STAY TUNED FOR FURTHER DEVELOPMENTS.     ";
        QTest::newRow("flood") << "FFA"
                               << "THE NATIONAL WEATHER SERVICE HAS ISSUED A FLASH FLOOD WATCH WHICH INCLUDES MARICOPA COUNTY, "
                                  "ARIZONA" + until + "FLASH FLOOD WATCH MEANS THAT CONDITIONS ARE FAVORABLE FOR THE "
                                  "DEVELOPMENT OF FLASH FLOODING IN AND CLOSE TO THE WATCH AREA. PLEASE STAY TUNED FOR FURTHER "
                                  "DEVELOPMENTS.     ";
    }
    void watchTextsTellThePcTime()
    {
        QFETCH(QString, type);
        QFETCH(QString, expected);
        // The PC runs five hours behind GMT; the location (Phoenix, seven behind) plays no part.
        PcTimeZone pc("Etc/GMT+5");
        // A server of its own, because the fixed clock is a start option and m_server is already
        // running.
        LocalServer server;
        QVERIFY(server.start({QStringLiteral("--clock"), QStringLiteral("2025-01-07T21:30:00Z")}));
        State().Hosts.ForecastServer = server.baseUrl() + QStringLiteral("/skyvane/data/");
        WantAll(1, true, false, true);
        // No text is passed, and the expected wording is built from the kind, the county and state
        // of the profile, and the expiry.
        QVERIFY(server.control(QStringLiteral("/_control/bulletin?pc=85004&minutes=60&type=") + type));
        const qsizetype mails = MailCount();
        CheckNWSAlerts();
        const AlertScrolls &alerts = State().Alerts;
        const QString kindText = type == "WTO" ? alerts.TornadoAlertText
            : type == "WSV"                    ? alerts.ThunderstormAlertText
                                               : alerts.FloodAlertText;
        QCOMPARE(kindText, expected);
        QCOMPARE(ScrollText(m_services->tickerText), expected.toUpper()); // blanks kept
        QTRY_COMPARE_WITH_TIMEOUT(MailCount(), mails + 1, MailWaitMs);
        QCOMPARE(SmtpPeer::Body(m_peer.received().last().Raw), expected + QStringLiteral("\r\n"));
    }

    // A watch whose expiry cannot be read is told without it, and the other bulletins of the
    // same reply are lit, scrolled and counted as ever.
    void watchWithAnUnreadableExpiry_data()
    {
        QTest::addColumn<QString>("et");
        // Three ways to be unreadable: nothing there, words without a date, and a well-formed date
        // that is not in the calendar.
        QTest::newRow("empty") << "";
        QTest::newRow("no date") << "tonight";
        QTest::newRow("no such day") << "2/30/2025 10:00:00 PM";
    }
    void watchWithAnUnreadableExpiry()
    {
        QFETCH(QString, et);
        // Unreadable input gives an empty string, which the watch text takes as its sign to leave
        // the expiry out.
        QCOMPARE(WatchExpiry(et), QString());
        CannedHttpServer canned;
        QVERIFY(canned.listen());
        // Written by hand so that the expiry can be any text. The second bulletin is sound, to
        // show that the first does not spoil the rest of the reply.
        canned.setReply(200, QStringLiteral("<?xml version=\"1.0\"?><bulletins>"
                                            "<bulletin><pc>60601</pc><Type>WTO</Type><IT>1/7/2025 8:00:00 PM</IT>"
                                            "<ET>%1</ET><Text>watch</Text></bulletin>"
                                            "<bulletin><pc>60601</pc><Type>FFW</Type><IT>1/7/2025 8:00:00 PM</IT>"
                                            "<ET>1/7/2025 11:00:00 PM</ET><Text>Flash flood warning for Chicago. </Text>"
                                            "</bulletin></bulletins>")
                                 .arg(et.toHtmlEscaped())
                                 .toUtf8());
        State().Hosts.ForecastServer = canned.baseUrl() + QStringLiteral("/skyvane/data/");
        WantAll(0, true, false, false);
        CheckNWSAlerts();
        // Without an expiry the sentence ends right after the state, with no ", EFFECTIVE UNTIL"
        // left over. The bulletin's own text, "watch", is not used.
        const QString watch = QStringLiteral(
            "THE NATIONAL WEATHER SERVICE HAS ISSUED A TORNADO WATCH WHICH INCLUDES COOK COUNTY, ILLINOIS. A TORNADO WATCH "
            "MEANS THAT CONDITIONS ARE FAVORABLE FOR THE DEVELOPMENT OF TORNADOES IN AND CLOSE TO THE WATCH AREA. PLEASE "
            "STAY TUNED FOR FURTHER DEVELOPMENTS.     ");
        const AlertScrolls &alerts = State().Alerts;
        QCOMPARE(alerts.TornadoAlertText, watch);
        QCOMPARE(alerts.FloodAlertText, QStringLiteral("Flash flood warning for Chicago. "));
        QCOMPARE(alerts.NWSScrollActive, 1);
        // The watch counts its full 120 seconds beside the flood warning's 120.
        QCOMPARE(alerts.NWSScrollDuration, 240);
        QCOMPARE(ScrollText(m_services->tickerText), (watch + QStringLiteral("Flash flood warning for Chicago. ")).toUpper());
        QCOMPARE(m_services->callsNamed("FloodButton").last(), QStringLiteral("FloodButton(True,,icons/flood.gif)"));
    }

    void watchExpiryFollowsThePcZone_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("et");
        QTest::addColumn<QString>("expiry");
        // 22:30 less five hours is 17:30 on the same day.
        QTest::newRow("UTC-5") << QByteArray("Etc/GMT+5") << "1/7/2025 10:30:00 PM" << "5:30 PM Tuesday";
        // Five past midnight has to read 12:05 AM, not 0:05, and carry the new day's name.
        QTest::newRow("UTC, past midnight") << QByteArray("UTC") << "1/8/2025 12:05:00 AM" << "12:05 AM Wednesday";
        // Eleven at night plus ten hours is nine the next morning. That crosses into 2026, so the
        // weekday must come from the shifted date: 1 January, a Thursday.
        QTest::newRow("UTC+10, next day") << QByteArray("Etc/GMT-10") << "12/31/2025 11:00:00 PM" << "9:00 AM Thursday";
    }
    void watchExpiryFollowsThePcZone()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, et);
        // The zone must be in place before WatchExpiry runs, since the result depends on it.
        PcTimeZone pc(zone);
        QTEST(WatchExpiry(et), "expiry");
    }
};

QTEST_MAIN(TestNWSAlerts)
#include "tst_nwsalerts.moc"
