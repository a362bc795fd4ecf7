#pragma once
// Finding the message a slot shows next. A message is current from its start time to its end
// time, both ends included and compared in whole seconds, when it has a text. A start or end
// time that does not read as a date makes the message not current, so one bad entry can hold
// up neither its slot nor the ticker.

#include "core/MessageSlots.h"

#include <QDateTime>
#include <QString>

// The present moment as GMT, the way the PC's clock and zone give it, in whole seconds.
QDateTime PresentGmt();

bool IsCurrentMessage(const ServerMessage &Message, const QDateTime &Gmt);

// The first current entry of the slot from NextIndex to LastIndex, then, when none is found
// there and NextIndex is at least 1, from 0 to NextIndex - 1; -1 when there is none. With a
// Priority given, only entries of that priority count.
int FindCurrentMessage(const MessageSlot &Slot, const QDateTime &Gmt, const QString &Priority = QString());

// The numeric value of an entry's Interval text as whole seconds; 0 when it is not a number,
// negative or longer than a week.
int MessageIntervalSeconds(const ServerMessage &Message);
