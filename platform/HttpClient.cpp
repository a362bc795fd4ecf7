#include "platform/HttpClient.h"

#include "platform/AtomicFile.h"
#include "platform/EventLoopTurn.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QTimer>
#include <algorithm>
#include <memory>

namespace {

// Every client alive, and whether the program's end has ended their transfers for good.
QSet<HttpClient *> g_clients;
bool g_transfersEnded = false;

bool IsAllowedUrl(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !url.host().isEmpty();
}

// An address as a server tells it apart: without its fragment, its default port unnamed.
QUrl SameAddress(const QUrl &url)
{
    QUrl address = url.adjusted(QUrl::RemoveFragment | QUrl::NormalizePathSegments);
    if (address.port() == (address.scheme() == QLatin1String("https") ? 443 : 80))
        address.setPort(-1);
    return address;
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
    // The client follows redirects itself, one request at a time, each checked first: the
    // network code's own following can lose a reply a few steps down a chain and ask again.
    m_network->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    g_clients.insert(this);
}

HttpClient::~HttpClient()
{
    g_clients.remove(this);
}

void HttpClient::EndAllTransfers()
{
    g_transfersEnded = true;
    for (HttpClient *client : std::as_const(g_clients))
        client->Abort();
}

bool HttpClient::IsWebAddress(const QString &address)
{
    return IsAllowedUrl(QUrl(address));
}

// One transfer on its way: its reply (the last redirect's) and the body gathered so far.
struct HttpClient::Transfer
{
    QPointer<QNetworkReply> reply;
    QByteArray body;
    qint64 received = 0;
    qint64 limit = SizeLimit;
    bool refused = false; // over the size cap
    QTimer deadline;
    QList<QUrl> asked;           // every address requested, redirects included
    std::function<void()> done;  // runs once the last reply has finished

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

// A transfer starts only when none runs, the program's end has not ended them, and the
// address is one the client may ask.
bool HttpClient::mayStart() const
{
    return !m_busy && !g_transfersEnded && IsAllowedUrl(QUrl(m_url));
}

// The same, for a transfer into a file whose folder is there.
bool HttpClient::mayStartInto(const FileTarget &file) const
{
    return mayStart() && !file.Path.isEmpty() && QFileInfo(QFileInfo(file.Path).absolutePath()).isDir();
}

bool HttpClient::Get(QString &text, qint64 sizeLimit)
{
    if (!mayStart())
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
    if (!mayStartInto(file))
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
    if (!mayStartInto(file))
        return false;
    auto running = std::make_shared<Transfer>();
    m_busy = 1;
    // Told from the event loop, as the transfer's end is; the last reply goes once it is told.
    Transfer *t = running.get();
    running->done = [this, t, path = file.Path, done = std::move(done)] {
        // Written whole but not synced to disk, as every download.
        const bool ok = finishTransfer(*t, nullptr) && WriteWholeFile(path, t->body) == QFileDevice::NoError;
        t->reply->deleteLater();
        m_busy = 0;
        done(ok);
    };
    startTransfer(running);
    return true;
}

void HttpClient::Abort()
{
    if (m_reply)
        m_reply->abort();
}

void HttpClient::startTransfer(const std::shared_ptr<Transfer> &running)
{
    const QUrl address(m_url);
    running->asked = {SameAddress(address)};
    running->deadline.setSingleShot(true);
    Transfer *t = running.get();
    connect(&running->deadline, &QTimer::timeout, this, [t] {
        if (t->reply)
            t->reply->abort();
    });
    running->deadline.start(m_timeout);
    request(running, address);
}

void HttpClient::request(const std::shared_ptr<Transfer> &running, const QUrl &address)
{
    QNetworkRequest get{address};
    // An unencoded body keeps Content-Length comparable with the bytes received.
    get.setRawHeader("Accept-Encoding", "identity");
    QNetworkReply *reply = m_network->get(get);
    running->reply = reply;
    running->body.clear();
    running->received = 0;
    m_reply = reply;
    Transfer *t = running.get();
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
    // Handled from the event loop, never from inside the network code's own signals. The
    // transfer lives as long as the reply it waits for.
    const auto finished = [this, running] {
        const std::optional<QUrl> next = redirectTarget(*running);
        if (!next) {
            running->done();
            return;
        }
        running->asked.append(SameAddress(*next));
        running->reply->deleteLater();
        request(running, *next);
    };
    if (reply->isFinished())
        QTimer::singleShot(0, reply, finished);
    else
        connect(reply, &QNetworkReply::finished, reply, finished, Qt::QueuedConnection);
}

std::optional<QUrl> HttpClient::redirectTarget(const Transfer &running) const
{
    QNetworkReply *reply = running.reply;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QUrl location = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    if (running.refused || reply->error() != QNetworkReply::NoError || status < 300 || status >= 400
        || location.isEmpty())
        return std::nullopt;
    const QUrl from = reply->url();
    const QUrl to = from.resolved(location);
    // Never down from https to http, never back to an address asked already (it would only
    // go round), a few steps at most, and only where a first request may go.
    const bool downgrade = from.scheme() == QLatin1String("https") && to.scheme() != QLatin1String("https");
    if (downgrade || running.asked.contains(SameAddress(to)) || running.asked.size() > MaxRedirects
        || !IsAllowedUrl(to) || (m_redirectAllowed && !m_redirectAllowed(to)))
        return std::nullopt;
    return to;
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
    auto running = std::make_shared<Transfer>();
    running->limit = sizeLimit;
    QEventLoop loop;
    bool finished = false;
    running->done = [&loop, &finished] {
        finished = true;
        loop.quit();
    };
    // The client and its network manager may be destroyed meanwhile, replies and all.
    connect(m_network, &QObject::destroyed, &loop, &QEventLoop::quit);
    startTransfer(running);
    ReachYield(YieldPoint::DownloadWait);
    loop.exec();
    if (!finished || !running->reply)
        return false;
    const bool ok = finishTransfer(*running, charset);
    delete running->reply.data();
    body = std::move(running->body);
    return ok;
}
