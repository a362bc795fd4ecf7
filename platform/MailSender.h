#pragma once
// The mail control: sender, recipient, subject and plain-text body, and Send. Each Send hands
// a copy of the message as it stands to an SMTP delivery of its own (SmtpDelivery) and returns
// at once; the window never waits for a mail server. Without a server set, a message goes to
// the mail hosts of the recipient's domain (MX lookup). Finished reports each started message.

#include <QObject>
#include <QString>
#include <chrono>
#include <optional>

struct SmtpHost;

class MailSender : public QObject
{
    Q_OBJECT
public:
    explicit MailSender(QObject *parent = nullptr);

    QString SenderAddress;
    QString SenderName;
    QString RecipientAddress;
    QString RecipientName;
    QString Subject;
    QString Body;

    // The SMTP server every message goes to, in place of the MX lookup.
    void SetServer(const QString &host, quint16 port);
    void ClearServer();
    // How long one message may take from Send to the server's acceptance (60 s unless set).
    void SetTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }

    // Starts sending the message as the members stand now. Returns false, with nothing sent
    // and no Finished to follow, when the sender or the recipient is not one plain address
    // (IsPlainAddress); *refusal then says which.
    bool Send(QString *refusal = nullptr);

signals:
    // One per started message. Sent: a server took it; Detail: its reply or what failed.
    void Finished(bool Sent, const QString &Detail);

private:
    QString m_serverHost;
    quint16 m_serverPort = 0;
    std::chrono::milliseconds m_timeout{60000};
};

// Reads "host:port" ("[::1]:25" for an IPv6 address): true with both set when the text is of
// that form with a port from 1 to 65535.
bool ParseMailServer(const QString &text, QString &host, quint16 &port);
