/*
 * Checks both addresses, composes the whole message and starts a separate SmtpDelivery for each
 * one, whose Finished signal is passed on as the sender's own. The server and timeout set
 * beforehand apply to later sends only, as each delivery gets them when it is created.
 */
#include "platform/MailSender.h"

#include "platform/Clock.h"
#include "platform/MailMessage.h"
#include "platform/SmtpDelivery.h"

#include <QUuid>

MailSender::MailSender(QObject *parent) : QObject(parent) {}

void MailSender::SetServer(const QString &host, quint16 port)
{
    m_serverHost = host;
    m_serverPort = port;
}

void MailSender::ClearServer()
{
    m_serverHost.clear();
    m_serverPort = 0;
}

bool MailSender::Send(QString *refusal)
{
    const auto refuse = [&](const char *why) {
        if (refusal)
            *refusal = QString::fromLatin1(why);
        return false;
    };
    if (!IsPlainAddress(SenderAddress))
        return refuse("the sender is not one plain e-mail address");
    if (!IsPlainAddress(RecipientAddress))
        return refuse("the recipient is not one plain e-mail address");

    const MailMessage message{SenderAddress, SenderName, RecipientAddress, RecipientName, Subject, Body};
    const QString messageId = QUuid::createUuid().toString(QUuid::WithoutBraces) + QLatin1Char('@')
        + AddressDomain(SenderAddress);
    std::optional<SmtpHost> server;
    // An empty host alone decides that no server is passed on; the port is not looked at.
    if (!m_serverHost.isEmpty())
        server = SmtpHost{m_serverHost, m_serverPort};
    auto *delivery = new SmtpDelivery(ComposeMessage(message, Clock::now(), messageId), SenderAddress,
                                      RecipientAddress, server, m_timeout, this);
    // Connected before Start, so that a result reported during Start is not lost.
    connect(delivery, &SmtpDelivery::Finished, this, &MailSender::Finished);
    delivery->Start();
    return true;
}

// The last colon splits off the port: "[::1]:25" gives "::1" and 25, while "::1:25" is refused for
// its missing brackets. On failure host and port are left untouched.
bool ParseMailServer(const QString &text, QString &host, quint16 &port)
{
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    if (colon <= 0)
        return false;
    QString name = text.left(colon);
    if (name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']')))
        name = name.mid(1, name.size() - 2);
    bool isNumber = false;
    // Range-checked as an int, since 65561 narrowed to 16 bits would pass as port 25.
    const int number = text.mid(colon + 1).toInt(&isNumber);
    if (name.isEmpty() || name.contains(QLatin1Char('[')) || !isNumber || number < 1 || number > 65535)
        return false;
    // A bare IPv6 address needs its brackets; anything else with a colon is no host.
    if (name.contains(QLatin1Char(':')) && !text.startsWith(QLatin1Char('[')))
        return false;
    host = name;
    port = static_cast<quint16>(number);
    return true;
}
