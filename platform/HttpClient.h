#pragma once
// One HTTP client: a busy flag, the address of the next request, a blocking GET into a text
// or into a file, and a progress signal. The GET runs a nested event loop, so timers, clicks
// and other clients keep running while it waits; Busy() is what keeps a second request off a
// client whose transfer is still running.
//
// Every transfer is bounded: http and https only, a time limit for the whole transfer and a
// size cap (SizeLimit, or a smaller one a text Get names for its kind of reply). A reply that is not 2xx, that is empty, cut short or too slow is a failure, and a
// failure leaves no trace: a text target keeps its value, a file target is not written (the
// body goes to a temporary file beside it, renamed over the target only when complete).

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

// A Get target naming a local file that receives the body.
struct FileTarget
{
    QString Path;
};

class HttpClient : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds DefaultTransferTimeout{60'000};
    static constexpr qint64 SizeLimit = 16 * 1024 * 1024;
    static constexpr int MaxRedirects = 3;

    explicit HttpClient(QObject *parent = nullptr);
    ~HttpClient() override;

    // True for the addresses a client fetches: http or https with a host.
    static bool IsWebAddress(const QString &address);

    // 0 while idle; any other value while a Get is running on this client.
    int Busy() const { return m_busy; }

    // The whole address of the next request.
    QString URL() const { return m_url; }
    void setURL(const QString &url) { m_url = url; }

    // Blocking GET of URL(). Text: the body replaces the text. File: the body lands in the
    // file. Returns whether the transfer succeeded; on failure the target is untouched. A
    // call on a busy client returns false at once. A text reply longer than `sizeLimit` bytes
    // (at most SizeLimit) is a failure.
    bool Get(QString &text, qint64 sizeLimit = SizeLimit);
    bool Get(const FileTarget &file);

    // GET of URL() into the file without waiting: starts the transfer and returns at once;
    // `done` runs later, from the event loop, with whether the file now holds the body. The
    // client is busy until then. Returns false, and `done` never runs, when no transfer
    // starts (a busy client, no web address, no folder for the file).
    bool GetLater(const FileTarget &file, std::function<void(bool)> done);

    // Ends the running transfer at once, as a failure: its Get returns false with the target
    // untouched. Nothing happens while the client is idle.
    void Abort();

    // The program is ending: ends the running transfer of every client at once, as a failure,
    // and fails every later Get at once, so that the end waits for no slow server.
    static void EndAllTransfers();

    // Which addresses a transfer may be redirected to; every http and https address when
    // unset. A step down from https to http is refused either way, and so is an address the
    // transfer has asked already; past MaxRedirects redirects the transfer fails.
    void setRedirectCheck(std::function<bool(const QUrl &)> allowed) { m_redirectAllowed = std::move(allowed); }

    // The limit on one whole transfer, from the request to the last byte.
    void setTransferTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }
    std::chrono::milliseconds transferTimeout() const { return m_timeout; }

signals:
    // Raised during a Get as bytes arrive. Total is 0 while the length is not known.
    void Progress(qint64 Received, qint64 Total);

private:
    struct Transfer;
    // Whether a GET may start now (into `file`'s folder, for a file).
    bool mayStart() const;
    bool mayStartInto(const FileTarget &file) const;
    // Starts the GET of URL(); the body gathers in `transfer`, within its size cap and the
    // time limit, and its `done` runs from the event loop once the last redirect is followed.
    void startTransfer(const std::shared_ptr<Transfer> &transfer);
    // One request of the transfer: the first, or a redirect's.
    void request(const std::shared_ptr<Transfer> &transfer, const QUrl &address);
    // Where the finished reply redirects to, if the transfer may follow it there.
    std::optional<QUrl> redirectTarget(const Transfer &transfer) const;
    // Once its reply has finished: whether the transfer succeeded. `charset` receives the
    // charset the reply's Content-Type names, if any.
    static bool finishTransfer(Transfer &transfer, QByteArray *charset);
    // Runs one transfer to its end, the event loop turning meanwhile; returns whether it
    // succeeded.
    bool transfer(QByteArray &body, QByteArray *charset, qint64 sizeLimit);

    QNetworkAccessManager *m_network;
    QPointer<QNetworkReply> m_reply;   // the running transfer's reply
    QString m_url;
    int m_busy = 0;
    std::chrono::milliseconds m_timeout = DefaultTransferTimeout;
    std::function<bool(const QUrl &)> m_redirectAllowed;
};
