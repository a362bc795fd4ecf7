#include "player/UpdateScheduler.h"

#include "core/LocationTime.h"
#include "core/Numbers.h"
#include "core/RuntimeError.h"
#include "core/SkyTables.h"
#include "core/TimeHelpers.h"
#include "core/WeatherState.h"
#include "platform/EventLoopTurn.h"
#include "player/MainLoopServices.h"
#include "alerts/AlertTimer.h"
#include "alerts/TickerDocking.h"

#include <QLocale>

namespace {

int ListPeriod(OptionList list)
{
    return static_cast<int>(NumericValue(State().SystemOptions.selectedText(list))) * 60;
}


const LocationProfile &CurrentLocation()
{
    const WeatherState &state = State();
    CheckIndex(state.LocationIndex, LocationSlots, "LocationProfiles");
    return state.LocationProfiles[static_cast<size_t>(state.LocationIndex)];
}

void ServerMessages(MainLoopServices &s)
{
    SchedulerCounters &counters = State().Scheduler;
    counters.MessageElapsed += UpdateTickSeconds;
    if (counters.MessageElapsed >= MessagePeriod()) {
        counters.MessageElapsed = 0;
        s.DownloadServerMessages();
    }
    s.RotateServerMessages();
}

void Radar(MainLoopServices &s)
{
    SchedulerCounters &counters = State().Scheduler;
    counters.NexradElapsed += UpdateTickSeconds;
    if (counters.NexradElapsed < NexradPeriod())
        return;
    counters.NexradElapsed = 0;
    s.DownloadNexradImages(0);
    LetEventLoopTurn();
    const QString prefix = QStringLiteral("nexr");
    const QString site = CurrentLocation()[Profile::NEXRADLocation].toLower();
    s.ThumbnailDisplay(prefix, site);
    // Only the radar product lists the frames: the precipitation products of the same category
    // keep their "Latest" entry. While a loop plays, the lists and buttons are the player's.
    if (s.CategorySelectionText() == QLatin1String("NEXRAD Radar") && s.ProductName() == QLatin1String("Reflectivity")
        && !s.ImageForwardTimerEnabled()) {
        LetEventLoopTurn();
        s.NexradLoad(prefix, site);
        s.SetFrameOffset(0);
        s.SetTimeIndexMax(s.TimeSelectionListCount() - 1);
        s.SetProductTitle(s.ProductName() + QLatin1Char(' ') + s.TimeSelectionText());
    }
}

void CurrentConditionsRefresh(MainLoopServices &s)
{
    SchedulerCounters &counters = State().Scheduler;
    counters.CurrentConditionsElapsed += UpdateTickSeconds;
    if (counters.CurrentConditionsElapsed < CurrentConditionsPeriod())
        return;
    counters.CurrentConditionsElapsed = 0;
    s.GetServerMeta();
    s.DownloadCurrentConditions();
    LetEventLoopTurn();
    s.CurrentConditions();
    s.SetTickerHourIndex();
    // The entry is "001 Name": a text too short to hold the number and the blank cannot give
    // a name, and ends the tick here.
    const QString entry = s.ProductSelectionText();
    if (entry.size() < 4)
        throw RuntimeError(QStringLiteral("product entry too short: \"%1\"").arg(entry));
    s.SetProductName(entry.mid(4));
    if (s.ProductName() == QLatin1String("Hourly Planner")) {
        LetEventLoopTurn();
        s.ProductSelection_Click();
    }
}

// The catalogue and the sector list are fetched with a new model run and kept only in memory.
// When the start's request failed there is none, and the next run may be hours away: ask again
// at every forecast period until one arrives, as any other failed request is asked again.
void AskAgainForMissingCatalogueFiles(MainLoopServices &s)
{
    const WeatherState &state = State();
    if (state.SectorListText.isEmpty())
        s.GetSectorList();
    if (!state.ProductCatalogueText.isEmpty())
        return;
    s.GetProductList();
    if (!state.ProductCatalogueText.isEmpty() && !s.ImageForwardTimerEnabled())
        s.GetAvailableCategories();
}

void Forecasts(MainLoopServices &s)
{
    SchedulerCounters &counters = State().Scheduler;
    counters.ForecastElapsed += UpdateTickSeconds;
    if (counters.ForecastElapsed < ForecastPeriod())
        return;
    counters.ForecastElapsed = 0;
    s.GetServerMeta();
    if (State().ModelLocal == State().ModelServer) {
        AskAgainForMissingCatalogueFiles(s);
        return;
    }
    // A new model run is out.
    s.SendUserProfile();
    s.CheckServer(1);
    s.GetSectorList();
    s.GetProductList();
    s.DownloadForecasts(0);
    LetEventLoopTurn();
    s.GetPeriod(0);
    s.GetAlmanac();
    LetEventLoopTurn();
    s.CheckPersonalAlerts();
    LetEventLoopTurn();
    // A playing loop keeps its lists; they are rebuilt at the next model run it does not see.
    if (!s.ImageForwardTimerEnabled()) {
        s.GetAvailableCategories();
        LetEventLoopTurn();
    }
    // The new run's forecasts and stamps go to disk at once: a program left running for days
    // and then ended without Exit starts from them, not from the data of its own start.
    s.SaveAllSettingsInBackground();
}

} // namespace

int NWSPeriod() { return ListPeriod(OptionList::NWSIndexMax); }
int NexradPeriod() { return ListPeriod(OptionList::NexradIndexMax); }
int CurrentConditionsPeriod() { return ListPeriod(OptionList::CurrentConditionsIndexMax); }
int ForecastPeriod() { return ListPeriod(OptionList::ForecastIndexMax); }

int MessagePeriod()
{
    return static_cast<int>(NumericValue(State().Hosts.MessageInterval));
}

void UpdateTimer_Timer(MainLoopServices &services)
{
    // The window gets a turn of the event loop between the tick's parts.
    EndsSilently([&] {
        services.PurgeTempFiles();
        AlertTimerTick(services, UpdateTickSeconds, NWSPeriod());
        LetEventLoopTurn();
        ServerMessages(services);
        LetEventLoopTurn();
        Radar(services);
        LetEventLoopTurn();
        CurrentConditionsRefresh(services);
        LetEventLoopTurn();
        Forecasts(services);
    });
}

QString LocalTimeText(const LocationProfile &profile, const QDateTime &moment)
{
    // The location's own zone and daylight flag as they hold now, not the PC's.
    const QDateTime local = LocationTime(profile, moment);
    return QStringLiteral("Local Time: ") + QLocale::c().toString(local.time(), QStringLiteral("h:mm:ss AP"))
        + QLatin1Char(' ') + LocationZone(profile, moment);
}

void Clock_Timer(MainLoopServices &services)
{
    EndsSilently([&] {
        ClockState &clock = State().ClockValues;
        clock.ChannelCounter += 1;
        if (clock.ChannelCounter >= 3) {
            clock.ChannelCounter = 3;
            services.SetChannelEnabled(false);
        }
        const AlertScrolls &alerts = State().Alerts;
        if (services.TickerVisible() && alerts.NWSScrollActive == 0 && alerts.PersonalScrollActive == 0)
            services.TickerDisplay();
        services.SetTimeValue(LocalTimeText(CurrentLocation(), Clock::now()));
        // The almanac holds one day's times: a new PC date gets that day's.
        if (State().AlmanacDate.isValid() && State().AlmanacDate != PcNow().date())
            services.GetAlmanac();
        RedockTickerWhenWorkAreaMoved(services);
    });
}
