/*
 * Turns the message server's reply into a slot table by lining up six tag lists on a shared index.
 * Each message passes a type check, then a content and capacity check, and one that fails is
 * passed over without shifting the rest. The table is built apart from the shared state, so a
 * caller can discard a failed read and keep its present slots.
 */
#include "alerts/ServerMessageReply.h"

#include "core/DateText.h"
#include "core/Numbers.h"
#include "core/RuntimeError.h"
#include "core/XmlReaders.h"
#include "platform/XmlDocument.h"

#include <cmath>

namespace {

using ReplyList = std::array<QString, RepliedMessages>;

// The slot a type names: a whole number 0 to 4, nothing otherwise.
std::optional<int> SlotOfType(const QString &type)
{
    // Text that does not convert ends in nothing; the range check also keeps the result usable as
    // an index.
    double value = -1;
    if (!EndsSilently([&] { value = ToNumber(type.trimmed()); }))
        return std::nullopt;
    if (value != std::floor(value) || value < 0 || value >= MessageSlotCount)
        return std::nullopt;
    return static_cast<int>(value);
}

bool Readable(const ServerMessage &message)
{
    return ParseDateText(message.StartTime).isValid() && ParseDateText(message.EndTime).isValid()
        && message.MessageText.toUtf8().size() <= LargestMessageBytes;
}

} // namespace

ServerMessageSlots EmptyMessageSlots()
{
    ServerMessageSlots table;
    for (MessageSlot &slot : table) {
        slot.NextIndex = 0;
        slot.LastIndex = -1;
        slot.Elapsed = 100000;
        slot.Interval = 0;
    }
    return table;
}

std::optional<ServerMessageSlots> ReadServerMessages(const QString &Reply)
{
    XmlDocument doc;
    if (!doc.loadXML(Reply))
        return std::nullopt;

    ReplyList types, starts, ends, intervals, texts, priorities;
    // Only the type list's last index sets how many messages are read; the others go to unused.
    int typeLast = -1;
    int unused = -1;
    GetXmlList(doc, QStringLiteral("type"), types, typeLast);
    GetXmlList(doc, QStringLiteral("starttime"), starts, unused);
    GetXmlList(doc, QStringLiteral("endtime"), ends, unused);
    GetXmlList(doc, QStringLiteral("interval"), intervals, unused);
    GetXmlList(doc, QStringLiteral("messagetext"), texts, unused);
    GetXmlList(doc, QStringLiteral("priority"), priorities, unused);

    ServerMessageSlots table = EmptyMessageSlots();
    for (int k = 0; k <= typeLast && k < RepliedMessages; ++k) {
        const std::optional<int> type = SlotOfType(types[k]);
        if (!type)
            continue;
        const ServerMessage message{starts[k], ends[k], intervals[k], texts[k], priorities[k]};
        MessageSlot &slot = table[static_cast<size_t>(*type)];
        // LastIndex starts at -1, so the first message lands at 0, and a slot holding 11 stands at
        // 10 and takes no more.
        if (!Readable(message) || slot.LastIndex >= MessagesPerSlot - 1)
            continue;
        slot.LastIndex += 1;
        slot.Entries[static_cast<size_t>(slot.LastIndex)] = message;
    }
    return table;
}
