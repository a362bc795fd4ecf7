/*
 * Finds the message in a slot that may be shown now: it has text, the given time lies within its
 * start and end, and its priority fits. The caller supplies the time, which PresentGmt can
 * provide, so a whole search is judged against one moment. A time that cannot be read makes a
 * message not current and raises no error here.
 */
#include "alerts/MessageSearch.h"

#include "core/DateText.h"
#include "core/Numbers.h"
#include "core/TimeHelpers.h"

#include <algorithm>
#include <cmath>

namespace {

// A week is far longer than any message waits: a larger value is not read as a time, and could
// overflow the counters it is compared with.
constexpr double LongestInterval = 7 * 24 * 3600;

// An empty priority accepts any message; otherwise the match is exact, including upper and lower
// case.
bool Matches(const ServerMessage &message, const QDateTime &gmt, const QString &priority)
{
    return (priority.isEmpty() || message.Priority == priority) && IsCurrentMessage(message, gmt);
}

} // namespace

QDateTime PresentGmt()
{
    QString gmt;
    int zoneState = 0;
    GetGMT(gmt, zoneState, PcNow());
    return ParseDateText(gmt);
}

bool IsCurrentMessage(const ServerMessage &Message, const QDateTime &Gmt)
{
    if (Message.MessageText.isEmpty())
        return false;
    const QDateTime start = ParseDateText(Message.StartTime);
    const QDateTime end = ParseDateText(Message.EndTime);
    if (!start.isValid() || !end.isValid() || !Gmt.isValid())
        return false;
    const qint64 now = Gmt.toSecsSinceEpoch();
    // Both ends count: a message whose start and end are the same second is current during that
    // second.
    return start.toSecsSinceEpoch() <= now && now <= end.toSecsSinceEpoch();
}

int FindCurrentMessage(const MessageSlot &Slot, const QDateTime &Gmt, const QString &Priority)
{
    // With NextIndex 3 and LastIndex 4 the order is 3, 4, 0, 1, 2. A LastIndex of -1 skips both
    // loops and gives -1.
    const int last = std::min(Slot.LastIndex, MessagesPerSlot - 1);
    const int next = std::clamp(Slot.NextIndex, 0, MessagesPerSlot - 1);
    for (int i = next; i <= last; ++i)
        if (Matches(Slot.Entries[static_cast<size_t>(i)], Gmt, Priority))
            return i;
    for (int i = 0; i < next && i <= last; ++i)
        if (Matches(Slot.Entries[static_cast<size_t>(i)], Gmt, Priority))
            return i;
    return -1;
}

int MessageIntervalSeconds(const ServerMessage &Message)
{
    const double seconds = NumericValue(Message.Interval);
    // Also keeps the cast below within int, as at most 604800 gets through. A result of 0 means no
    // usable interval.
    if (!std::isfinite(seconds) || seconds <= 0 || seconds > LongestInterval)
        return 0;
    return static_cast<int>(RoundHalfEven(seconds));
}
