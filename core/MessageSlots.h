#pragma once
// The server's messages, sorted by their type into five slots: 0 the main window's banner
// (and the options dialog's), 1 its side banner, 2 its message band, 3 the ticker's end of
// cycle, 4 the ticker's sponsor view. Each slot rotates through its messages on its own
// clock. Never saved; each successful download replaces all five slots.

#include <QString>
#include <array>

constexpr int MessageSlotCount = 5;
constexpr int MessagesPerSlot = 11;

// One message, every field as the reply gives it.
struct ServerMessage
{
    QString StartTime;      // GMT date and time from which it may show
    QString EndTime;        // GMT date and time after which it no longer shows
    QString Interval;       // seconds it stays before the slot moves on
    QString MessageText;    // a whole HTML page; in slot 2 the text that scrolls
    QString Priority;       // slot 2: "1" normal rotation, "T"/"S"/"F" after an NWS alert
};

struct MessageSlot
{
    int Elapsed = 0;        // seconds since the slot last showed a message
    int Interval = 0;       // seconds to wait before looking for the next message
    int NextIndex = 0;      // the entry where the next search starts
    int LastIndex = -1;     // the last filled entry, -1 when the slot is empty
    std::array<ServerMessage, MessagesPerSlot> Entries;
};

using ServerMessageSlots = std::array<MessageSlot, MessageSlotCount>;
