// The mail control against a real SMTP server (aiosmtpd on 127.0.0.1): what arrives, what a
// refusal, a dead or silent server and an untrusted certificate give, and that nothing is
// sent to an address that is not one plain address.

#include "platform/MailSender.h"
#include "tests/support/SmtpPeer.h"

#include <QSignalSpy>
#include <QSslConfiguration>
#include <QSslCertificate>
#include <QTcpServer>
#include <QTest>

namespace {

constexpr int MailWaitMs = 20000;

// One address serves as sender and recipient, so a test that passes a bad one puts it in both
// places; server and Body are left for the caller to set.
void Address(MailSender &mail, const QString &address)
{
    mail.SenderAddress = address;
    mail.SenderName = QStringLiteral("Skyvane");
    mail.RecipientAddress = address;
    mail.RecipientName = QStringLiteral("Skyvane Subscriber");
    mail.Subject = QStringLiteral("SKYVANE ALERT");
}

} // namespace

// One peer serves several tests and keeps what it receives from test to test, so they compare its
// count with the one before sending; the STARTTLS tests start a peer of their own, whose list
// begins empty.
class TestMailSender : public QObject
{
    Q_OBJECT

    SmtpPeer m_peer;

private slots:
    void initTestCase()
    {
        QVERIFY2(m_peer.start(), "aiosmtpd did not start");
    }

    void bodyArrivesWhole_data()
    {
        QTest::addColumn<QString>("body");
        QTest::newRow("two lines") << QStringLiteral("TORNADO WARNING\r\nTAKE COVER NOW.\r\n");
        // Sent as it stands, the second line, a single dot, would end the mail there and lose the
        // rest.
        QTest::newRow("lines starting with dots") << QStringLiteral(".5 in of rain\r\n.\r\n..\r\nend\r\n");
        QString bulletin;
        for (int i = 0; i < 2000; ++i)
            bulletin += QLatin1Char("THE NATIONAL WEATHER SERVICE HAS ISSUED A TORNADO WARNING. "[i % 60]);
        // A line far over the 76 characters allowed, so it arrives whole only if its soft breaks
        // are removed again.
        QTest::newRow("2,000-character bulletin") << bulletin + QStringLiteral("\r\n");
        QTest::newRow("beyond ASCII") << QStringLiteral("95 \u00B0F at Ca\u00F1on City\r\n");
    }
    void bodyArrivesWhole()
    {
        QFETCH(QString, body);
        const qsizetype before = m_peer.received().size();
        MailSender mail;
        mail.SetServer(QStringLiteral("127.0.0.1"), static_cast<quint16>(m_peer.port()));
        Address(mail, QStringLiteral("user@example.com"));
        mail.Body = body;
        // The spy is set before Send, so that a Finished that comes at once is not missed.
        QSignalSpy finished(&mail, &MailSender::Finished);
        // True means that sending has begun; the outcome comes later in Finished, as a success
        // flag and a text that tells of a failure.
        QVERIFY(mail.Send());
        QVERIFY(finished.wait(MailWaitMs));
        QVERIFY2(finished.first().at(0).toBool(), qPrintable(finished.first().at(1).toString()));
        // Asks again until the count fits, so a mail the peer records a moment after the sender
        // has finished still counts.
        QTRY_COMPARE_WITH_TIMEOUT(m_peer.received().size(), before + 1, MailWaitMs);
        const SmtpPeer::Message message = m_peer.received().last();
        QCOMPARE(SmtpPeer::Body(message.Raw), body);
        QCOMPARE(message.From, QStringLiteral("user@example.com"));
        QCOMPARE(message.To, QStringList{QStringLiteral("user@example.com")});
        QVERIFY(!message.Tls); // the peer offers no STARTTLS
        QCOMPARE(SmtpPeer::Header(message.Raw, "From"), QStringLiteral("\"Skyvane\" <user@example.com>"));
        QCOMPARE(SmtpPeer::Header(message.Raw, "To"), QStringLiteral("\"Skyvane Subscriber\" <user@example.com>"));
        QCOMPARE(SmtpPeer::Header(message.Raw, "Subject"), QStringLiteral("SKYVANE ALERT"));
        QCOMPARE(SmtpPeer::Header(message.Raw, "Content-Type"), QStringLiteral("text/plain; charset=UTF-8"));
        QVERIFY(!SmtpPeer::Header(message.Raw, "Date").isEmpty());
        // Date and Message-ID differ from mail to mail, so the first need only be there and the
        // second end in the sender's domain.
        QVERIFY(SmtpPeer::Header(message.Raw, "Message-ID").endsWith(QLatin1String("@example.com>")));
    }

    void refusedRecipientIsAFailure()
    {
        const qsizetype before = m_peer.received().size();
        MailSender mail;
        mail.SetServer(QStringLiteral("127.0.0.1"), static_cast<quint16>(m_peer.port()));
        Address(mail, QStringLiteral("refused@example.com"));
        mail.Body = QStringLiteral("alert\r\n");
        QSignalSpy finished(&mail, &MailSender::Finished);
        // The address is a plain one, so Send accepts it and the refusal is the server's, coming
        // back through Finished with its 550 in the text.
        QVERIFY(mail.Send());
        QVERIFY(finished.wait(MailWaitMs));
        QCOMPARE(finished.first().at(0).toBool(), false);
        QVERIFY2(finished.first().at(1).toString().contains(QLatin1String("550")),
                 qPrintable(finished.first().at(1).toString()));
        QTest::qWait(300);
        QCOMPARE(m_peer.received().size(), before);
    }

    void addressThatIsNotPlainSendsNothing()
    {
        const qsizetype before = m_peer.received().size();
        MailSender mail;
        mail.SetServer(QStringLiteral("127.0.0.1"), static_cast<quint16>(m_peer.port()));
        Address(mail, QStringLiteral("user@example.com\r\nRCPT TO:<other@example.com>"));
        mail.Body = QStringLiteral("alert\r\n");
        QSignalSpy finished(&mail, &MailSender::Finished);
        QString refusal;
        // Here the refusal is immediate: Send returns false, gives its reason and starts nothing,
        // so no Finished follows and a caller must not wait for one.
        QVERIFY(!mail.Send(&refusal));
        QVERIFY(!refusal.isEmpty());
        QTest::qWait(500);
        QCOMPARE(finished.size(), 0);
        QCOMPARE(m_peer.received().size(), before);
    }

    void deadServerFails()
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        // Port 0 had the system pick a free port; its number is kept because the server forgets it
        // on closing.
        const quint16 port = probe.serverPort();
        probe.close(); // nobody listens there now
        MailSender mail;
        mail.SetServer(QStringLiteral("127.0.0.1"), port);
        Address(mail, QStringLiteral("user@example.com"));
        mail.Body = QStringLiteral("alert\r\n");
        QSignalSpy finished(&mail, &MailSender::Finished);
        QVERIFY(mail.Send());
        QVERIFY(finished.wait(MailWaitMs));
        QCOMPARE(finished.first().at(0).toBool(), false);
    }

    void silentServerTimesOut()
    {
        QTcpServer silent; // takes the connection and never greets
        QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
        MailSender mail;
        mail.SetServer(QStringLiteral("127.0.0.1"), silent.serverPort());
        mail.SetTimeout(std::chrono::milliseconds(1500));
        Address(mail, QStringLiteral("user@example.com"));
        mail.Body = QStringLiteral("alert\r\n");
        QSignalSpy finished(&mail, &MailSender::Finished);
        QElapsedTimer clock;
        clock.start();
        QVERIFY(mail.Send());
        // Waits well past the 1500 ms limit, so that it is the sender's own timeout that ends the
        // attempt.
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.first().at(0).toBool(), false);
        // 100 ms of slack for a timer that fires slightly early, yet long enough to rule out a
        // failure on connecting.
        QVERIFY(clock.elapsed() >= 1400);
        // A second Finished, say from closing the connection after the timeout, would show up in
        // this time.
        QTest::qWait(200);
        QCOMPARE(finished.size(), 1);
    }

    void startTlsWithAnUntrustedCertificateSendsNothing()
    {
        SmtpPeer tls;
        QVERIFY2(tls.start(true), "aiosmtpd with STARTTLS did not start");
        MailSender mail;
        mail.SetServer(QStringLiteral("127.0.0.1"), static_cast<quint16>(tls.port()));
        Address(mail, QStringLiteral("user@example.com"));
        mail.Body = QStringLiteral("alert\r\n");
        QSignalSpy finished(&mail, &MailSender::Finished);
        QVERIFY(mail.Send());
        QVERIFY(finished.wait(MailWaitMs));
        // There is no falling back to an open connection: if the certificate is not accepted,
        // sending fails.
        QCOMPARE(finished.first().at(0).toBool(), false);
        QTest::qWait(300);
        QVERIFY(tls.received().isEmpty());
    }

    void startTlsWithATrustedCertificateEncrypts()
    {
        SmtpPeer tls;
        QVERIFY2(tls.start(true), "aiosmtpd with STARTTLS did not start");
        // The default configuration holds for the whole process, so a copy is kept to put back;
        // the peer's certificate is added before the MailSender exists, and connections made from
        // then on start out trusting it.
        QSslConfiguration trusting = QSslConfiguration::defaultConfiguration();
        const QSslConfiguration original = trusting;
        trusting.addCaCertificates(QSslCertificate::fromPath(tls.certificateFile()));
        QSslConfiguration::setDefaultConfiguration(trusting);
        MailSender mail;
        mail.SetServer(QStringLiteral("127.0.0.1"), static_cast<quint16>(tls.port()));
        Address(mail, QStringLiteral("user@example.com"));
        mail.Body = QStringLiteral("alert\r\n");
        QSignalSpy finished(&mail, &MailSender::Finished);
        QVERIFY(mail.Send());
        QVERIFY(finished.wait(MailWaitMs));
        // Put back before the outcome is checked, because a failing check leaves the function at
        // once and later tests would go on trusting this certificate.
        QSslConfiguration::setDefaultConfiguration(original);
        QVERIFY2(finished.first().at(0).toBool(), qPrintable(finished.first().at(1).toString()));
        QTRY_COMPARE_WITH_TIMEOUT(tls.received().size(), 1, MailWaitMs);
        QVERIFY(tls.received().first().Tls);
        QCOMPARE(SmtpPeer::Body(tls.received().first().Raw), QStringLiteral("alert\r\n"));
    }

    void serverSettings_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::newRow("address and port") << "127.0.0.1:2525" << true << "127.0.0.1" << 2525;
        QTest::newRow("name and port") << "relay.example.com:25" << true << "relay.example.com" << 25;
        QTest::newRow("IPv6 in brackets") << "[::1]:587" << true << "::1" << 587;
        QTest::newRow("no port") << "relay.example.com" << false << "" << 0;
        QTest::newRow("port 0") << "relay.example.com:0" << false << "" << 0;
        // 70000 does not fit 16 bits; cut down to them it would pass as port 4464.
        QTest::newRow("port too big") << "relay.example.com:70000" << false << "" << 0;
        QTest::newRow("no host") << ":25" << false << "" << 0;
        // Without brackets the last group could be a port or part of the address, so the text is
        // refused.
        QTest::newRow("bare IPv6") << "::1:25" << false << "" << 0;
    }
    void serverSettings()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QString host;
        quint16 port = 0;
        QCOMPARE(ParseMailServer(text, host, port), valid);
        // Refused rows fill host and port just to complete the row; what the parser leaves in them
        // is not checked.
        if (valid) {
            QTEST(host, "host");
            // QTEST needs the same type as the column, hence the int for the port.
            QTEST(int(port), "port");
        }
    }
};

QTEST_GUILESS_MAIN(TestMailSender)
#include "tst_mailsender.moc"
