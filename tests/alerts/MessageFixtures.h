#pragma once
// Server messages for the message and ticker tests: a reply text in the message server's
// format, and entries put straight into the slots. Times are GMT texts around a fixed moment
// that the tests set the clock to.

#include "alerts/ServerMessageReply.h"
#include "core/DateText.h"
#include "core/WeatherState.h"
#include "platform/Clock.h"

#include <QList>

namespace MessageFixtures {

// The moment the tests run at: the PC's zone is UTC (main() of each test sets TZ).
inline QDateTime Now()
{
    return QDateTime(QDate(2025, 7, 4), QTime(15, 30, 0), Qt::UTC);
}

// GMT text `seconds` from Now().
inline QString At(qint64 seconds)
{
    return DateText(DateValueOf(Now().addSecs(seconds)));
}

struct Message
{
    QString Type;
    QString StartTime = At(-3600);
    QString EndTime = At(3600);
    QString Interval = QStringLiteral("60");
    QString MessageText;
    QString Priority = QStringLiteral("1");
};

inline Message Of(const QString &type, const QString &text)
{
    Message m;
    m.Type = type;
    m.MessageText = text;
    return m;
}

// The reply: one <message> element per message, each tag escaped as XML text.
inline QString Reply(const QList<Message> &messages)
{
    QString xml = QStringLiteral("<?xml version=\"1.0\"?><messages>");
    const auto tag = [&xml](const char *name, const QString &text) {
        xml += QStringLiteral("<%1>").arg(QLatin1String(name)) + text.toHtmlEscaped()
            + QStringLiteral("</%1>").arg(QLatin1String(name));
    };
    for (const Message &m : messages) {
        xml += QStringLiteral("<message>");
        tag("type", m.Type);
        tag("starttime", m.StartTime);
        tag("endtime", m.EndTime);
        tag("interval", m.Interval);
        tag("messagetext", m.MessageText);
        tag("priority", m.Priority);
        xml += QStringLiteral("</message>");
    }
    return xml + QStringLiteral("</messages>");
}

// Appends an entry to a slot of State().MessageSlots.
inline void Put(int slot, const Message &m)
{
    MessageSlot &s = State().MessageSlots[static_cast<size_t>(slot)];
    s.LastIndex += 1;
    s.Entries[static_cast<size_t>(s.LastIndex)] = ServerMessage{m.StartTime, m.EndTime, m.Interval, m.MessageText, m.Priority};
}

// Fresh state, fresh slots (as a download leaves them) and the clock at Now().
inline void Reset()
{
    State().reset();
    State().MessageSlots = EmptyMessageSlots();
    Clock::set(Now());
}

} // namespace MessageFixtures
