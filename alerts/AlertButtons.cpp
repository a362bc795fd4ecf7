/*
 * Turns a click on an alert button into the start or the stop of a scroll, decided by the scroll
 * counters in State().Alerts. The three NWS handlers pass their kind to one shared routine; the
 * personal button has its own because it gives way to an NWS scroll. A start sets the active flag,
 * elapsed and duration before it shows the page, and AlertTimerTick later counts on those same
 * fields to end the scroll.
 */
#include "alerts/AlertButtons.h"

#include "alerts/AlertKinds.h"
#include "alerts/AlertScroll.h"
#include "alerts/SponsorBand.h"
#include "core/RuntimeError.h"
#include "core/WeatherState.h"

namespace {

// Takes the three counters by reference, so one routine serves both the NWS and the personal set.
void StopScroll(int &active, int &elapsed, int &duration)
{
    active = 0;
    elapsed = 0;
    duration = 0;
}

void NWSKindButton_Click(MainLoopServices &services, AlertKind kind)
{
    AlertScrolls &alerts = State().Alerts;
    if (alerts.NWSScrollActive == 1) {
        // Stops the NWS scroll whatever kinds it shows; only this button's picture changes.
        StopScroll(alerts.NWSScrollActive, alerts.NWSScrollElapsed, alerts.NWSScrollDuration);
        ReplaceStoppedScroll(services);
        SetKindButton(services, kind, QStringLiteral("True"), ButtonPicture::On);
        return;
    }
    StopSponsorMessage(services);
    alerts.NWSScrollActive = 1;
    alerts.NWSScrollElapsed = 0;
    // A kind whose seconds are 0 ends at the first timer tick after the click, since the elapsed
    // time has then already reached the duration.
    alerts.NWSScrollDuration = KindAlertSeconds(alerts, kind);
    // The text as the server sent it, not upper-cased.
    ShowNWSScroll(services, KindAlertText(alerts, kind), QString());
    SetKindButton(services, kind, QStringLiteral("True"), ButtonPicture::Showing);
}

void PersonalButton_Click(MainLoopServices &services)
{
    AlertScrolls &alerts = State().Alerts;
    // Tested before the personal flag, so during an NWS scroll a click neither stops nor restarts
    // a personal scroll, even one still counting.
    if (alerts.NWSScrollActive != 0)
        return;
    if (alerts.PersonalScrollActive == 1) {
        StopScroll(alerts.PersonalScrollActive, alerts.PersonalScrollElapsed, alerts.PersonalScrollDuration);
        ReplaceStoppedScroll(services);
        SetKindButton(services, AlertKind::Personal, QStringLiteral("True"), ButtonPicture::On);
        return;
    }
    StopSponsorMessage(services);
    alerts.PersonalScrollActive = 1;
    alerts.PersonalScrollElapsed = 0;
    // As long as the last check's hits scrolled: 30 s each.
    alerts.PersonalScrollDuration = alerts.PersonalAlertSeconds;
    ShowPersonalScroll(services, alerts.PersonalAlertText, QString());
    SetKindButton(services, AlertKind::Personal, QStringLiteral("True"), ButtonPicture::Showing);
}

} // namespace

void TornadoButton_Click(MainLoopServices &services)
{
    EndsSilently([&] { NWSKindButton_Click(services, AlertKind::Tornado); });
}

void ThunderstormButton_Click(MainLoopServices &services)
{
    EndsSilently([&] { NWSKindButton_Click(services, AlertKind::Thunderstorm); });
}

void FloodButton_Click(MainLoopServices &services)
{
    EndsSilently([&] { NWSKindButton_Click(services, AlertKind::Flood); });
}

void PersonalAlertButton_Click(MainLoopServices &services)
{
    EndsSilently([&] { PersonalButton_Click(services); });
}
