#include "platform/MailMessage.h"

#include <QLocale>

namespace {

constexpr int MaxEncodedLine = 76;
const QByteArray CrLf = QByteArrayLiteral("\r\n");

bool IsPrintableAscii(QChar c)
{
    return c.unicode() > 0x20 && c.unicode() < 0x7f;
}

// A header text without line breaks or control characters, so it stays one header.
QString OneLine(const QString &text)
{
    QString out;
    for (const QChar c : text)
        if (c.unicode() >= 0x20 && c.unicode() != 0x7f)
            out += c;
    return out;
}

bool AllAscii(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

// A text for a header: as it is in ASCII, else one UTF-8 encoded word.
QByteArray HeaderText(const QString &text)
{
    const QString line = OneLine(text);
    if (AllAscii(line))
        return line.toLatin1();
    return QByteArrayLiteral("=?UTF-8?B?") + line.toUtf8().toBase64() + QByteArrayLiteral("?=");
}

// "Name" <address>, the name quoted (or encoded) so nothing in it reads as an address.
QByteArray Mailbox(const QString &name, const QString &address)
{
    QByteArray out;
    const QString line = OneLine(name);
    if (!line.isEmpty()) {
        if (AllAscii(line)) {
            QString quoted = line;
            quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
            out += '"' + quoted.toLatin1() + "\" ";
        } else {
            out += HeaderText(line) + ' ';
        }
    }
    return out + '<' + address.toLatin1() + '>';
}

// One line of text (no line break in it) in quoted-printable, with soft breaks. Written into
// one buffer sized for the worst case, so an alert of megabytes is encoded in one pass.
QByteArray EncodedLine(const QByteArray &line)
{
    static const char digits[] = "0123456789ABCDEF";
    // Each byte takes at most three characters, and each encoded line (72 at the least before
    // its break) a soft break of three.
    QByteArray out(line.size() * 3 + (line.size() * 3 / (MaxEncodedLine - 4) + 1) * 3, Qt::Uninitialized);
    char *to = out.data();
    int column = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const auto byte = static_cast<unsigned char>(line[i]);
        const bool last = i == line.size() - 1;
        char token[3];
        int length = 1;
        if (byte >= 33 && byte <= 126 && byte != '=') {
            token[0] = static_cast<char>(byte);
        } else if ((byte == ' ' || byte == '\t') && !last) {
            token[0] = static_cast<char>(byte); // blanks at a line's end would be lost
        } else {
            token[0] = '=';
            token[1] = digits[byte >> 4];
            token[2] = digits[byte & 0x0f];
            length = 3;
        }
        // Room for the token and, unless it ends the line, a soft break's "=".
        const int room = last ? MaxEncodedLine : MaxEncodedLine - 1;
        if (column + length > room) {
            *to++ = '=';
            *to++ = '\r';
            *to++ = '\n';
            column = 0;
        }
        for (int k = 0; k < length; ++k)
            *to++ = token[k];
        column += length;
    }
    out.truncate(to - out.constData());
    return out;
}

} // namespace

bool IsPlainAddress(const QString &address)
{
    const qsizetype at = address.indexOf(QLatin1Char('@'));
    if (at <= 0 || at == address.size() - 1 || address.indexOf(QLatin1Char('@'), at + 1) >= 0)
        return false;
    for (const QChar c : address) {
        if (!IsPrintableAscii(c))
            return false; // control characters, CR, LF, blanks and anything beyond ASCII
        if (c == QLatin1Char(',') || c == QLatin1Char('<') || c == QLatin1Char('>'))
            return false;
    }
    return true;
}

QString AddressDomain(const QString &address)
{
    return address.mid(address.indexOf(QLatin1Char('@')) + 1);
}

QByteArray QuotedPrintable(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    QByteArray out;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = start;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        out += EncodedLine(bytes.mid(start, end - start));
        out += CrLf;
        // CR LF, a lone CR and a lone LF each end one line.
        if (end < bytes.size() && bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    return out;
}

QByteArray DotStuffed(const QByteArray &message)
{
    QByteArray out;
    out.reserve(message.size() + 16);
    // Copied a line at a time: a line that starts with "." gets one more first.
    qsizetype start = 0;
    while (start < message.size()) {
        const qsizetype newline = message.indexOf('\n', start);
        const qsizetype end = newline < 0 ? message.size() : newline + 1;
        if (message[start] == '.')
            out += '.';
        out.append(message.constData() + start, end - start);
        start = end;
    }
    return out;
}

QByteArray ComposeMessage(const MailMessage &message, const QDateTime &date, const QString &messageId)
{
    const QString when = QLocale::c().toString(date.toUTC(), QStringLiteral("ddd, dd MMM yyyy hh:mm:ss"));
    QByteArray out;
    out += "From: " + Mailbox(message.SenderName, message.SenderAddress) + CrLf;
    out += "To: " + Mailbox(message.RecipientName, message.RecipientAddress) + CrLf;
    out += "Subject: " + HeaderText(message.Subject) + CrLf;
    out += "Date: " + when.toLatin1() + " +0000" + CrLf;
    out += "Message-ID: <" + OneLine(messageId).toLatin1() + '>' + CrLf;
    out += "MIME-Version: 1.0" + CrLf;
    out += "Content-Type: text/plain; charset=UTF-8" + CrLf;
    out += "Content-Transfer-Encoding: quoted-printable" + CrLf;
    out += CrLf;
    out += QuotedPrintable(message.Body);
    return out;
}
