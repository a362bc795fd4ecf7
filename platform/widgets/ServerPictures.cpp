#include "platform/widgets/ServerPictures.h"

#include "platform/Clock.h"
#include "platform/HttpClient.h"
#include "platform/LaidOutFiles.h"
#include "platform/PictureBounds.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>

namespace {

std::function<QStringList()> &HostAddresses()
{
    static std::function<QStringList()> addresses;
    return addresses;
}

bool IsWebScheme(const QString &scheme)
{
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

int EffectivePort(const QUrl &url)
{
    return url.port(url.scheme().toLower() == QLatin1String("https") ? 443 : 80);
}

// The picture's file in the temp folder: a plain name made from its address.
QString TempFileOf(const QUrl &address)
{
    const QString folder = LaidOutFolder();
    if (folder.isEmpty())
        return {};
    const QByteArray hash = QCryptographicHash::hash(address.toEncoded(), QCryptographicHash::Sha256).toHex().left(24);
    return folder + QStringLiteral("/temp/sponsor-") + QString::fromLatin1(hash) + QStringLiteral(".pic");
}

QImage Blank()
{
    QImage blank(1, 1, QImage::Format_ARGB32);
    blank.fill(Qt::transparent);
    return blank;
}

} // namespace

void SetServerPictureHosts(std::function<QStringList()> addresses)
{
    HostAddresses() = std::move(addresses);
}

bool IsServerPictureAddress(const QUrl &address)
{
    if (!address.isValid() || !IsWebScheme(address.scheme().toLower()) || address.host().isEmpty()
        || !HostAddresses())
        return false;
    for (const QString &server : HostAddresses()()) {
        const QUrl trusted(server);
        if (trusted.isValid() && IsWebScheme(trusted.scheme().toLower()) && !trusted.host().isEmpty()
            && trusted.host().compare(address.host(), Qt::CaseInsensitive) == 0
            && EffectivePort(trusted) == EffectivePort(address))
            return true;
    }
    return false;
}

ServerPictures &ServerPictures::Instance()
{
    static ServerPictures *pictures = new ServerPictures; // lives until the program ends
    return *pictures;
}

ServerPictures::ServerPictures(QObject *parent) : QObject(parent)
{
    MakeClients();
}

void ServerPictures::MakeClients()
{
    for (int i = 0; i < MaxFetching; ++i) {
        auto *http = new HttpClient(this);
        // A trusted server's redirect leads to no other host.
        http->setRedirectCheck([](const QUrl &to) { return IsServerPictureAddress(to); });
        http->setTransferTimeout(FetchTimeout);
        m_clients.append(http);
    }
}

std::optional<QImage> ServerPictures::Picture(const QUrl &address, QTextBrowser *view)
{
    if (!IsServerPictureAddress(address))
        return std::nullopt;
    if (m_files.contains(address)) {
        if (const std::optional<QByteArray> bytes = Stored(address)) {
            const QImage picture = Decode(*bytes, view);
            return picture.isNull() ? Blank() : picture;
        }
        m_files.remove(address); // purged since: fetched anew
    }
    const auto failed = m_failed.constFind(address);
    if (failed != m_failed.cend() && failed->secsTo(Clock::now()) < RetrySeconds)
        return Blank();
    QList<QPointer<QTextBrowser>> &viewers = m_viewers[address];
    if (!viewers.contains(view))
        viewers.append(view);
    if (!m_waiting.contains(address)) {
        if (m_waiting.size() >= MaxWaiting) {
            m_viewers.remove(address);
            return Blank();
        }
        m_waiting.append(address);
        FetchNext();
    }
    return Blank();
}

void ServerPictures::NewPage(const QTextBrowser *view)
{
    // The entry stays while the view lives, so its end is watched once.
    if (m_pagePixels.contains(view))
        m_pagePixels[view] = 0;
}

void ServerPictures::Reset()
{
    qDeleteAll(m_clients); // ends the transfers on their way
    m_clients.clear();
    MakeClients();
    m_files.clear();
    m_failed.clear();
    m_waiting.clear();
    m_fetching.clear();
    m_viewers.clear();
    m_pagePixels.clear();
}

std::optional<QByteArray> ServerPictures::Stored(const QUrl &address) const
{
    // The stored file is read back as any laid-out file is: a regular file inside temp/.
    return ReadLaidOutFile(QUrl::fromLocalFile(m_files.value(address)), QString());
}

QImage ServerPictures::Decode(const QByteArray &bytes, const QTextBrowser *view)
{
    // The picture is charged to the page before it is decoded, by the size it declares, so that
    // no page decodes more than its budget whatever its pictures hold.
    const QSize size = BoundedPictureSize(bytes);
    if (!size.isValid())
        return {};
    const qint64 pixels = qint64(size.width()) * size.height();
    if (!m_pagePixels.contains(view))
        connect(view, &QObject::destroyed, this, [this, view] { m_pagePixels.remove(view); });
    qint64 &spent = m_pagePixels[view];
    if (spent + pixels > PagePixels)
        return {};
    spent += pixels;
    return ReadBoundedPicture(bytes);
}

void ServerPictures::FetchNext()
{
    // The waiting pictures in the order they were asked for, as many at once as there are
    // clients free.
    for (const QUrl &address : std::as_const(m_waiting)) {
        if (m_fetching.contains(address))
            continue;
        const auto idle = std::find_if(m_clients.cbegin(), m_clients.cend(), [](HttpClient *http) { return !http->Busy(); });
        if (idle == m_clients.cend())
            return;
        HttpClient *http = *idle;
        m_fetching.append(address);
        const QString file = TempFileOf(address);
        http->setURL(address.toString(QUrl::FullyEncoded));
        // The client's own transfer: it never calls back once the client is gone.
        const bool started = !file.isEmpty()
            && http->GetLater(FileTarget{file}, [this, address, file](bool ok) { Arrived(address, ok ? file : QString()); });
        if (!started) {
            // Nowhere to store it: it fails like a failed fetch, and the next one is tried.
            QTimer::singleShot(0, this, [this, address] { Arrived(address, QString()); });
        }
    }
}

void ServerPictures::Arrived(const QUrl &address, const QString &file)
{
    m_waiting.removeOne(address);
    m_fetching.removeOne(address);
    const QList<QPointer<QTextBrowser>> viewers = m_viewers.take(address);
    // What landed is kept when it is a picture within the bounds, known from its header: it is
    // decoded only for the views whose page has room for it.
    std::optional<QByteArray> bytes;
    if (!file.isEmpty()) {
        m_files.insert(address, file);
        bytes = Stored(address);
        if (!bytes || !BoundedPictureSize(*bytes).isValid()) {
            bytes.reset();
            m_files.remove(address); // no picture, or none within the bounds
            QFile::remove(file);
        }
    }
    if (!bytes) {
        m_failed.insert(address, Clock::now());
    } else {
        m_failed.remove(address);
        // The views that showed it get the picture and lay their page out again: the blank
        // they were given stays in their document until the next page.
        for (const QPointer<QTextBrowser> &view : viewers) {
            if (!view)
                continue;
            const QImage picture = Decode(*bytes, view);
            if (picture.isNull())
                continue; // past the page's budget: its box stays empty
            QTextDocument *document = view->document();
            document->addResource(QTextDocument::ImageResource, address, picture);
            document->markContentsDirty(0, document->characterCount());
            view->viewport()->update();
        }
        emit Landed(address);
    }
    FetchNext();
}
