#pragma once
// A plain-text mail as it goes over the wire: the address check, the headers, the body in
// quoted-printable UTF-8 with CR LF line ends, and the dot-stuffing of the SMTP DATA phase.
// Nothing a caller passes can add a header or end the message early.

#include <QByteArray>
#include <QDateTime>
#include <QString>

struct MailMessage
{
    QString SenderAddress;
    QString SenderName;
    QString RecipientAddress;
    QString RecipientName;
    QString Subject;
    QString Body;
};

// True when `address` is one plain address: printable ASCII without blanks, commas, angle
// brackets or control characters, one "@" with text on both sides.
bool IsPlainAddress(const QString &address);

// The part of a plain address after its "@".
QString AddressDomain(const QString &address);

// The body in quoted-printable: each line of `text` (ended by CR LF, CR or LF) becomes a line
// ended by CR LF; lines longer than 76 characters are broken with soft line breaks. A final
// line break is added when the text has none.
QByteArray QuotedPrintable(const QString &text);

// The message as it stands after the DATA command: every line that starts with "." gets a
// second one. `message` uses CR LF line ends.
QByteArray DotStuffed(const QByteArray &message);

// The whole message: From, To, Subject, Date, Message-ID, MIME-Version and the text/plain
// UTF-8 quoted-printable content headers, a blank line and the body. `date` is the moment
// of sending; `messageId` the part inside the angle brackets of the Message-ID header.
QByteArray ComposeMessage(const MailMessage &message, const QDateTime &date, const QString &messageId);
