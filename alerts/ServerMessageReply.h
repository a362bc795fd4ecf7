#pragma once
// Reading the message server's reply. It is an XML document with, per message, one element
// each of "type", "starttime", "endtime", "interval", "messagetext" and "priority"; each tag is
// read by name over the whole document, and the k-th element of every tag belongs to the k-th
// message. At most 61 messages are read. The type is the slot.

#include "core/MessageSlots.h"

#include <QString>
#include <optional>

// Messages read per reply.
constexpr int RepliedMessages = 61;
// A message page or scroll text larger than this (UTF-8 bytes) is refused.
constexpr qsizetype LargestMessageBytes = 64 * 1024;

// A fresh table: every slot empty, its search due at the first rotation (Elapsed 100000,
// Interval 0).
ServerMessageSlots EmptyMessageSlots();

// The reply's messages in a fresh table, in reply order within each slot. A message is
// skipped, and the others still read, when its type is not a whole number 0 to 4, its start
// or end time does not read as a date, its text is larger than LargestMessageBytes, or its
// slot already holds 11. Nothing when the reply is not an XML document.
std::optional<ServerMessageSlots> ReadServerMessages(const QString &Reply);
