// The NWS bulletin check: asks the forecast server for the bulletins of the followed
// locations, lights the button of every kind a location wants, and scrolls, sounds and mails
// the scrolled texts once, on the first check that brings them.

#include "alerts/AlertChecks.h"

#include "alerts/AlertEmail.h"
#include "alerts/AlertKinds.h"
#include "alerts/AlertScroll.h"
#include "alerts/NWSBulletins.h"
#include "alerts/SponsorBand.h"
#include "core/HttpClients.h"
#include "core/HttpFetch.h"
#include "core/RuntimeError.h"
#include "core/WeatherState.h"
#include "platform/ReplyCaps.h"
#include "platform/XmlDocument.h"
#include "player/MainLoopServices.h"

#include <optional>

namespace {

constexpr int SecondsPerBulletin = 120;

// What one check gathers from the bulletins before it decides what to show.
struct BulletinPass
{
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

// The reply of a request that went through, parsed; nothing when the request was skipped or
// failed, or the reply is no XML.
std::optional<XmlDocument> FetchBulletins(const QString &zipList)
{
    QString reply;
    HttpGetText(State().Hosts.ForecastServer + QStringLiteral("bulletins.asp?") + zipList + QStringLiteral("&t=xml"),
                reply, ReplyCaps::Bulletins);
    XmlDocument doc;
    if (!doc.loadXML(reply))
        return std::nullopt;
    return doc;
}

void ResetKinds(AlertScrolls &alerts)
{
    for (const AlertKind kind : NWSAlertKinds) {
        KindAlertText(alerts, kind).clear();
        KindAlertSeconds(alerts, kind) = 0;
    }
    alerts.NWSScrollDuration = 0;
}

void TakeBulletin(MainLoopServices &services, const Bulletin &bulletin, BulletinPass &pass)
{
    const int slot = BulletinLocation(bulletin.Pc);
    if (slot < 0)
        return;
    const BulletinType *type = FindBulletinType(bulletin.Type);
    const LocationProfile &profile = State().LocationProfiles[static_cast<size_t>(slot)];
    if (!type || !On(profile, type->Choice))
        return;
    AlertScrolls &alerts = State().Alerts;
    QString &kindText = KindAlertText(alerts, type->Kind);
    // A kind's button is lit by its first bulletin of the check: a reply of thousands would
    // otherwise load its picture thousands of times.
    if (kindText.isEmpty())
        SetKindButton(services, type->Kind, QStringLiteral("True"), ButtonPicture::On);
    const QString text = type->Watch ? WatchText(type->Kind, profile, bulletin.ET) : bulletin.Text;
    kindText += text;
    KindAlertSeconds(alerts, type->Kind) += SecondsPerBulletin;
    if (On(profile, Profile::NWSAlertMessage)) {
        pass.ScrollText += text;
        pass.EmailBody += text + QStringLiteral("\r\n");
        alerts.NWSScrollDuration += SecondsPerBulletin;
        pass.Message = true;
    }
    if (On(profile, Profile::NWSAlertAudio))
        pass.Audio = true;
    if (On(profile, Profile::NWSAlertEmail))
        pass.Email = true;
}

// The scrolled texts differ from the last check's: show, sound and mail them once.
void NewAlertPass(MainLoopServices &services, const BulletinPass &pass)
{
    AlertScrolls &alerts = State().Alerts;
    alerts.LastNWSScrollText = pass.ScrollText;
    if (pass.Message) {
        alerts.NWSScrollActive = 1;
        StopSponsorMessage(services);
        ShowNWSScroll(services, alerts.LastNWSScrollText.toUpper(), pass.Audio ? WarningSoundFile() : QString());
        for (const AlertKind kind : NWSAlertKinds)
            if (!KindAlertText(alerts, kind).isEmpty())
                SetKindButton(services, kind, QStringLiteral("True"), ButtonPicture::Showing);
    }
    alerts.NWSScrollElapsed = 0;
    // The mail goes out on its own; its fate does not touch the scroll.
    if (pass.Email)
        SendAlertEmail(pass.EmailBody);
}

// Nothing new and no scroll showing: the kinds without an alert go dark.
void QuietPass(MainLoopServices &services)
{
    AlertScrolls &alerts = State().Alerts;
    if (!TickerOptionShown() && alerts.PersonalScrollActive == 0)
        services.HideTicker();
    for (const AlertKind kind : NWSAlertKinds)
        if (KindAlertText(alerts, kind).isEmpty())
            SetKindButton(services, kind, QStringLiteral("False"), ButtonPicture::Disabled);
    alerts.NWSScrollActive = 0;
    alerts.NWSScrollElapsed = 0;
    alerts.NWSScrollDuration = 0;
}

void CheckNWSAlerts(MainLoopServices &services)
{
    const QString zipList = BulletinZipList();
    if (zipList.isEmpty())
        return;
    if (HttpClients().Http->Busy() != 0)
        return;
    // A failed fetch tells nothing about the weather: the alerts stay as they are, so the same
    // bulletins are not shown and mailed again when the network comes back.
    const std::optional<XmlDocument> reply = FetchBulletins(zipList);
    if (!reply)
        return;
    AlertScrolls &alerts = State().Alerts;
    ResetKinds(alerts);
    BulletinPass pass;
    for (const Bulletin &bulletin : ReadBulletins(*reply))
        TakeBulletin(services, bulletin, pass);
    if (pass.ScrollText != alerts.LastNWSScrollText)
        NewAlertPass(services, pass);
    else if (alerts.NWSScrollActive == 0)
        QuietPass(services);
}

} // namespace

void CheckNWSAlerts()
{
    MainLoopServices *services = ProgramServices();
    if (!services)
        return;
    EndsSilently([&] { CheckNWSAlerts(*services); });
}
