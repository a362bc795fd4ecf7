#pragma once
// The program-wide state shared by all windows: profiles, observations, forecast tables,
// stamps, the server table and the program-wide settings. One instance, reached through
// State(); tests call State().reset().

#include "core/LocationMenus.h"
#include "core/LocationProfile.h"
#include "core/MessageSlots.h"
#include "core/OptionsStore.h"
#include "core/PlannerPeriods.h"
#include "core/PlayerState.h"
#include "core/SchedulerState.h"
#include "core/SelectionList.h"
#include "core/WindowPlacement.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

constexpr int HourlySlots = 67;
constexpr int ExtendedSlots = 25;
constexpr int FrameSlots = 67;

// Current conditions of one location, fields in cache-file order.
struct CurrentObservation
{
    QString ObsTimeLocal;   // stamp of the observation held; "" forces a fetch
    QString ObsTimeServer;  // newest stamp the meta reply reported
    QString City;
    QString State;
    QString Lt;
    QString Desc;
    QString Icon;           // full path of the weather icon
    QString Tf;
    QString Df;
    QString At;
    QString Rh;
    QString Ws;
    QString Spare;          // never written; still saved
    QString Wd;             // 3-character compass text
    QString Vi;
    QString Slp;
};

struct AlmanacRecord
{
    QString AverageHigh;
    QString AverageLow;
    QString SunRise;
    QString SunSet;
    QString MoonRise;
    QString MoonSet;
};

struct HourlyForecastSlot
{
    QString Ut;
    QString Lt;
    QString Desc;
    QString Icon;
    QString Tf;
    QString Df;
    QString Rh;
    QString Wd;
    QString Ws;
    QString At;
    QString Rn;
    QString Sn;
};

struct ExtendedForecastSlot
{
    QString Ut;
    QString Spare;          // never written; still saved
    QString Desc;
    QString Icon;
    QString Th;
    QString Tl;
    QString Rn;
    QString Sn;
    QString Wd;
    QString Ws;
};

// Base address of every server role, from the server table.
struct HostsTable
{
    QString FileServer;
    QString ProductServer;
    QString UserServer;
    QString MessageServer;
    QString MessageInterval;
    QString ForecastServer;
    QString ImageServer;
    QString UpdateServer;
    QString HelpServer;
    QString SupportServer;
    QString ShareServer;
    QString UpdateSignature;    // base64 Ed25519 signature of the update installer
};

using HourlyForecastTable = std::array<std::array<HourlyForecastSlot, HourlySlots>, LocationSlots>;
using ExtendedForecastTable = std::array<std::array<ExtendedForecastSlot, ExtendedSlots>, LocationSlots>;

struct WeatherState
{
    // Location profiles and the program-wide settings.
    std::array<LocationProfile, LocationSlots> LocationProfiles;
    int LocationIndex = 0;          // slot of the current location
    QString LocationIndexMax;       // last slot in use; empty before the first setup
    int TrayLocationIndex = 0;      // slot whose temperature the tray shows
    QString EmailAddress;
    QString EmailOption;
    QString AutoConnect;
    QString LegendFlag;             // "0": radar legend shown
    QString HostsURL;
    QString AppPath;                // install folder: prefix of every file read or written
    bool SaveFailureTold = false;   // the user was told the settings could not be saved; until a save succeeds
    bool CacheFailureTold = false;  // the same for skyv.dat

    // What windows show and core fills: the options dialog's live store, the main window's
    // place, its location list and the popup menu's location menus.
    OptionsStore SystemOptions;
    WindowPlacement MainWindowPlacement;
    SelectionList LocationSelection;
    LocationMenus LocationMenuItems;

    // Downloaded weather.
    std::array<CurrentObservation, LocationSlots> CurrentObservations;
    std::array<AlmanacRecord, LocationSlots> AlmanacRecords;
    QDate AlmanacDate;              // the PC date the almanac texts were last computed for; not saved
    HourlyForecastTable HourlyForecasts;
    ExtendedForecastTable ExtendedForecasts;

    // Freshness stamps and hour bookkeeping.
    QString ModelLocal;
    QString ModelServer;
    QString ModelServerTrip;        // not persisted
    // The model-run stamps of the forecasts skyv.dat holds on disk, as far as this run knows
    // (empty: none): the stamps stored in the settings are never newer, so that no start takes
    // an older cache for the run it names.
    QString CachedModelLocal;
    QString CachedModelServer;
    // The zip codes of the locations whose weather skyv.dat on disk holds, slot by slot, as far
    // as this run knows (none: no file, or not known): a start reads the file for the
    // locations the settings list, so settings naming a run never list other locations.
    std::optional<QStringList> CachedLocations;
    QString GMTStartTime;
    QString StartHourIndex = QStringLiteral("0");
    QString StopHourIndex = QStringLiteral("59");

    // Planner periods of every location, and the first and last hourly slot of each period
    // (the same for all locations).
    PlannerPeriodTable PlannerPeriods;
    std::array<int, PlannerPeriodCount> PeriodStartHour{};
    std::array<int, PlannerPeriodCount> PeriodEndHour{};

    // Frames of the product on show (not per location): web address and local file of each.
    std::array<QString, FrameSlots> FrameUrls;
    std::array<QString, FrameSlots> FrameFiles;

    // Server table and catalogue files.
    HostsTable Hosts;
    QString ProductCatalogueText;
    QString SectorListText;

    // The weather player's values.
    PlayerState Player;

    // The main loop: scheduler counters, alert scrolls, the clock's values.
    SchedulerCounters Scheduler;
    AlertScrolls Alerts;
    SponsorMessageState SponsorMessage;
    ClockState ClockValues;

    // The server's messages by slot.
    ServerMessageSlots MessageSlots;

    // True when LocationIndexMax holds a slot, i.e. at least one location is set up.
    bool hasLocations() const;
    // Numeric value of LocationIndexMax, clamped to the table (-1 when empty).
    int lastSlot() const;

    void reset();
};

WeatherState &State();

// The program's own version, compared with the server table's.
inline const QString LocalVersion = QStringLiteral("1.20.00");
// Catalogue and message variant code.
inline const QString CatalogueVariant = QStringLiteral("4");
