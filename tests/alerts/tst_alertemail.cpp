// The alert e-mail against aiosmtpd on 127.0.0.1: the options' address as it stands at the
// moment of sending, the subject and names, nothing sent for a blank text or an address that is
// not one plain address, and failures told on standard error only.

#include "alerts/AlertEmail.h"
#include "core/WeatherState.h"
#include "tests/support/SmtpPeer.h"

#include <QFile>
#include <QTemporaryFile>
#include <QTest>
#include <cstdio>
#include <unistd.h>

namespace {

// Upper bound for the polling waits. They end as soon as the mail or message is there, so only a
// failing test takes the full 20 seconds.
constexpr int MailWaitMs = 20000;

// What the process writes to standard error while it lives.
class StandardErrorCapture
{
public:
    // Works on the file descriptor, so it catches everything written to standard error by any code
    // in the process. The flush comes first so that text buffered earlier still goes to the old
    // destination.
    StandardErrorCapture()
    {
        m_file.open();
        std::fflush(stderr);
        m_saved = dup(STDERR_FILENO);
        dup2(m_file.handle(), STDERR_FILENO);
    }
    // A failed check returns from the test early; this still gives standard error back.
    ~StandardErrorCapture() { restore(); }
    // What was written so far; the capture goes on.
    QString peek() const
    {
        // The file is opened a second time by name because standard error writes through m_file's
        // own descriptor. Reading there would move the position of the next write.
        std::fflush(stderr);
        QFile read(m_file.fileName());
        read.open(QIODevice::ReadOnly);
        return QString::fromUtf8(read.readAll());
    }
    // Ends the capture, unlike peek().
    QString text()
    {
        restore();
        QFile read(m_file.fileName());
        read.open(QIODevice::ReadOnly);
        return QString::fromUtf8(read.readAll());
    }

private:
    // The flush must come before dup2, or buffered text would miss the file. Setting m_saved to -1
    // makes a second call, such as the destructor's after text(), do nothing.
    void restore()
    {
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        dup2(m_saved, STDERR_FILENO);
        close(m_saved);
        m_saved = -1;
    }
    QTemporaryFile m_file;
    int m_saved = -1;
};

} // namespace

class TestAlertEmail : public QObject
{
    Q_OBJECT

    SmtpPeer m_peer;

    void UseAddress(const QString &address) { State().SystemOptions.setText(OptionText::Email1Value, address); }
    // The peer collects mail for the whole run, so tests compare with a count taken beforehand,
    // not with zero.
    qsizetype MailCount() const { return m_peer.received().size(); }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_peer.start(), "aiosmtpd did not start");
    }

    // Runs before each test and data row. The server setting must be put back because one row of
    // nothingIsSent overwrites it.
    void init()
    {
        State().reset();
        qputenv("SKYVANE_SMTP_SERVER", m_peer.server().toLatin1());
    }

    void addressIsTheOneInTheOptionsNow()
    {
        UseAddress(QStringLiteral("first@example.com"));
        const qsizetype mails = MailCount();
        SendAlertEmail(QStringLiteral("one\r\n"));
        // Waiting here keeps the order certain: the first mail is at index mails, the second at
        // mails + 1.
        QTRY_COMPARE_WITH_TIMEOUT(MailCount(), mails + 1, MailWaitMs);
        // Changed in the dialog, not saved: the next alert goes there at once.
        UseAddress(QStringLiteral("second@example.com"));
        SendAlertEmail(QStringLiteral("two\r\n"));
        QTRY_COMPARE_WITH_TIMEOUT(MailCount(), mails + 2, MailWaitMs);
        const QList<SmtpPeer::Message> received = m_peer.received();
        QCOMPARE(received[mails].To, QStringList{"first@example.com"});
        // The subscriber's own address is the envelope sender as well as the recipient.
        QCOMPARE(received[mails].From, QStringLiteral("first@example.com"));
        const SmtpPeer::Message &second = received[mails + 1];
        QCOMPARE(second.To, QStringList{"second@example.com"});
        QCOMPARE(SmtpPeer::Header(second.Raw, "From"), QStringLiteral("\"Skyvane\" <second@example.com>"));
        QCOMPARE(SmtpPeer::Header(second.Raw, "To"), QStringLiteral("\"Skyvane Subscriber\" <second@example.com>"));
        QCOMPARE(SmtpPeer::Header(second.Raw, "Subject"), QStringLiteral("SKYVANE ALERT"));
        QCOMPARE(SmtpPeer::Body(second.Raw), QStringLiteral("two\r\n"));
    }

    void nothingIsSent_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("told");
        // An empty server keeps the one set by init(), and an empty told means that standard error
        // must stay silent.
        QTest::newRow("blank text") << "user@example.com" << " \r\n\r\n" << "" << "";
        // Put into a header unchanged, the line break would begin a second header line.
        QTest::newRow("address with CR LF") << "user@example.com\r\nBcc: other@example.com" << "alert\r\n" << ""
                                            << "not one plain e-mail address";
        QTest::newRow("two addresses") << "a@example.com, b@example.com" << "alert\r\n" << "" << "not one plain";
        QTest::newRow("no address") << "" << "alert\r\n" << "" << "not one plain";
        // The setting lacks its port, and the message has to name the expected form.
        QTest::newRow("server setting unusable") << "user@example.com" << "alert\r\n" << "127.0.0.1" << "host:port";
    }
    void nothingIsSent()
    {
        QFETCH(QString, address);
        QFETCH(QString, text);
        QFETCH(QString, server);
        QFETCH(QString, told);
        if (!server.isEmpty())
            qputenv("SKYVANE_SMTP_SERVER", server.toLatin1());
        UseAddress(address);
        const qsizetype mails = MailCount();
        StandardErrorCapture stderrCapture;
        SendAlertEmail(text);
        // There is no event to wait for when nothing should arrive, so a fixed second gives a
        // stray mail time to show up.
        QTest::qWait(1000);
        const QString errors = stderrCapture.text();
        QCOMPARE(MailCount(), mails);
        if (told.isEmpty())
            QVERIFY2(errors.isEmpty(), qPrintable(errors));
        else
            QVERIFY2(errors.contains(told), qPrintable(errors));
    }

    void refusalIsToldOnStandardError()
    {
        UseAddress(QStringLiteral("refused@example.com"));
        StandardErrorCapture stderrCapture;
        SendAlertEmail(QStringLiteral("alert\r\n"));
        // The refusal comes only after the exchange with the peer, so this polls with peek();
        // text() would end the capture at the first try.
        QTRY_VERIFY_WITH_TIMEOUT(stderrCapture.peek().contains(QLatin1String("550")), MailWaitMs);
        const QString errors = stderrCapture.text();
        QVERIFY2(errors.contains(QLatin1String("alert e-mail not sent")) && errors.contains(QLatin1String("550")),
                 qPrintable(errors));
    }
};

QTEST_GUILESS_MAIN(TestAlertEmail)
#include "tst_alertemail.moc"
