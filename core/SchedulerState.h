#pragma once
// The main loop's program-wide values: the update scheduler's counters, the alert scrolls it
// ends, and what the clock keeps between its ticks. All seconds unless said otherwise.

#include <QString>

constexpr int UpdateTimerInterval = 30000; // ms
constexpr int ClockInterval = 1000;        // ms
// The update timer's tick in seconds: what every counter advances by.
constexpr int UpdateTickSeconds = UpdateTimerInterval / 1000;

// Seconds counted towards each kind of work of the update timer; reset before the work runs.
struct SchedulerCounters
{
    int NWSElapsed = 0;
    int MessageElapsed = 0;
    int NexradElapsed = 0;
    int CurrentConditionsElapsed = 0;
    int ForecastElapsed = 0;
};

// The alert state: the NWS and personal alert scrolls in the ticker (the alert checks start
// them and set their durations, the update timer counts their seconds and ends them; Active is
// 1 while a scroll runs), the joined bulletin texts of each kind from the last NWS check with
// their scroll seconds (the alert buttons replay them), the last NWS scroll text (a check
// scrolls only what differs from it) and the personal alert text of the last personal check
// with its scroll seconds (30 a hit; the personal button replays the text that long).
// Never saved.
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
    int TornadoAlertSeconds = 0;
    int ThunderstormAlertSeconds = 0;
    int FloodAlertSeconds = 0;
    QString LastNWSScrollText;
    QString PersonalAlertText;
    int PersonalAlertSeconds = 0;
};

// The main window's message band (Sponsor2): 1 while a server message scrolls in it, and the
// seconds it has scrolled. An alert scroll stops it.
struct SponsorMessageState
{
    int SponsorMessageActive = 0;
    int SponsorMessageElapsed = 0;
};

struct ClockState
{
    // Seconds since the last product change, held at 3.
    int ChannelCounter = 0;
    // The work area the ticker was last docked to (pixels).
    int DockedWorkAreaTop = 0;
    int DockedWorkAreaHeight = 0;
    // The ticker's page rotation: the location slot whose pages it shows, the calls since the
    // last page step (-1: unset, so the next call steps) and the page step last taken for that
    // location (0 none yet, 1 current conditions, 2 hourly, 3 3-day, 4 almanac).
    int TickerLocation = 0;
    int TickerElapsed = -1;
    int TickerPage = 0;
};
