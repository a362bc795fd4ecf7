#include "alerts/ServerMessages.h"

#include "alerts/MessageSearch.h"
#include "alerts/ScrollPages.h"
#include "alerts/ServerMessageReply.h"
#include "alerts/SponsorBand.h"
#include "core/HttpFetch.h"
#include "core/RuntimeError.h"
#include "core/WeatherState.h"
#include "platform/EventLoopTurn.h"
#include "platform/ReplyCaps.h"
#include "player/MainLoopServices.h"

namespace {

constexpr int BannerSlot = 0;
constexpr int SideBannerSlot = 1;
constexpr int BandSlot = 2;
constexpr int TickerEndSlot = 3;
constexpr int TickerSponsorSlot = 4;

// The band's message in its scroll page: yellow on black, no sound.
QString BandPage(const QString &text)
{
    return MessageScrollHTML(text, QString(), QStringLiteral("000000"), QStringLiteral("FFFF00"), QStringLiteral("14"));
}

void StartBandMessage(const ServerMessage &message, MainLoopServices &services)
{
    services.SetSponsorText(BandSlot, BandPage(message.MessageText));
    services.SetSponsorVisible(BandSlot, true);
    SponsorMessageState &band = State().SponsorMessage;
    band.SponsorMessageActive = 1;
    band.SponsorMessageElapsed = 0;
}

void ShowMessage(int slot, const ServerMessage &message, MainLoopServices &services)
{
    switch (slot) {
    case BannerSlot:
        services.SetSponsorText(BannerSlot, message.MessageText);
        services.SetSponsorVisible(BannerSlot, true);
        services.SetSponsorBannerText(message.MessageText);
        services.SetSponsorBannerVisible(true);
        break;
    case BandSlot:
        StartBandMessage(message, services);
        break;
    case TickerSponsorSlot:
        // Disabled while the page changes, so a click cannot land on a half-drawn page.
        services.SetSponsorEnabled(TickerSponsorSlot, false);
        services.SetSponsorText(TickerSponsorSlot, message.MessageText);
        services.SetSponsorVisible(TickerSponsorSlot, true);
        services.SetSponsorEnabled(TickerSponsorSlot, true);
        break;
    default:
        services.SetSponsorText(slot, message.MessageText);
        services.SetSponsorVisible(slot, true);
        break;
    }
}

// The options dialog's banner keeps its last page when slot 0 has nothing current.
void HideMessage(int slot, MainLoopServices &services)
{
    services.SetSponsorVisible(slot, false);
}

// Shows the slot's next current message once its interval has run out.
void RotateSlot(int slot, const QDateTime &gmt, MainLoopServices &services)
{
    MessageSlot &messages = State().MessageSlots[static_cast<size_t>(slot)];
    if (messages.Elapsed < messages.Interval)
        return;
    const int found = FindCurrentMessage(messages, gmt, slot == BandSlot ? QStringLiteral("1") : QString());
    if (found < 0) {
        HideMessage(slot, services);
        return;
    }
    const ServerMessage &message = messages.Entries[static_cast<size_t>(found)];
    ShowMessage(slot, message, services);
    messages.Elapsed = 0;
    messages.Interval = MessageIntervalSeconds(message);
    messages.NextIndex = found + 1 > messages.LastIndex ? 0 : found + 1;
}

void RotateBand(const QDateTime &gmt, MainLoopServices &services)
{
    const AlertScrolls &alerts = State().Alerts;
    if (alerts.NWSScrollActive == 1 || alerts.PersonalScrollActive == 1)
        return; // the band's counting stands still while an alert scrolls
    SponsorMessageState &band = State().SponsorMessage;
    if (band.SponsorMessageActive != 0) {
        band.SponsorMessageElapsed += UpdateTickSeconds;
        if (band.SponsorMessageElapsed < SponsorMessageSeconds)
            return;
        // The message has scrolled its time; its interval counts from the next tick.
        StopSponsorMessage(services);
    } else {
        State().MessageSlots[BandSlot].Elapsed += UpdateTickSeconds;
    }
    RotateSlot(BandSlot, gmt, services);
}

} // namespace

void DownloadServerMessages()
{
    EndsSilently([] {
        const QString address = State().Hosts.MessageServer + QLatin1Char('.') + CatalogueVariant;
        QString reply;
        HttpGetText(address, reply, ReplyCaps::Messages);
        std::optional<ServerMessageSlots> table = ReadServerMessages(reply);
        if (table)
            State().MessageSlots = std::move(*table);
    });
}

void RotateServerMessages()
{
    if (MainLoopServices *services = ProgramServices())
        RotateServerMessages(*services);
}

void RotateServerMessages(MainLoopServices &services)
{
    ServerMessageSlots &table = State().MessageSlots;
    for (const int slot : {BannerSlot, SideBannerSlot, TickerEndSlot, TickerSponsorSlot})
        table[static_cast<size_t>(slot)].Elapsed += UpdateTickSeconds;
    const QDateTime gmt = PresentGmt();
    // Each place on its own: one that fails leaves the others and the rest of the tick going.
    // The window gets a turn of the event loop between two places' pages.
    EndsSilently([&] { RotateSlot(BannerSlot, gmt, services); });
    LetEventLoopTurn();
    EndsSilently([&] { RotateSlot(SideBannerSlot, gmt, services); });
    LetEventLoopTurn();
    EndsSilently([&] { RotateBand(gmt, services); });
    LetEventLoopTurn();
    EndsSilently([&] { RotateSlot(TickerSponsorSlot, gmt, services); });
}

void ShowAlertSponsorMessage()
{
    if (MainLoopServices *services = ProgramServices())
        ShowAlertSponsorMessage(*services);
}

void ShowAlertSponsorMessage(MainLoopServices &services)
{
    EndsSilently([&] {
        const AlertScrolls &alerts = State().Alerts;
        if (alerts.NWSScrollActive == 1 || alerts.PersonalScrollActive == 1
            || State().SponsorMessage.SponsorMessageActive != 0)
            return;
        const QString priority = !alerts.TornadoAlertText.isEmpty()        ? QStringLiteral("T")
                               : !alerts.ThunderstormAlertText.isEmpty() ? QStringLiteral("S")
                                                                          : QStringLiteral("F");
        MessageSlot &band = State().MessageSlots[BandSlot];
        const QDateTime gmt = PresentGmt();
        // From the first entry: the alert's message need not wait its turn in the rotation.
        for (int i = 0; i <= band.LastIndex && i < MessagesPerSlot; ++i) {
            const ServerMessage &message = band.Entries[static_cast<size_t>(i)];
            if (message.Priority != priority || !IsCurrentMessage(message, gmt))
                continue;
            StartBandMessage(message, services);
            band.Elapsed = 0;
            band.Interval = MessageIntervalSeconds(message);
            return;
        }
    });
}
