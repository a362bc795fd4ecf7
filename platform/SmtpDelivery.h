#pragma once
// One message handed to an SMTP server, without blocking the thread it runs on: it goes to
// the given server, or else to the mail hosts of the recipient's domain (their MX records in
// order of preference; the domain itself when it has none). It switches to TLS when the
// server offers STARTTLS, and then insists on a certificate valid for the host's name. A host
// that cannot be reached, does not greet or fails the TLS handshake gives way to the next
// one; a refusal of the sender, the recipient or the message ends the delivery. Finished
// comes exactly once, at the latest when the time-out has passed.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <optional>

class QDnsLookup;
class QSslSocket;

struct SmtpHost
{
    QString Host;
    quint16 Port = 25;
};

class SmtpDelivery : public QObject
{
    Q_OBJECT
public:
    // `message` is the whole message with CR LF line ends, not yet dot-stuffed; the addresses
    // are plain addresses (IsPlainAddress).
    SmtpDelivery(const QByteArray &message, const QString &sender, const QString &recipient,
                 std::optional<SmtpHost> server, std::chrono::milliseconds timeout, QObject *parent = nullptr);

    void Start();

signals:
    // Sent: the server took the message. Detail: the server's last reply or what failed.
    void Finished(bool Sent, const QString &Detail);

private:
    enum class Stage { Idle, Lookup, Greeting, Ehlo, Helo, StartTls, Handshake, MailFrom, RcptTo, Data, Content, Quit, Done };

    void LookUpMailHosts();
    void MailHostsFound();
    void ConnectNextHost();
    void ReadReplies();
    void Reply(int code, const QStringList &lines);
    void SocketFailed();
    void Encrypted();
    void Send(const QByteArray &command, Stage next);
    // This host will not do: try the next one, or end when there is none.
    void HostFailed(const QString &why);
    void Finish(bool sent, const QString &detail);

    QByteArray m_message;
    QString m_sender;
    QString m_recipient;
    std::optional<SmtpHost> m_server;
    QList<SmtpHost> m_hosts;
    qsizetype m_nextHost = 0;
    SmtpHost m_host;
    QDnsLookup *m_lookup = nullptr;
    QSslSocket *m_socket = nullptr;
    QByteArray m_received;
    QStringList m_replyLines;
    QString m_lastFailure;
    Stage m_stage = Stage::Idle;
    bool m_encrypted = false;
    QTimer m_deadline;
};
