/*
 * Delivers one mail message over SMTP, driven by signals, either to a given server or to the hosts
 * that DNS names for the recipient's domain. Start leads, through the lookup if needed, to
 * ConnectNextHost; from there incoming lines go through ReadReplies to Reply, which sends the next
 * command. The shared stage says which answer is awaited, so one command is out at a time. A host
 * that fails before the sender is named gives way to the next one, while a later failure ends the
 * delivery. Finish reports the outcome once, after which the object deletes itself: create it on
 * the heap and drop the pointer after Finished.
 */
#include "platform/SmtpDelivery.h"

#include "platform/MailMessage.h"

#include <QDnsLookup>
#include <QRegularExpression>
#include <QSslSocket>
#include <QSysInfo>
#include <algorithm>

namespace {

// A server that sends more than this without ending a line is not speaking SMTP.
constexpr qsizetype MaxReplyBytes = 64 * 1024;

// The name we greet with: this machine's name when it is a plain host name.
QByteArray GreetingName()
{
    // A name such as "radar-1" passes, "my_pc" does not. What passes is plain ASCII, so toLatin1
    // loses nothing.
    static const QRegularExpression hostName(QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?$"));
    const QString name = QSysInfo::machineHostName();
    return hostName.match(name).hasMatch() ? name.toLatin1() : QByteArrayLiteral("localhost");
}

bool OffersStartTls(const QStringList &lines)
{
    for (const QString &line : lines)
        if (line.trimmed().compare(QLatin1String("STARTTLS"), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

SmtpDelivery::SmtpDelivery(const QByteArray &message, const QString &sender, const QString &recipient,
                           std::optional<SmtpHost> server, std::chrono::milliseconds timeout, QObject *parent)
    : QObject(parent), m_message(message), m_sender(sender), m_recipient(recipient), m_server(std::move(server))
{
    m_deadline.setSingleShot(true);
    m_deadline.setInterval(timeout);
    // The reason goes in with the last arg, so a "%1" inside a server's text is not replaced. With
    // 30000 ms and an earlier failure this reads "no answer within 30 s (reason)".
    connect(&m_deadline, &QTimer::timeout, this, [this] {
        Finish(false, QStringLiteral("no answer within %1 s%2")
                          .arg(m_deadline.interval() / 1000)
                          .arg(m_lastFailure.isEmpty() ? QString() : QStringLiteral(" (") + m_lastFailure + ')'));
    });
}

void SmtpDelivery::Start()
{
    // Started once for the whole delivery: the lookup and every host tried share this time.
    m_deadline.start();
    if (m_server) {
        m_hosts = {*m_server};
        ConnectNextHost();
    } else {
        LookUpMailHosts();
    }
}

void SmtpDelivery::LookUpMailHosts()
{
    m_stage = Stage::Lookup;
    m_lookup = new QDnsLookup(QDnsLookup::MX, AddressDomain(m_recipient), this);
    connect(m_lookup, &QDnsLookup::finished, this, &SmtpDelivery::MailHostsFound);
    m_lookup->lookup();
}

void SmtpDelivery::MailHostsFound()
{
    // Aborting the lookup in Finish also emits finished; by then the stage is Done and the result
    // must not start a connection.
    if (m_stage != Stage::Lookup)
        return;
    const QString domain = AddressDomain(m_recipient);
    QList<QDnsMailExchangeRecord> records = m_lookup->mailExchangeRecords();
    if (m_lookup->error() == QDnsLookup::NotFoundError || (m_lookup->error() == QDnsLookup::NoError && records.isEmpty())) {
        m_hosts = {SmtpHost{domain, 25}}; // no MX: the domain's own address takes mail
    } else if (m_lookup->error() != QDnsLookup::NoError) {
        Finish(false, QStringLiteral("mail host lookup for %1 failed: %2").arg(domain, m_lookup->errorString()));
        return;
    } else {
        // The lowest preference is tried first, and equals keep the order the lookup gave: 20 a,
        // 10 b, 10 c becomes b, c, a.
        std::stable_sort(records.begin(), records.end(), [](const auto &a, const auto &b) {
            return a.preference() < b.preference();
        });
        for (const QDnsMailExchangeRecord &record : records) {
            QString exchange = record.exchange();
            if (exchange.endsWith(QLatin1Char('.')))
                exchange.chop(1);
            // An exchange of "." is empty once its dot is cut; a domain with no other record ends
            // in the refusal below.
            if (!exchange.isEmpty())
                m_hosts.append(SmtpHost{exchange, 25});
        }
        if (m_hosts.isEmpty()) {
            Finish(false, QStringLiteral("%1 takes no mail").arg(domain)); // a "null MX"
            return;
        }
    }
    ConnectNextHost();
}

void SmtpDelivery::ConnectNextHost()
{
    // Signals are cut before abort, so the old socket cannot report a failure for the new host. It
    // is deleted later because this may run inside one of its own signals.
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
        m_socket->deleteLater();
        m_socket = nullptr;
    }
    if (m_nextHost >= m_hosts.size()) {
        Finish(false, m_lastFailure.isEmpty() ? QStringLiteral("no mail host") : m_lastFailure);
        return;
    }
    m_host = m_hosts[m_nextHost++];
    m_socket = new QSslSocket(this);
    // The certificate must name the host we meant to reach.
    m_socket->setPeerVerifyName(m_host.Host);
    connect(m_socket, &QSslSocket::readyRead, this, &SmtpDelivery::ReadReplies);
    connect(m_socket, &QSslSocket::errorOccurred, this, &SmtpDelivery::SocketFailed);
    connect(m_socket, &QSslSocket::encrypted, this, &SmtpDelivery::Encrypted);
    // Leftovers of the previous host must go: ReadReplies may still be in its loop when the host
    // changes, and the empty buffer ends it.
    m_received.clear();
    m_replyLines.clear();
    m_encrypted = false;
    m_stage = Stage::Greeting;
    m_socket->connectToHost(m_host.Host, m_host.Port);
}

void SmtpDelivery::ReadReplies()
{
    if (!m_socket)
        return;
    m_received += m_socket->readAll();
    qsizetype end;
    while (m_stage != Stage::Done && (end = m_received.indexOf('\n')) >= 0) {
        const QString line = QString::fromUtf8(m_received.left(end)).trimmed();
        m_received.remove(0, end + 1);
        bool isNumber = false;
        const int code = line.left(3).toInt(&isNumber);
        // "25" is a number but too short for a reply code, so both tests are needed.
        if (!isNumber || line.size() < 3) {
            HostFailed(QStringLiteral("%1 does not speak SMTP").arg(m_host.Host));
            return;
        }
        // "250-STARTTLS" gives code 250 and the text "STARTTLS"; a bare "250" gives an empty text.
        m_replyLines << line.mid(4);
        if (line.size() > 3 && line[3] == QLatin1Char('-'))
            continue; // more lines of the same reply follow
        const QStringList lines = m_replyLines;
        m_replyLines.clear();
        Reply(code, lines);
    }
    if (m_received.size() > MaxReplyBytes)
        HostFailed(QStringLiteral("%1 sent an endless reply").arg(m_host.Host));
}

void SmtpDelivery::Reply(int code, const QStringList &lines)
{
    const QString reply = QString::number(code) + QLatin1Char(' ') + lines.join(QLatin1Char(' '));
    switch (m_stage) {
    case Stage::Greeting:
        if (code != 220)
            return HostFailed(m_host.Host + QStringLiteral(" refused the connection: ") + reply);
        return Send("EHLO " + GreetingName(), Stage::Ehlo);
    case Stage::Ehlo:
        if (code == 250) {
            // After the handshake the second EHLO also ends here; the flag keeps STARTTLS from
            // being sent again.
            if (!m_encrypted && OffersStartTls(lines))
                return Send("STARTTLS", Stage::StartTls);
            return Send("MAIL FROM:<" + m_sender.toLatin1() + '>', Stage::MailFrom);
        }
        // Only a permanent refusal (5xx) falls back to HELO; a temporary one such as 421 moves on
        // to the next host.
        if (!m_encrypted && code >= 500)
            return Send("HELO " + GreetingName(), Stage::Helo); // an old server
        return HostFailed(m_host.Host + QStringLiteral(" refused the greeting: ") + reply);
    case Stage::Helo:
        if (code != 250)
            return HostFailed(m_host.Host + QStringLiteral(" refused the greeting: ") + reply);
        return Send("MAIL FROM:<" + m_sender.toLatin1() + '>', Stage::MailFrom);
    case Stage::StartTls:
        if (code != 220)
            return HostFailed(m_host.Host + QStringLiteral(" refused STARTTLS: ") + reply);
        // Encrypted carries on from here. A failed handshake or certificate check arrives as a
        // socket error instead, and the next host is tried.
        m_stage = Stage::Handshake;
        m_socket->startClientEncryption();
        return;
    case Stage::MailFrom:
        if (code != 250)
            return Finish(false, QStringLiteral("sender refused: ") + reply);
        return Send("RCPT TO:<" + m_recipient.toLatin1() + '>', Stage::RcptTo);
    case Stage::RcptTo:
        // 251 also accepts: the server will forward the mail for a user who is not local.
        if (code != 250 && code != 251)
            return Finish(false, QStringLiteral("recipient refused: ") + reply);
        return Send("DATA", Stage::Data);
    case Stage::Data:
        if (code != 354)
            return Finish(false, QStringLiteral("message refused: ") + reply);
        m_stage = Stage::Content;
        // The lone dot ends the message only at the start of a line, so the text before it must
        // end with a line break.
        m_socket->write(DotStuffed(m_message) + ".\r\n");
        return;
    case Stage::Content:
        // Only this 250 means the server has taken the message; the earlier codes accept single
        // steps.
        if (code != 250)
            return Finish(false, QStringLiteral("message refused: ") + reply);
        m_socket->write("QUIT\r\n");
        return Finish(true, reply);
    default:
        return;
    }
}

void SmtpDelivery::Send(const QByteArray &command, Stage next)
{
    m_stage = next;
    m_socket->write(command + "\r\n");
}

void SmtpDelivery::Encrypted()
{
    m_encrypted = true;
    // Bytes read before encryption must not count as answers in the encrypted session.
    m_received.clear();
    Send("EHLO " + GreetingName(), Stage::Ehlo); // the server forgets the plain session
}

void SmtpDelivery::SocketFailed()
{
    if (m_stage == Stage::Done || !m_socket)
        return;
    HostFailed(m_host.Host + QStringLiteral(": ") + m_socket->errorString());
}

void SmtpDelivery::HostFailed(const QString &why)
{
    // Kept for the final report, when no host is left or the time runs out.
    m_lastFailure = why;
    // Once the server has the sender, it has answered for this message: no other host.
    if (m_stage == Stage::MailFrom || m_stage == Stage::RcptTo || m_stage == Stage::Data || m_stage == Stage::Content)
        return Finish(false, why);
    ConnectNextHost();
}

void SmtpDelivery::Finish(bool sent, const QString &detail)
{
    if (m_stage == Stage::Done)
        return;
    // Set before the aborts and the signal below, since the slots they trigger check for Done and
    // then do nothing.
    m_stage = Stage::Done;
    m_deadline.stop();
    if (m_lookup)
        m_lookup->abort();
    emit Finished(sent, detail);
    if (m_socket && sent) {
        // Let the QUIT go out, then close.
        m_socket->disconnect(this);
        connect(m_socket, &QSslSocket::disconnected, this, &QObject::deleteLater);
        m_socket->disconnectFromHost();
        // Covers a server that does not close its side, so the object still goes after ten
        // seconds.
        QTimer::singleShot(10000, this, &QObject::deleteLater);
        return;
    }
    if (m_socket)
        m_socket->abort();
    deleteLater();
}
