#pragma once
// What the PC's time zone says at one moment: whether daylight time is in effect and how far
// standard time lies from UTC. Read from QTimeZone::systemTimeZone() on every call, so a zone
// changed while the program runs (or by a test through TZ) counts at once.

#include <QDateTime>

struct SystemTimeZoneInfo
{
    // 1: daylight time in effect; 0: standard time; -1: the zone keeps no daylight time;
    // -2: the PC's zone could not be read.
    int State = -2;
    // Minutes to add to local standard time to get UTC: positive west of Greenwich
    // (300 for US Eastern). 0 when the zone could not be read.
    int BiasMinutes = 0;
};

// The PC's zone at `moment` (a real instant; its time spec is honoured).
SystemTimeZoneInfo SystemTimeZoneAt(const QDateTime &moment);
