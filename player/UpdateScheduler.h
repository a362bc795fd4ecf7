#pragma once
// The program's main loop: the 30-second update timer and the 1-second clock. Both handlers
// are window-free; whatever they reach outside goes through MainLoopServices, and the options
// are read from the live options store. A run-time error ends the tick it happens in; what
// was counted or reset before it stays.

#include "core/LocationProfile.h"
#include "core/SchedulerState.h" // the timers' intervals

#include <QDateTime>
#include <QString>

class MainLoopServices;

// Seconds between two runs of a kind of work whose option list shows minutes: the selected
// entry's numeric value times 60 (0 while nothing is selected, so the work runs every tick).
int NWSPeriod();
int NexradPeriod();
int CurrentConditionsPeriod();
int ForecastPeriod();
// The server table's message interval in seconds; empty or not a number counts as 0.
int MessagePeriod();

// One tick of the update timer: temp purge, NWS bulletins and the alert scrolls, server
// messages, radar, current conditions, forecasts.
void UpdateTimer_Timer(MainLoopServices &services);

// One tick of the clock: the channel number, the ticker pages, the location's local time, the
// almanac of a new PC date (once an almanac was computed), the ticker's dock.
void Clock_Timer(MainLoopServices &services);

// "Local Time: 3:07:09 PM EST": the location's local time at `moment` with its zone.
QString LocalTimeText(const LocationProfile &profile, const QDateTime &moment);
