#pragma once
// The pictures that banner pages link on the program's own servers. A view that shows banners
// (HtmlView::AllowServerPictures) shows a picture named by an http or https address on a host
// the server table names: it is fetched through the program's HTTP client, within its size
// cap and time limit and never redirected to another host, into the temp folder of the
// laid-out files (where the purge clears it out like every other download), and decoded within
// the picture bounds. The fetch never holds up the page: the page shows at once with the
// picture's box empty, the picture is fetched in the background on the user-interface thread,
// and the view lays the page out again when it lands. A few pictures are fetched at once, each
// within a time limit of its own, so that one dripping in holds none of the others. A picture
// that fails keeps its box empty and is asked for again only after a while. Any other host,
// any other address, is not fetched at all. The pictures one page shows together are decoded
// within a budget of pixels, counted from the sizes they declare before any is decoded: the
// pictures past it keep their boxes empty.

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTextBrowser>
#include <QUrl>
#include <chrono>
#include <functional>
#include <optional>

class HttpClient;

// Where the trusted addresses come from: the app hands in the server table's addresses, asked
// anew at each picture so that a reloaded table counts at once. None set: no host is trusted.
void SetServerPictureHosts(std::function<QStringList()> addresses);

// True when `address` is an http or https address on the host and port of one of the trusted
// addresses.
bool IsServerPictureAddress(const QUrl &address);

class ServerPictures : public QObject
{
    Q_OBJECT
public:
    // How many pictures may wait for their fetch at once; more are not fetched.
    static constexpr int MaxWaiting = 32;
    // A picture that failed is asked for again after this long.
    static constexpr int RetrySeconds = 300;
    // How many pictures are fetched at once, and how long one fetch may take.
    static constexpr int MaxFetching = 4;
    static constexpr std::chrono::seconds FetchTimeout{15};
    // The pixels of all the pictures one page shows, together: a page's banners need a few
    // tens of thousands, and this many decode in a few milliseconds.
    static constexpr qint64 PagePixels = 1024 * 1024;

    static ServerPictures &Instance();

    // The picture at `address` for a page in `view`: nothing when the address is no server
    // picture; else the picture once it has landed, or a blank while it is on its way (the
    // view gets the picture and lays its page out again when it lands) or when it failed.
    std::optional<QImage> Picture(const QUrl &address, QTextBrowser *view);

    // The view is given a new page: its pictures count against the budget anew.
    void NewPage(const QTextBrowser *view);

    // Forgets every picture fetched, failed or waiting (the tests start over with it).
    void Reset();

signals:
    // A picture arrived and was given to the views that showed it.
    void Landed(const QUrl &address);

private:
    explicit ServerPictures(QObject *parent = nullptr);
    void MakeClients();
    // The stored picture's bytes, nothing when it is gone.
    std::optional<QByteArray> Stored(const QUrl &address) const;
    // The picture for the page in `view`, when the page's budget has room for it; a null
    // image when it has not or the picture cannot be read.
    QImage Decode(const QByteArray &bytes, const QTextBrowser *view);
    void FetchNext();
    // The fetch of `address` ended: `file` holds it, or is "" when it failed.
    void Arrived(const QUrl &address, const QString &file);

    QList<HttpClient *> m_clients;
    QHash<QUrl, QString> m_files;                        // pictures landed, by address
    QHash<QUrl, QDateTime> m_failed;                     // and when a fetch failed
    QList<QUrl> m_waiting;                               // in the order they were asked for
    QList<QUrl> m_fetching;                              // those of them on their way
    QHash<QUrl, QList<QPointer<QTextBrowser>>> m_viewers; // the views waiting for each
    QHash<const QTextBrowser *, qint64> m_pagePixels;     // each view's page: the pixels decoded
};
