// The personal forecast alerts: every location's chosen thresholds and sky kinds against its
// hourly forecast from its present hour on. It keeps no memory of earlier hits: every check
// that finds hits raises the alert again.

#include "alerts/AlertChecks.h"

#include "alerts/AlertEmail.h"
#include "alerts/AlertKinds.h"
#include "alerts/AlertScroll.h"
#include "alerts/PersonalCriteria.h"
#include "alerts/SponsorBand.h"
#include "core/LocationTime.h"
#include "core/RuntimeError.h"
#include "core/WeatherState.h"
#include "player/MainLoopServices.h"

namespace {

constexpr int SecondsPerHit = 30;

// Gathered over all locations of one check. The flags are only ever switched on, so a single
// location with sound or mail chosen switches it on for the whole pass.
struct PersonalPass
{
    // Counts criteria met, not hours: a criterion met in ten hours of a location's forecast adds
    // 1.
    int Hits = 0;
    QString ScrollText;
    QString EmailBody;
    bool Message = false;
    bool Audio = false;
    bool Email = false;
};

bool On(const LocationProfile &profile, Profile::Field choice)
{
    return profile[choice] == QLatin1String("1");
}

// The location's hit texts: the first hit of each chosen criterion, in table order.
QString LocationHits(int slot, int &hits)
{
    const WeatherState &state = State();
    const LocationProfile &profile = state.LocationProfiles[static_cast<size_t>(slot)];
    const auto &forecast = state.HourlyForecasts[static_cast<size_t>(slot)];
    // The location's own clock, daylight time only while it is in effect there.
    QDateTime now = LocationNow(profile);
    // Drops the milliseconds, so FirstHit compares whole seconds.
    now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
    QString texts;
    for (const PersonalCriterion &criterion : PersonalCriteria()) {
        if (!On(profile, criterion.Choice))
            continue;
        // FirstHit returns only the earliest matching slot, which keeps a long warm spell from
        // filling the scroll with one text per hour.
        const int h = FirstHit(criterion, profile, forecast, now);
        if (h < 0)
            continue;
        texts += HitText(criterion, profile, forecast[static_cast<size_t>(h)]);
        // The counter belongs to the whole pass, so it is added to and never reset here.
        ++hits;
    }
    return texts;
}

// While an NWS scroll is active the personal text is not shown and the button stays at On instead
// of Showing, yet the mail is still sent and the times below are still set.
void HitsFound(MainLoopServices &services, const PersonalPass &pass)
{
    AlertScrolls &alerts = State().Alerts;
    SetKindButton(services, AlertKind::Personal, QStringLiteral("True"), ButtonPicture::On);
    // An NWS scroll always wins the strip.
    if (alerts.NWSScrollActive == 0 && pass.Message) {
        alerts.PersonalScrollActive = 1;
        StopSponsorMessage(services);
        ShowPersonalScroll(services, pass.ScrollText, pass.Audio ? WarningSoundFile() : QString());
        SetKindButton(services, AlertKind::Personal, QStringLiteral("True"), ButtonPicture::Showing);
    }
    if (pass.Email)
        SendAlertEmail(pass.EmailBody);
    alerts.PersonalScrollElapsed = 0;
    // Three hits give 30 * 3 = 90 seconds. The elapsed time restarts at 0 with every check that
    // finds hits.
    alerts.PersonalScrollDuration = SecondsPerHit * pass.Hits;
    alerts.PersonalAlertSeconds = SecondsPerHit * pass.Hits;
}

void NoHit(MainLoopServices &services)
{
    AlertScrolls &alerts = State().Alerts;
    // Both scrolls share the ticker, so it is hidden only when neither the ticker option nor an
    // NWS scroll needs it.
    if (!TickerOptionShown() && alerts.NWSScrollActive == 0)
        services.HideTicker();
    SetKindButton(services, AlertKind::Personal, QStringLiteral("False"), ButtonPicture::Disabled);
    alerts.PersonalScrollActive = 0;
    alerts.PersonalScrollElapsed = 0;
    alerts.PersonalScrollDuration = 0;
    alerts.PersonalAlertSeconds = 0;
}

void CheckPersonalAlerts(MainLoopServices &services)
{
    WeatherState &state = State();
    PersonalPass pass;
    // Starts afresh at each check; with no hits only this prefix remains. Further down it collects
    // the hits of every location with personal alerts on, even one that does not want the scroll.
    state.Alerts.PersonalAlertText = QStringLiteral("Skyvane Alert: ");
    for (int slot = 0; slot <= state.lastSlot(); ++slot) {
        const LocationProfile &profile = state.LocationProfiles[static_cast<size_t>(slot)];
        if (!On(profile, Profile::SKYVPersonalAlert))
            continue;
        const QString hits = LocationHits(slot, pass.Hits);
        // The test for empty hits keeps a location without any from putting a bare prefix into the
        // scroll.
        if (On(profile, Profile::SKYVAlertMessage) && !hits.isEmpty()) {
            pass.ScrollText += QStringLiteral(" Skyvane Alert: ") + hits;
            pass.Message = true;
        }
        if (On(profile, Profile::SKYVAlertAudio))
            pass.Audio = true;
        // A location without hits adds just a line break here, and the body is mailed only if some
        // location had a hit.
        if (On(profile, Profile::SKYVAlertEmail)) {
            pass.EmailBody += hits + QStringLiteral("\r\n");
            pass.Email = true;
        }
        state.Alerts.PersonalAlertText += hits;
    }
    if (pass.Hits > 0)
        HitsFound(services, pass);
    else
        NoHit(services);
}

} // namespace

// The call with an argument below picks the overload in the unnamed namespace. Without services
// there is nothing to show on, so the check is skipped.
void CheckPersonalAlerts()
{
    MainLoopServices *services = ProgramServices();
    if (!services)
        return;
    EndsSilently([&] { CheckPersonalAlerts(*services); });
}
