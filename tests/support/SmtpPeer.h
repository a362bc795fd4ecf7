#pragma once
// A real SMTP server for the mail tests: aiosmtpd under Debian's /usr/bin/python3 on a free
// port of 127.0.0.1, with the handler tests/support/smtp_peer.py. It stores every message it
// takes; a recipient whose local part is "refused" gets 550. With TLS it offers STARTTLS with
// a self-signed certificate for 127.0.0.1 (made with openssl), and takes mail only after it.
// Stopped when the object goes out of scope.
//
//     SmtpPeer peer;
//     QVERIFY(peer.start());
//     qputenv("SKYVANE_SMTP_SERVER", peer.server().toLatin1());
//     ... send ...
//     QTRY_COMPARE(peer.received().size(), 1);
//     QCOMPARE(SmtpPeer::Body(peer.received()[0].Raw), "line 1\r\nline 2\r\n");

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class SmtpPeer
{
public:
    struct Message
    {
        QByteArray Raw;     // as received: headers, blank line, body; CR LF line ends
        QString From;       // envelope sender
        QStringList To;     // envelope recipients
        bool Tls = false;   // came over STARTTLS
    };

    SmtpPeer() = default;
    ~SmtpPeer();
    SmtpPeer(const SmtpPeer &) = delete;
    SmtpPeer &operator=(const SmtpPeer &) = delete;

    // Starts the server (at most 15 s); false when it could not be started.
    bool start(bool withTls = false);
    void stop();

    int port() const { return m_port; }
    // "127.0.0.1:PORT", the form SKYVANE_SMTP_SERVER takes.
    QString server() const;
    // The self-signed certificate's file (PEM), with TLS.
    QString certificateFile() const;

    // The messages taken so far, in order.
    QList<Message> received() const;

    // A header's value from a raw message ("" when it has none).
    static QString Header(const QByteArray &raw, const QString &name);
    // The body of a raw message with its quoted-printable encoding undone, as UTF-8 text.
    static QString Body(const QByteArray &raw);

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
};
