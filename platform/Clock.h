#pragma once
// The one source of the current time. Tests set it to a fixed moment and advance it; the
// program leaves it on the system clock.

#include <QDateTime>

namespace Clock {
// The current moment (UTC-based QDateTime; use toLocalTime() for PC time).
QDateTime now();
// Fixes the clock at `moment` until advance() or useSystemClock().
void set(const QDateTime &moment);
void advanceSeconds(qint64 seconds);
void useSystemClock();
bool isFixed();
}
