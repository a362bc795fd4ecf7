#pragma once
// One record of the lateness probe's file (bench/LatenessProbe.cpp), as bench_lateness reads
// it: a moment of the machine's monotonic clock, what happened then, and how long the UI
// thread had waited for a processor until then (the run-queue time the kernel counts,
// /proc/<pid>/task/<tid>/schedstat): on a busy machine the part of a delay that other
// processes caused; and the processor time it had used, so that the rest of a delay shows as
// time it was blocked (on the disk, on the X server).

#include <QtGlobal>

struct LatenessRecord
{
    enum Kind : qint32 {
        ProbeStart = 0,      // the application object was made
        TimerFired = 1,      // the probe's 1 ms timer fired
        MainWindowShown = 2, // the main window got its show event
        FirstPaintBegun = 3, // the first paint of any window began
        FirstPaintDone = 4,  // ... and it is on the screen
        UpdateTick = 5,      // a 30-second timer (the update timer) fired
        MainWindowPainted = 6, // the main window's first paint is on the screen
        InputPressed = 7,    // a key or a mouse button was pressed in one of its windows
    };
    qint64 ns = 0;
    qint64 waitedNs = 0;
    qint64 cpuNs = 0;     // the processor time the UI thread had used until then
    Kind kind = ProbeStart;
    qint32 reserved = 0;
};
static_assert(sizeof(LatenessRecord) == 32);
