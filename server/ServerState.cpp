/*
 * Keeps the server's changeable state: its clock, reported version, bulletins, faults to inject
 * and request log. Each method takes m_mutex while it touches these members, and the getters
 * return copies, so threads can use one object together. sleepFor and wakeSleepers add a delay
 * that a shutdown can cut short.
 */
#include "server/ServerState.h"

#include <QDateTime>
#include <chrono>

namespace standin {

ServerState::ServerState(std::optional<Seconds> startClock)
    : m_startClock(startClock), m_frozen(startClock), m_version(QString::fromLatin1(DefaultVersion))
{
}

Seconds ServerState::now() const
{
    std::lock_guard lock(m_mutex);
    // A frozen time takes precedence over the offset. With neither set, this is the system clock.
    if (m_frozen)
        return *m_frozen;
    return QDateTime::currentSecsSinceEpoch() + m_offset;
}

void ServerState::freezeClock(Seconds at)
{
    std::lock_guard lock(m_mutex);
    m_frozen = at;
}

void ServerState::advanceClock(Seconds by)
{
    std::lock_guard lock(m_mutex);
    // A frozen clock moves only by such steps; a running one keeps running, shifted by the sum of
    // them.
    if (m_frozen)
        *m_frozen += by;
    else
        m_offset += by;
}

void ServerState::useSystemClock()
{
    std::lock_guard lock(m_mutex);
    m_frozen.reset();
    m_offset = 0;
}

std::optional<QString> ServerState::version() const
{
    std::lock_guard lock(m_mutex);
    // An empty version means that there is none to report, which callers see as nullopt.
    if (m_version.isEmpty())
        return std::nullopt;
    return m_version;
}

void ServerState::setVersion(const QString &version)
{
    std::lock_guard lock(m_mutex);
    m_version = version;
}

void ServerState::raiseBulletin(const Bulletin &bulletin)
{
    std::lock_guard lock(m_mutex);
    m_bulletins.push_back(bulletin);
}

void ServerState::clearBulletins(const QString &zip)
{
    std::lock_guard lock(m_mutex);
    if (zip.isEmpty()) {
        m_bulletins.clear();
        return;
    }
    std::erase_if(m_bulletins, [&](const Bulletin &b) { return b.zip == zip; });
}

std::vector<Bulletin> ServerState::bulletins(const QStringList &zips, Seconds now) const
{
    std::lock_guard lock(m_mutex);
    std::vector<Bulletin> out;
    // Expired bulletins are skipped but remain stored until cleared; one that expires exactly at
    // now is already left out.
    for (const Bulletin &b : m_bulletins)
        if (zips.contains(b.zip) && b.expires > now)
            out.push_back(b);
    return out;
}

void ServerState::setFault(const QString &path, const Fault &fault)
{
    std::lock_guard lock(m_mutex);
    m_faults[path] = fault;
}

void ServerState::clearFault(const QString &path)
{
    std::lock_guard lock(m_mutex);
    m_faults.erase(path);
}

void ServerState::clearFaults()
{
    std::lock_guard lock(m_mutex);
    m_faults.clear();
}

// Finds the fault for a request and uses up one of its occurrences. An exact path comes first; if
// it is missing or its query filter does not match, the patterns ending in '*' are tried.
std::optional<Fault> ServerState::takeFault(const QString &path, const QString &query)
{
    std::lock_guard lock(m_mutex);
    const auto applies = [&](const Fault &fault) { return fault.query.isEmpty() || query.contains(fault.query); };
    auto found = m_faults.find(path);
    if (found != m_faults.end() && !applies(found->second))
        found = m_faults.end();
    if (found == m_faults.end()) {
        // Longest prefix pattern wins.
        qsizetype best = -1;
        for (auto it = m_faults.begin(); it != m_faults.end(); ++it) {
            const QString &key = it->first;
            if (key.endsWith(QLatin1Char('*')) && path.startsWith(key.chopped(1)) && key.size() > best
                && applies(it->second)) {
                best = key.size();
                found = it;
            }
        }
    }
    if (found == m_faults.end())
        return std::nullopt;
    // Copied before the countdown, since erase invalidates the iterator. A fault with times 2 is
    // served twice and then removed; one set with 0 or less stays until cleared.
    const Fault fault = found->second;
    if (found->second.times > 0 && --found->second.times == 0)
        m_faults.erase(found);
    return fault;
}

void ServerState::logRequest(const QString &pathAndQuery)
{
    // Steady time suits measuring gaps between requests, as neither system clock changes nor
    // freezeClock affect it. It is read before the lock so that waiting for the mutex does not
    // count.
    const qint64 at = std::chrono::duration_cast<std::chrono::microseconds>(
                          std::chrono::steady_clock::now().time_since_epoch())
                          .count();
    std::lock_guard lock(m_mutex);
    // The two lists grow and are cleared together, so an index means the same request in both.
    m_log.append(pathAndQuery);
    m_logTimes.push_back(at);
}

QStringList ServerState::requestLog() const
{
    std::lock_guard lock(m_mutex);
    return m_log;
}

std::vector<qint64> ServerState::requestTimes() const
{
    std::lock_guard lock(m_mutex);
    return m_logTimes;
}

void ServerState::clearLog()
{
    std::lock_guard lock(m_mutex);
    m_log.clear();
    m_logTimes.clear();
}

bool ServerState::sleepFor(int ms)
{
    std::unique_lock lock(m_mutex);
    // Returns true after the full delay and false when stopping. The mutex is released during the
    // wait, so other calls go on, and the condition guards against spurious wake-ups.
    return !m_wake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_stopping; });
}

void ServerState::wakeSleepers()
{
    {
        // Setting the flag under the lock keeps a thread that has just checked it from missing the
        // notification.
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
}

void ServerState::reset()
{
    std::lock_guard lock(m_mutex);
    // Returns to the clock given at construction, frozen or running. m_stopping is not reset, so
    // after wakeSleepers later sleeps still end at once.
    m_frozen = m_startClock;
    m_offset = 0;
    m_version = QString::fromLatin1(DefaultVersion);
    m_bulletins.clear();
    m_faults.clear();
    m_log.clear();
    m_logTimes.clear();
}

} // namespace standin
