#include "platform/HttpClient.h"

#include "platform/AtomicFile.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTimer>
#include <algorithm>
#include <memory>

namespace {

bool IsAllowedUrl(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !url.host().isEmpty();
}

// The charset parameter of a Content-Type value, e.g. "text/xml; charset=windows-1252".
QByteArray CharsetOf(const QByteArray &contentType)
{
    for (const QByteArray &part : contentType.split(';')) {
        const QByteArray item = part.trimmed();
        if (item.toLower().startsWith("charset="))
            return item.mid(8).trimmed().replace('"', QByteArray());
    }
    return {};
}

// The encoding an XML reply names in its declaration (<?xml version="1.0"
// encoding="windows-1252"?>), empty when the body is no XML or names none.
QByteArray XmlDeclaredEncoding(const QByteArray &body)
{
    if (!body.startsWith("<?xml"))
        return {};
    const qsizetype end = body.indexOf("?>");
    if (end < 0 || end > 1024)
        return {};
    static const QRegularExpression encoding(
        QStringLiteral(R"(\sencoding\s*=\s*["']([A-Za-z][A-Za-z0-9._-]*)["'])"));
    const QRegularExpressionMatch match = encoding.match(QString::fromLatin1(body.left(end)));
    return match.hasMatch() ? match.captured(1).toLatin1() : QByteArray();
}

// A text reply is decoded by the charset its Content-Type names; without one by its byte
// order mark or an XML reply's own declaration (which must stand first); UTF-8 when nothing
// names a code the program knows.
QString DecodeBody(const QByteArray &body, const QByteArray &charset)
{
    const QByteArray named = !charset.isEmpty() ? charset : XmlDeclaredEncoding(body);
    if (!named.isEmpty()) {
        QStringDecoder decoder(named.constData());
        if (decoder.isValid())
            return decoder.decode(body);
    }
    if (const std::optional<QStringConverter::Encoding> marked = QStringConverter::encodingForData(body)) {
        QStringDecoder decoder(*marked);
        return decoder.decode(body);
    }
    return QString::fromUtf8(body);
}

} // namespace

HttpClient::HttpClient(QObject *parent) : QObject(parent), m_network(new QNetworkAccessManager(this))
{
    // Never follow a redirect from https down to http.
    m_network->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

HttpClient::~HttpClient() = default;

bool HttpClient::IsWebAddress(const QString &address)
{
    return IsAllowedUrl(QUrl(address));
}

// One transfer on its way: its reply and the body gathered so far.
struct HttpClient::Transfer
{
    QPointer<QNetworkReply> reply;
    QByteArray body;
    qint64 received = 0;
    qint64 limit = SizeLimit;
    bool refused = false; // over the size cap
    QTimer deadline;

    void take()
    {
        const QByteArray chunk = reply->readAll();
        received += chunk.size();
        if (received > limit) {
            refused = true;
            reply->abort();
            return;
        }
        body += chunk;
    }
};

bool HttpClient::Get(QString &text, qint64 sizeLimit)
{
    if (m_busy || !IsAllowedUrl(QUrl(m_url)))
        return false;
    QPointer<HttpClient> self(this);
    QByteArray body;
    QByteArray charset;
    m_busy = 1;
    const bool ok = transfer(body, &charset, std::min(sizeLimit, SizeLimit));
    if (!self)
        return false;   // the client went away while its transfer ran
    m_busy = 0;
    if (ok)
        text = DecodeBody(body, charset);
    return ok;
}

bool HttpClient::Get(const FileTarget &file)
{
    if (m_busy || !IsAllowedUrl(QUrl(m_url)) || file.Path.isEmpty()
        || !QFileInfo(QFileInfo(file.Path).absolutePath()).isDir())
        return false;   // nowhere to put it: no request
    // The body (at most SizeLimit bytes) is gathered first and written only when complete: to
    // a new file beside the target, renamed over it once every byte is written. A failed
    // transfer or a full disk never touches the target. Not synced to disk: a download is
    // fetched again when it is missing.
    QByteArray body;
    QPointer<HttpClient> self(this);
    m_busy = 1;
    const bool ok = transfer(body, nullptr, SizeLimit);
    if (!self)
        return false;
    m_busy = 0;
    return ok && WriteWholeFile(file.Path, body) == QFileDevice::NoError;
}

bool HttpClient::GetLater(const FileTarget &file, std::function<void(bool)> done)
{
    if (m_busy || !IsAllowedUrl(QUrl(m_url)) || file.Path.isEmpty()
        || !QFileInfo(QFileInfo(file.Path).absolutePath()).isDir())
        return false;
    // The transfer lives as long as its reply's connection; the reply goes once it is done.
    auto running = std::make_shared<Transfer>();
    m_busy = 1;
    startTransfer(*running);
    const auto finished = [this, running, path = file.Path, done = std::move(done)] {
        // Written whole but not synced to disk, as every download.
        const bool ok = finishTransfer(*running, nullptr)
            && WriteWholeFile(path, running->body) == QFileDevice::NoError;
        running->reply->deleteLater();
        m_busy = 0;
        done(ok);
    };
    // Told from the event loop, never from inside the network code's own signals.
    if (running->reply->isFinished())
        QTimer::singleShot(0, this, finished);
    else
        connect(running->reply, &QNetworkReply::finished, this, finished, Qt::QueuedConnection);
    return true;
}

void HttpClient::Abort()
{
    if (m_reply)
        m_reply->abort();
}

void HttpClient::startTransfer(Transfer &running)
{
    QNetworkRequest request{QUrl(m_url)};
    // An unencoded body keeps Content-Length comparable with the bytes received.
    request.setRawHeader("Accept-Encoding", "identity");
    if (m_redirectAllowed)
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    QNetworkReply *reply = m_network->get(request);
    running.reply = reply;
    m_reply = reply;
    if (m_redirectAllowed) {
        connect(reply, &QNetworkReply::redirected, reply, [reply, allowed = m_redirectAllowed](const QUrl &location) {
            const QUrl to = reply->url().resolved(location);
            const bool downgrade = reply->url().scheme() == QLatin1String("https") && to.scheme() != QLatin1String("https");
            if (!downgrade && IsAllowedUrl(to) && allowed(to))
                emit reply->redirectAllowed();
            else
                reply->abort();
        });
    }
    Transfer *t = &running;
    running.deadline.setSingleShot(true);
    connect(&running.deadline, &QTimer::timeout, reply, &QNetworkReply::abort);
    connect(reply, &QNetworkReply::readyRead, reply, [t] { t->take(); });
    connect(reply, &QNetworkReply::metaDataChanged, reply, [t] {
        const QVariant length = t->reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > t->limit) {
            t->refused = true;
            t->reply->abort();
        }
    });
    connect(reply, &QNetworkReply::downloadProgress, this, [this](qint64 bytes, qint64 total) {
        emit Progress(bytes, total < 0 ? 0 : total);
    });
    running.deadline.start(m_timeout);
}

bool HttpClient::finishTransfer(Transfer &running, QByteArray *charset)
{
    running.deadline.stop();
    QNetworkReply *reply = running.reply;
    if (!running.refused && reply->bytesAvailable() > 0)
        running.take();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    const bool ok = !running.refused && reply->error() == QNetworkReply::NoError && status >= 200 && status < 300
        && running.received > 0 && (!length.isValid() || length.toLongLong() == running.received);
    if (ok && charset)
        *charset = CharsetOf(reply->header(QNetworkRequest::ContentTypeHeader).toByteArray());
    return ok;
}

bool HttpClient::transfer(QByteArray &body, QByteArray *charset, qint64 sizeLimit)
{
    Transfer running;
    running.limit = sizeLimit;
    startTransfer(running);
    QEventLoop loop;
    connect(running.reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    connect(running.reply, &QObject::destroyed, &loop, &QEventLoop::quit);
    if (!running.reply->isFinished())
        loop.exec();
    if (!running.reply)
        return false;   // the client and its network manager were destroyed meanwhile
    const bool ok = finishTransfer(running, charset);
    delete running.reply.data();
    body = std::move(running.body);
    return ok;
}
