#pragma once
// What the tests can switch while the server runs, and what it remembers: the clock, the
// version in the server table, raised bulletins, faults per path, and the request log. Shared
// by the worker threads, so every member is behind one mutex.

#include "server/TableReplies.h"
#include "server/WireFormat.h"

#include <QString>
#include <QStringList>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace standin {

struct Fault
{
    enum class Body { Normal, Empty, Truncated, Garbled };
    int delayMs = 0;
    int status = 0;          // 0 keeps the normal status
    Body body = Body::Normal;
    int times = -1;          // requests it still applies to; -1 for every request
    QString query;           // only requests whose query holds this text; empty: every one
};

class ServerState
{
public:
    explicit ServerState(std::optional<Seconds> startClock = std::nullopt);

    // The server's clock: the system clock, or a frozen time set by a switch or --clock.
    Seconds now() const;
    void freezeClock(Seconds at);
    void advanceClock(Seconds by);
    void useSystemClock();

    // The server table's version; nullopt-like empty text leaves the element out.
    std::optional<QString> version() const;
    void setVersion(const QString &version);

    void raiseBulletin(const Bulletin &bulletin);
    void clearBulletins(const QString &zip = {});
    // Bulletins of the zips, in the order raised, that have not yet expired at `now`.
    std::vector<Bulletin> bulletins(const QStringList &zips, Seconds now) const;

    void setFault(const QString &path, const Fault &fault);
    void clearFault(const QString &path);
    void clearFaults();
    // The fault for a request path and query, counted as used. A path ending in "*" matches by
    // prefix; a fault with a query text matches only the queries that hold it.
    std::optional<Fault> takeFault(const QString &path, const QString &query = QString());

    void logRequest(const QString &pathAndQuery);
    QStringList requestLog() const;
    // The moment each logged request arrived, in microseconds of the machine's monotonic
    // clock (CLOCK_MONOTONIC, which every process shares), in log order.
    std::vector<qint64> requestTimes() const;
    void clearLog();

    // Waits the delay of a fault; returns early (false) when the server stops.
    bool sleepFor(int ms);
    void wakeSleepers();

    // Back to the start: the clock given at start, the default version, no bulletins, faults
    // or log.
    void reset();

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
    std::optional<Seconds> m_startClock;
    std::optional<Seconds> m_frozen;
    Seconds m_offset = 0;
    QString m_version;
    std::vector<Bulletin> m_bulletins;
    std::map<QString, Fault> m_faults;
    QStringList m_log;
    std::vector<qint64> m_logTimes;
};

} // namespace standin
