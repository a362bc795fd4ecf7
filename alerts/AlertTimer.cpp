/*
 * Counts running alert scrolls forward, ends them, and starts the NWS check when it is due. A tick
 * passes through the NWS part and then the personal part, working on counters kept in State(). The
 * two end routines clear their scroll's counters first, then settle the strip and the buttons.
 */
#include "alerts/AlertTimer.h"

#include "alerts/AlertKinds.h"
#include "alerts/AlertScroll.h"
#include "core/WeatherState.h"
#include "player/MainLoopServices.h"

void EndNWSScroll(MainLoopServices &services)
{
    AlertScrolls &alerts = State().Alerts;
    alerts.NWSScrollActive = 0;
    alerts.NWSScrollElapsed = 0;
    alerts.NWSScrollDuration = 0;
    // A personal scroll still counting keeps the strip up.
    if (!TickerOptionShown() && alerts.PersonalScrollActive == 0)
        services.HideTicker();
    // The NWS scroll does not record which kind started it, so all three buttons are set again
    // from their texts.
    for (const AlertKind kind : NWSAlertKinds)
        SetKindButtonByText(services, kind);
    services.ShowAlertSponsorMessage();
}

void EndPersonalScroll(MainLoopServices &services)
{
    AlertScrolls &alerts = State().Alerts;
    alerts.PersonalScrollActive = 0;
    alerts.PersonalScrollElapsed = 0;
    alerts.PersonalScrollDuration = 0;
    // So does a warning still scrolling.
    if (!TickerOptionShown() && alerts.NWSScrollActive == 0)
        services.HideTicker();
    SetKindButton(services, AlertKind::Personal, QStringLiteral("True"), ButtonPicture::On);
}

void AlertTimerTick(MainLoopServices &services, int TickSeconds, int NWSPeriodSeconds)
{
    SchedulerCounters &counters = State().Scheduler;
    AlertScrolls &alerts = State().Alerts;
    // The counter runs on during a scroll, so an overdue check comes at the tick after its end.
    counters.NWSElapsed += TickSeconds;
    // With ticks of 10 s and a period of 300, the 30th tick after a reset checks. A scroll begun
    // by that check is first counted on the next tick, because counting sits in the other branch.
    if (counters.NWSElapsed >= NWSPeriodSeconds && alerts.NWSScrollActive == 0) {
        counters.NWSElapsed = 0;
        services.CheckNWSAlerts();
    } else if (alerts.NWSScrollActive == 1) {
        alerts.NWSScrollElapsed += TickSeconds;
        if (alerts.NWSScrollElapsed >= alerts.NWSScrollDuration)
            EndNWSScroll(services);
    }
    // Not tied to the NWS branches, so both scrolls can advance in one tick.
    if (alerts.PersonalScrollActive == 1) {
        alerts.PersonalScrollElapsed += TickSeconds;
        if (alerts.PersonalScrollElapsed >= alerts.PersonalScrollDuration)
            EndPersonalScroll(services);
    }
}
