/*
 * Runs a Python SMTP server as a child process and reads back the messages it leaves on disk.
 * start() prepares a mail folder, and with TLS a certificate, then launches the server and polls
 * its port until it answers. received() pairs message files with envelope files from that folder,
 * and Header() and Body() take the raw bytes apart. The folder belongs to the object and neither
 * start() nor stop() empties it, so mail survives a restart of the server.
 */
#include "tests/support/SmtpPeer.h"

#include "tests/support/PortWait.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTcpSocket>
#include <QThread>

#ifndef SKYVANE_TEST_SUPPORT_DIR
#define SKYVANE_TEST_SUPPORT_DIR "tests/support"
#endif

namespace {

// A completed TCP connection is the sign that the server is listening; the socket closes again on
// return without any SMTP being spoken.
bool Accepts(int port)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port));
    return socket.waitForConnected(500);
}

bool MakeCertificate(const QString &folder)
{
    QProcess openssl;
    // -nodes leaves the key unencrypted, so the server can load it without a passphrase. The
    // subjectAltName carries the IP address because clients connect by address and check it there.
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                   QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                   QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
                   QStringLiteral("-keyout"), folder + QStringLiteral("/key.pem"), QStringLiteral("-out"),
                   folder + QStringLiteral("/cert.pem")});
    // The exit status is looked at before the exit code, which means something only after a normal
    // exit.
    return openssl.waitForFinished(30000) && openssl.exitStatus() == QProcess::NormalExit && openssl.exitCode() == 0;
}

// Returns the header part with folded lines joined: "Subject: a\r\n b" becomes "Subject: a b". A
// message without a blank line is treated as all headers.
QByteArray Unfolded(const QByteArray &raw)
{
    const qsizetype end = raw.indexOf("\r\n\r\n");
    QByteArray head = end < 0 ? raw : raw.left(end);
    return head.replace("\r\n ", " ").replace("\r\n\t", " ");
}

} // namespace

SmtpPeer::~SmtpPeer() { stop(); }

bool SmtpPeer::start(bool withTls)
{
    // A QProcess cannot be started while it is still running, so a second start() ends the first
    // server.
    stop();
    if (!m_dir.isValid())
        return false;
    const QString mail = m_dir.filePath(QStringLiteral("mail"));
    QDir().mkpath(mail);
    QStringList tls;
    if (withTls) {
        if (!MakeCertificate(m_dir.path()))
            return false;
        tls = {QStringLiteral("--tlscert"), m_dir.filePath(QStringLiteral("cert.pem")), QStringLiteral("--tlskey"),
               m_dir.filePath(QStringLiteral("key.pem"))};
    }
    // UnusedPort() only names a port; another process can take it before the server binds it,
    // hence several attempts.
    for (int attempt = 0; attempt < 5; ++attempt) {
        m_port = UnusedPort();
        if (m_port == 0)
            return false;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Lets Python find the module smtp_peer, whose StoringHandler is named on the command
        // line.
        env.insert(QStringLiteral("PYTHONPATH"), QStringLiteral(SKYVANE_TEST_SUPPORT_DIR));
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral("/usr/bin/python3"),
                        QStringList{QStringLiteral("-m"), QStringLiteral("aiosmtpd"), QStringLiteral("-n"),
                                    QStringLiteral("-l"), QStringLiteral("127.0.0.1:%1").arg(m_port),
                                    QStringLiteral("-c"), QStringLiteral("smtp_peer.StoringHandler")}
                            + tls + QStringList{mail});
        if (!m_process.waitForStarted(5000))
            return false;
        QDeadlineTimer deadline(15000);
        // The loop ends early if the server exits, so a failed launch does not use up the 15
        // seconds.
        while (!deadline.hasExpired() && m_process.state() == QProcess::Running) {
            if (Accepts(m_port))
                return true;
            QThread::msleep(100);
        }
        stop(); // the port was taken meanwhile, or the server failed: another port
    }
    return false;
}

void SmtpPeer::stop()
{
    // Asks the server to finish first and kills it only if it has not done so within 10 seconds.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(10000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    m_port = 0;
}

QString SmtpPeer::server() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }

QString SmtpPeer::certificateFile() const { return m_dir.filePath(QStringLiteral("cert.pem")); }

QList<SmtpPeer::Message> SmtpPeer::received() const
{
    QList<Message> messages;
    const QDir mail(m_dir.filePath(QStringLiteral("mail")));
    // Messages come out sorted by file name, so their order rests on the names the handler
    // chooses.
    for (const QString &name : mail.entryList({QStringLiteral("*.eml")}, QDir::Files, QDir::Name)) {
        QFile eml(mail.filePath(name));
        QFile env(mail.filePath(name.left(name.size() - 4) + QStringLiteral(".env")));
        // A message counts only when both of its files can be opened: x.eml needs x.env beside it.
        if (!eml.open(QIODevice::ReadOnly) || !env.open(QIODevice::ReadOnly))
            continue;
        Message message;
        message.Raw = eml.readAll();
        for (const QString &line : QString::fromUtf8(env.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            // "from a@b" sets the sender to "a@b"; "to" lines add up, one recipient per line.
            // Other lines are ignored.
            if (line.startsWith(QLatin1String("from ")))
                message.From = line.mid(5);
            else if (line.startsWith(QLatin1String("to ")))
                message.To << line.mid(3);
            else if (line == QLatin1String("tls yes"))
                message.Tls = true;
        }
        messages << message;
    }
    return messages;
}

QString SmtpPeer::Header(const QByteArray &raw, const QString &name)
{
    // The colon is part of the prefix, so "To" does not match a longer name that starts alike.
    // Both sides are lower-cased, and the first matching header wins.
    const QByteArray prefix = name.toLatin1().toLower() + ':';
    for (const QByteArray &line : Unfolded(raw).split('\n')) {
        const QByteArray trimmed = line.endsWith('\r') ? line.chopped(1) : line;
        if (trimmed.toLower().startsWith(prefix))
            return QString::fromUtf8(trimmed.mid(prefix.size()).trimmed());
    }
    return QString();
}

QString SmtpPeer::Body(const QByteArray &raw)
{
    const qsizetype start = raw.indexOf("\r\n\r\n");
    if (start < 0)
        return QString();
    const QByteArray body = raw.mid(start + 4);
    // Bytes are collected first and read as UTF-8 at the end, since one character may span several
    // escapes: "=C3=A9" gives two bytes and a single é.
    QByteArray decoded;
    for (qsizetype i = 0; i < body.size(); ++i) {
        if (body[i] != '=') {
            decoded += body[i];
        } else if (body.mid(i + 1, 2) == "\r\n") {
            i += 2; // a soft line break
        } else {
            // "=3D" becomes 0x3D, an equals sign. Skipping 2 here, plus the loop's own step,
            // passes the whole escape.
            decoded += static_cast<char>(body.mid(i + 1, 2).toInt(nullptr, 16));
            i += 2;
        }
    }
    return QString::fromUtf8(decoded);
}
