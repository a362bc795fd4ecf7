// Server messages: the reply read into slots, the download against skyvane-server (and what a
// failed one keeps), and the rotation of the banners and the message band tick by tick.

#include "alerts/MessageSearch.h"
#include "alerts/ServerMessageReply.h"
#include "alerts/ServerMessages.h"
#include "alerts/SponsorBand.h"
#include "core/WeatherState.h"
#include "platform/Clock.h"
#include "tests/alerts/MessageFixtures.h"
#include "tests/player/RecordingServices.h"
#include "tests/support/LocalServer.h"
#include "tests/support/PcTimeZone.h"

#include <QTest>

using namespace MessageFixtures;

namespace {

// Last indexes of the five slots.
QList<int> LastIndexes(const ServerMessageSlots &table)
{
    // An empty slot has -1, so the five numbers also tell how many messages were kept: 0 means one
    // and 10 means eleven.
    QList<int> out;
    for (const MessageSlot &slot : table)
        out << slot.LastIndex;
    return out;
}

// Does no range check of its own; compare the slot's last index first, as entries past it hold no
// message.
QString TextAt(const ServerMessageSlots &table, int slot, int entry)
{
    return table[static_cast<size_t>(slot)].Entries[static_cast<size_t>(entry)].MessageText;
}

// One update-timer tick of the messages; returns the calls it made.
QStringList Tick(RecordingServices &services)
{
    // Cleared first, so that the returned list covers this tick alone. The clock does not move
    // here: the rotation counts 30 seconds for each call, and a test that needs a message to end
    // moves the clock itself.
    services.calls.clear();
    RotateServerMessages(services);
    return services.calls;
}

} // namespace

// The tests share State() and the clock, and Reset() prepares them before each one. The PC's zone
// is UTC unless a test sets another.
class TestServerMessages : public QObject
{
    Q_OBJECT

    PcTimeZone m_pc{"UTC"};

private slots:
    void init() { Reset(); }
    void cleanupTestCase() { Clock::useSystemClock(); }

    // --- The reply --------------------------------------------------------------------

    void oneMessageFillsItsSlot()
    {
        const auto table = ReadServerMessages(Reply({Of("1", "<html>side</html>")}));
        QVERIFY(table);
        // The type is the index of the slot, so a message of type "1" leaves the other four empty.
        QCOMPARE(LastIndexes(*table), (QList<int>{-1, 0, -1, -1, -1}));
        QCOMPARE(TextAt(*table, 1, 0), "<html>side</html>");
        for (const MessageSlot &slot : *table) {
            // The first tick after a download searches every slot.
            QCOMPARE(slot.Elapsed, 100000);
            QCOMPARE(slot.Interval, 0);
            QCOMPARE(slot.NextIndex, 0);
        }
    }

    void badMessageIsSkippedAlone_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::newRow("type 7") << "type" << "7";
        QTest::newRow("type not a number") << "type" << "banner";
        QTest::newRow("type not whole") << "type" << "2.5";
        QTest::newRow("type negative") << "type" << "-1";
        QTest::newRow("start not a date") << "start" << "tomorrow";
        QTest::newRow("end empty") << "end" << "";
        // 65,537 characters, one more than 64 KiB.
        QTest::newRow("page over 64 KiB") << "text" << QString(64 * 1024 + 1, QLatin1Char('x'));
    }
    void badMessageIsSkippedAlone()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        Message bad = Of("0", "bad");
        if (field == "type")
            bad.Type = value;
        else if (field == "start")
            bad.StartTime = value;
        else if (field == "end")
            bad.EndTime = value;
        else
            bad.MessageText = value;
        // The bad message stands between two good ones of the same type. They must end up at
        // indexes 0 and 1 without a gap, and the ticker message after them must still be read.
        const auto table = ReadServerMessages(Reply({Of("0", "before"), bad, Of("0", "after"), Of("4", "ticker")}));
        QVERIFY(table);
        QCOMPARE(LastIndexes(*table), (QList<int>{1, -1, -1, -1, 0}));
        QCOMPARE(TextAt(*table, 0, 0), "before");
        QCOMPARE(TextAt(*table, 0, 1), "after");
    }

    void twelfthOfATypeIsSkipped()
    {
        QList<Message> reply;
        for (int i = 0; i < 12; ++i)
            reply << Of("2", QStringLiteral("band %1").arg(i));
        reply << Of("0", "banner after them");
        const auto table = ReadServerMessages(Reply(reply));
        QVERIFY(table);
        // A slot holds eleven messages, at indexes 0 to 10, so "band 11" is dropped. The banner
        // behind it is still read: a full slot does not end the reading.
        QCOMPARE(LastIndexes(*table), (QList<int>{0, -1, 10, -1, -1}));
        QCOMPARE(TextAt(*table, 2, 10), "band 10");
        QCOMPARE(TextAt(*table, 0, 0), "banner after them");
    }

    void atMost61MessagesAreRead()
    {
        QList<Message> reply;
        // Type 9 fits no slot, yet these sixty count towards the limit. That leaves room for one
        // more message, and the 62nd is not read.
        for (int i = 0; i < 60; ++i)
            reply << Of("9", "skipped");
        reply << Of("3", "the 61st") << Of("3", "the 62nd");
        const auto table = ReadServerMessages(Reply(reply));
        QVERIFY(table);
        QCOMPARE(LastIndexes(*table), (QList<int>{-1, -1, -1, 0, -1}));
        QCOMPARE(TextAt(*table, 3, 0), "the 61st");
    }

    void replyThatIsNotXmlGivesNothing_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::newRow("empty") << "";
        // Cut at 60 characters, which leaves the document's elements unclosed.
        QTest::newRow("cut short") << Reply({Of("0", "a")}).left(60);
        // Looks like markup, but the unclosed br tag keeps it from being well-formed XML.
        QTest::newRow("an error page") << "<html><body>Service Unavailable<br></body></html>";
    }
    void replyThatIsNotXmlGivesNothing()
    {
        QFETCH(QString, reply);
        QVERIFY(!ReadServerMessages(reply));
    }

    void documentWithoutMessagesEmptiesEverySlot()
    {
        // Unlike an unreadable reply, this gives a table, though an empty one. A caller must keep
        // the two apart: an empty table is a valid answer, while no table means that there is
        // nothing to take over.
        const auto table = ReadServerMessages(QStringLiteral("<messages/>"));
        QVERIFY(table);
        QCOMPARE(LastIndexes(*table), (QList<int>{-1, -1, -1, -1, -1}));
    }

    // --- The download ----------------------------------------------------------------

    void downloadFillsTheSlotsFromTheServer()
    {
        LocalServer server;
        QVERIFY(server.start());
        // The address is given without its ending; the download adds ".4", as the logged request
        // shows.
        State().Hosts.MessageServer = server.baseUrl() + QStringLiteral("/skyvane/messages/messages");
        DownloadServerMessages();
        QCOMPARE(server.requestLog(), QStringList{"/skyvane/messages/messages.4"});
        const ServerMessageSlots &table = State().MessageSlots;
        for (const MessageSlot &slot : table)
            QVERIFY(slot.LastIndex >= 0);
        QCOMPARE(table[2].Entries[0].Priority, "1");
        // What the server sends is current at the server's own present time.
        Clock::useSystemClock();
        // FindCurrentMessage gives the index of the message to show, or a negative number when
        // none is current.
        QVERIFY(FindCurrentMessage(table[0], PresentGmt()) >= 0);
    }

    void failedDownloadKeepsTheSlots_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("server error") << "status=503";
        QTest::newRow("empty body") << "body=empty";
        QTest::newRow("cut short") << "body=truncated";
        QTest::newRow("garbled") << "body=garbled";
        QTest::newRow("no server") << "";
    }
    void failedDownloadKeepsTheSlots()
    {
        QFETCH(QString, fault);
        LocalServer server;
        QVERIFY(server.start());
        State().Hosts.MessageServer = server.baseUrl() + QStringLiteral("/skyvane/messages/messages");
        // For the last row the server is started and then stopped, so that the address is a real
        // one at which nobody answers any more.
        if (fault.isEmpty())
            server.stop();
        else
            QVERIFY(server.control(QStringLiteral("/_control/fault?path=/skyvane/messages/messages.4&") + fault));
        Put(0, Of("0", "the banner on show"));
        // A reference into State(), so the checks below see whatever the download wrote there.
        MessageSlot &banner = State().MessageSlots[0];
        // Values from the middle of a banner's time. A freshly read table has 100000 elapsed and
        // interval 0, so a replaced slot could not be mistaken for a kept one.
        banner.Elapsed = 30;
        banner.Interval = 60;
        banner.NextIndex = 0;

        DownloadServerMessages();
        QCOMPARE(banner.LastIndex, 0);
        QCOMPARE(banner.Entries[0].MessageText, "the banner on show");
        QCOMPARE(banner.Elapsed, 30);
        QCOMPARE(banner.Interval, 60);
    }

    // --- The rotation ------------------------------------------------------------------

    void firstTickShowsEveryPlace_data()
    {
        QTest::addColumn<QByteArray>("pcZone");
        // Message times are GMT, so both zones must give the same result.
        QTest::newRow("PC on UTC") << QByteArray("UTC");
        QTest::newRow("PC in Chicago") << QByteArray("America/Chicago");
    }
    void firstTickShowsEveryPlace()
    {
        QFETCH(QByteArray, pcZone);
        PcTimeZone pc(pcZone);
        RecordingServices s;
        Put(0, Of("0", "<html>banner</html>"));
        Put(1, Of("1", "<html>side</html>"));
        Put(2, Of("2", "Tip & trick"));
        Put(4, Of("4", "<html>ticker sponsor</html>"));
        const QStringList calls = Tick(s);

        QCOMPARE(s.sponsorText[0], "<html>banner</html>");
        QCOMPARE(s.sponsorBannerText, "<html>banner</html>"); // the options dialog's too
        QVERIFY(s.sponsorVisible[0] && s.sponsorBannerVisible);
        QCOMPARE(s.sponsorText[1], "<html>side</html>");
        // The band's text goes into a page built around it, so the ampersand must be escaped; the
        // banners' texts are pages already and go out unchanged.
        QVERIFY(s.sponsorText[2].contains("Tip &amp; trick"));
        QVERIFY(s.sponsorText[2].contains("FFFF00"));
        QVERIFY(s.sponsorVisible[2]);
        QCOMPARE(State().SponsorMessage.SponsorMessageActive, 1);
        QCOMPARE(s.sponsorText[4], "<html>ticker sponsor</html>");
        // The ticker's view takes no clicks while its page changes.
        const qsizetype text4 = calls.indexOf("SponsorText(4)");
        QVERIFY(calls.indexOf("SponsorEnabled(4,false)") < text4);
        QVERIFY(calls.lastIndexOf("SponsorEnabled(4,true)") > text4);
        QCOMPARE(State().MessageSlots[0].Interval, 60);
        // Showing a message restarts the count, and from here on its own interval decides when the
        // slot is searched again.
        QCOMPARE(State().MessageSlots[0].Elapsed, 0);
    }

    void bannerStaysForWholeTicks()
    {
        RecordingServices s;
        Message a = Of("1", "A");
        Message b = Of("1", "B");
        a.Interval = b.Interval = "45"; // 60 seconds in 30-second ticks
        Put(1, a);
        Put(1, b);
        QStringList shown;
        // A tick that sets no text is noted as "-". With 45 seconds asked for, one tick (30) is
        // too short and the second (60) is enough, so each banner holds for two ticks. After "B"
        // the search goes round to "A" again.
        for (int tick = 0; tick < 6; ++tick)
            shown << (Tick(s).contains("SponsorText(1)") ? s.sponsorText[1] : QStringLiteral("-"));
        QCOMPARE(shown, (QStringList{"A", "-", "B", "-", "A", "-"}));
    }

    void bannerWithoutACurrentMessageHides()
    {
        RecordingServices s;
        Message banner = Of("0", "<html>sale</html>");
        // Ends 30 seconds from the test's present, before its interval is over.
        banner.EndTime = At(30);
        Put(0, banner);
        Tick(s);
        QVERIFY(s.sponsorVisible[0]);
        Clock::advanceSeconds(60); // the message has ended
        // Only 30 of the 60 seconds have been counted, so the slot is not searched yet. The next
        // tick reaches 60, finds no current message and hides the banner.
        Tick(s);
        QVERIFY(s.sponsorVisible[0]); // it stays until its interval is over
        Tick(s);
        QVERIFY(!s.sponsorVisible[0]);
        // The options dialog keeps its last banner.
        QVERIFY(s.sponsorBannerVisible);
        QCOMPARE(s.sponsorBannerText, "<html>sale</html>");
    }

    void bothEndsOfAMessageCount_data()
    {
        QTest::addColumn<qint64>("start");
        QTest::addColumn<qint64>("end");
        QTest::addColumn<bool>("current");
        // A message counts from its first second to its last, both included, so one that starts
        // and ends now is current.
        QTest::newRow("start and end now") << qint64(0) << qint64(0) << true;
        QTest::newRow("ended a second ago") << qint64(-60) << qint64(-1) << false;
        QTest::newRow("starts in a second") << qint64(1) << qint64(60) << false;
    }
    void bothEndsOfAMessageCount()
    {
        QFETCH(qint64, start);
        QFETCH(qint64, end);
        QFETCH(bool, current);
        Message m = Of("0", "now");
        m.StartTime = At(start);
        m.EndTime = At(end);
        Put(0, m);
        RecordingServices s;
        Tick(s);
        QCOMPARE(s.sponsorVisible[0], current);
    }

    void unreadableTimeIsNeverCurrentAndStopsNothing()
    {
        RecordingServices s;
        Message broken = Of("0", "broken");
        broken.StartTime = "soon";
        // Put in front of the good one, so the search has to get past it. Slot 1 shows that the
        // rest of the tick goes on as well.
        Put(0, broken);
        Put(0, Of("0", "fine"));
        Put(1, Of("1", "side"));
        Tick(s);
        QCOMPARE(s.sponsorText[0], "fine");
        QCOMPARE(s.sponsorText[1], "side");
    }

    void oneFailingViewLeavesTheOthers()
    {
        RecordingServices s;
        // Makes the call for slot 0 fail; slots 1 and 4 show that the failure stays with that one
        // view.
        s.failAt = "SponsorText(0)";
        Put(0, Of("0", "banner"));
        Put(1, Of("1", "side"));
        Put(4, Of("4", "sponsor"));
        Tick(s);
        QCOMPARE(s.sponsorText[1], "side");
        QCOMPARE(s.sponsorText[4], "sponsor");
    }

    void bandScrollsThenRestsForTheInterval()
    {
        RecordingServices s;
        Message first = Of("2", "first");
        Message second = Of("2", "second");
        first.Interval = second.Interval = "300";
        Put(2, first);
        Put(2, second);
        QStringList started;
        QList<int> hiddenAt;
        // Tick 5 hides the first message after 4 times 30 seconds. Ticks 6 to 15 are ten steps of
        // 30, which make up the 300 seconds of rest, so the second message starts on tick 15. The
        // remaining ticks show that nothing starts early after it.
        for (int tick = 1; tick <= 20; ++tick) {
            const QStringList calls = Tick(s);
            if (calls.contains("SponsorText(2)") && s.sponsorVisible[2])
                started << QStringLiteral("%1:%2").arg(tick).arg(s.sponsorText[2].contains("first") ? "first" : "second");
            if (calls.contains("SponsorVisible(2,false)"))
                hiddenAt << tick;
        }
        // 120 seconds of scroll (ticks 1-4), then 300 seconds of rest counted from tick 6.
        QCOMPARE(started, (QStringList{"1:first", "15:second"}));
        QCOMPARE(hiddenAt.first(), 5);
    }

    void bandMessageWithIntervalZeroIsFollowedAtOnce()
    {
        RecordingServices s;
        Message a = Of("2", "a");
        Message b = Of("2", "b");
        a.Interval = b.Interval = "0";
        Put(2, a);
        Put(2, b);
        // Four ticks cover the 120 seconds of scroll, so "a" is still on the band after them.
        for (int tick = 0; tick < 4; ++tick)
            Tick(s);
        // Looks for the quoted value, since a lone letter would be found almost anywhere in the
        // page.
        QVERIFY(s.sponsorText[2].contains("value=\"a\""));
        const QStringList calls = Tick(s); // the fifth tick ends "a" and starts "b"
        // With no rest to wait out, one tick both hides the old message and shows the next, which
        // is why the band ends up visible.
        QVERIFY(calls.contains("SponsorVisible(2,false)"));
        QVERIFY(s.sponsorVisible[2]);
        QVERIFY(s.sponsorText[2].contains("value=\"b\""));
    }

    void alertScrollHoldsTheBand()
    {
        RecordingServices s;
        Put(2, Of("2", "tip"));
        State().Alerts.NWSScrollActive = 1;
        Tick(s);
        QVERIFY(!s.sponsorVisible[2]);
        QCOMPARE(State().MessageSlots[2].Elapsed, 100000); // not counted either
        State().Alerts.NWSScrollActive = 0;
        // The untouched count is still far above any interval, so the first tick after the alert
        // shows the message at once.
        Tick(s);
        QVERIFY(s.sponsorVisible[2]);
        // An alert that starts now stops the message at once.
        StopSponsorMessage(s);
        QVERIFY(!s.sponsorVisible[2]);
        QCOMPARE(State().SponsorMessage.SponsorMessageActive, 0);
    }

    void alertMessagesOnlyAfterTheirAlert_data()
    {
        QTest::addColumn<QString>("tornado");
        QTest::addColumn<QString>("thunderstorm");
        QTest::addColumn<QString>("shown");
        // A tornado text wins over a thunderstorm text, and with both empty the flood message is
        // chosen.
        QTest::newRow("tornado") << "TORNADO WARNING" << "SEVERE THUNDERSTORM WARNING" << "take shelter";
        QTest::newRow("thunderstorm") << "" << "SEVERE THUNDERSTORM WARNING" << "stay indoors";
        QTest::newRow("flood") << "" << "" << "turn around";
    }
    void alertMessagesOnlyAfterTheirAlert()
    {
        QFETCH(QString, tornado);
        QFETCH(QString, thunderstorm);
        QFETCH(QString, shown);
        RecordingServices s;
        // The flood message is put in last, so the flood row fails if the first entry is simply
        // taken.
        for (const auto &[priority, text] : {std::pair{"T", "take shelter"}, std::pair{"S", "stay indoors"},
                                             std::pair{"F", "turn around"}}) {
            Message m = Of("2", text);
            m.Priority = priority;
            // No rest to wait out, so in three ticks the rotation would have reached these
            // messages if it took them.
            m.Interval = "0";
            Put(2, m);
        }
        for (int tick = 0; tick < 3; ++tick)
            Tick(s);
        QVERIFY(!s.sponsorVisible[2]); // never in the normal rotation

        State().Alerts.TornadoAlertText = tornado;
        State().Alerts.ThunderstormAlertText = thunderstorm;
        ShowAlertSponsorMessage(s);
        QVERIFY(s.sponsorVisible[2]);
        QVERIFY(s.sponsorText[2].contains(shown));
        QCOMPARE(State().SponsorMessage.SponsorMessageActive, 1);
        // Showing an alert message must not move the normal rotation on.
        QCOMPARE(State().MessageSlots[2].NextIndex, 0);

        // Nothing new while it scrolls.
        s.calls.clear();
        // This text alone would pick the tornado message, but one is already active, so no view is
        // touched.
        State().Alerts.TornadoAlertText = "TORNADO WARNING";
        ShowAlertSponsorMessage(s);
        QVERIFY(s.calls.isEmpty());
    }

    void noAlertMessageWhileAnAlertScrolls()
    {
        RecordingServices s;
        Message m = Of("2", "turn around");
        m.Priority = "F";
        Put(2, m);
        // Both alert texts are empty, so the flood message would fit; only the running personal
        // scroll holds it back.
        State().Alerts.PersonalScrollActive = 1;
        ShowAlertSponsorMessage(s);
        QVERIFY(s.calls.isEmpty());
    }
};

// No widgets are needed, because the views are played by RecordingServices; a plain core
// application is enough.
QTEST_GUILESS_MAIN(TestServerMessages)
#include "tst_servermessages.moc"
