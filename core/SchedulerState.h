#pragma once
// The main loop's program-wide values: the update scheduler's counters, the alert scrolls it
// ends, and what the clock keeps between its ticks. All seconds unless said otherwise.

#include <QString>

// Seconds counted towards each kind of work of the update timer; reset before the work runs.
struct SchedulerCounters
{
    int NWSElapsed = 0;
    int MessageElapsed = 0;
    int NexradElapsed = 0;
    int CurrentConditionsElapsed = 0;
    int ForecastElapsed = 0;
};

// The NWS and personal alert scrolls in the ticker: the alert checks start them and set their
// durations, the update timer counts their seconds and ends them. Active is 1 while a scroll
// runs. The alert texts are the joined bulletins of each kind from the last NWS check.
struct AlertScrolls
{
    int NWSScrollActive = 0;
    int NWSScrollElapsed = 0;
    int NWSScrollDuration = 0;
    int PersonalScrollActive = 0;
    int PersonalScrollElapsed = 0;
    int PersonalScrollDuration = 0;
    QString TornadoAlertText;
    QString ThunderstormAlertText;
    QString FloodAlertText;
};

struct ClockState
{
    // Seconds since the last product change, held at 3.
    int ChannelCounter = 0;
    // The work area the ticker was last docked to (pixels).
    int DockedWorkAreaTop = 0;
    int DockedWorkAreaHeight = 0;
    // The location slot whose pages the ticker shows.
    int TickerLocation = 0;
};
