#include "platform/widgets/ServerPictures.h"

#include "platform/Clock.h"
#include "platform/HttpClient.h"
#include "platform/LaidOutFiles.h"
#include "platform/PictureBounds.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTextDocument>
#include <QTimer>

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
    MakeClient();
}

void ServerPictures::MakeClient()
{
    m_http = new HttpClient(this);
    // A trusted server's redirect leads to no other host.
    m_http->setRedirectCheck([](const QUrl &to) { return IsServerPictureAddress(to); });
}

std::optional<QImage> ServerPictures::Picture(const QUrl &address, QTextBrowser *view)
{
    if (!IsServerPictureAddress(address))
        return std::nullopt;
    if (m_files.contains(address)) {
        const QImage picture = Read(address);
        if (!picture.isNull())
            return picture;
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

void ServerPictures::Reset()
{
    delete m_http; // ends a transfer on its way
    MakeClient();
    m_files.clear();
    m_failed.clear();
    m_waiting.clear();
    m_viewers.clear();
}

QImage ServerPictures::Read(const QUrl &address)
{
    // The stored file is read back as any laid-out file is: a regular file inside temp/.
    const std::optional<QByteArray> bytes = ReadLaidOutFile(QUrl::fromLocalFile(m_files.value(address)), QString());
    return bytes ? ReadBoundedPicture(*bytes) : QImage();
}

void ServerPictures::FetchNext()
{
    // One picture at a time; the first waiting one is the one on its way.
    if (m_http->Busy() || m_waiting.isEmpty())
        return;
    const QUrl address = m_waiting.first();
    const QString file = TempFileOf(address);
    m_http->setURL(address.toString(QUrl::FullyEncoded));
    // The client's own transfer: it never calls back once the client is gone.
    const bool started = !file.isEmpty()
        && m_http->GetLater(FileTarget{file}, [this, address, file](bool ok) { Arrived(address, ok ? file : QString()); });
    if (!started) {
        // Nowhere to store it: it fails like a failed fetch, and the next one is tried.
        QTimer::singleShot(0, this, [this, address] { Arrived(address, QString()); });
    }
}

void ServerPictures::Arrived(const QUrl &address, const QString &file)
{
    m_waiting.removeOne(address);
    const QList<QPointer<QTextBrowser>> viewers = m_viewers.take(address);
    QImage picture;
    if (!file.isEmpty()) {
        m_files.insert(address, file);
        picture = Read(address);
        if (picture.isNull()) {
            m_files.remove(address); // no picture, or none within the bounds
            QFile::remove(file);
        }
    }
    if (picture.isNull()) {
        m_failed.insert(address, Clock::now());
    } else {
        m_failed.remove(address);
        // The views that showed it get the picture and lay their page out again: the blank
        // they were given stays in their document until the next page.
        for (const QPointer<QTextBrowser> &view : viewers) {
            if (!view)
                continue;
            QTextDocument *document = view->document();
            document->addResource(QTextDocument::ImageResource, address, picture);
            document->markContentsDirty(0, document->characterCount());
            view->viewport()->update();
        }
        emit Landed(address);
    }
    FetchNext();
}
