#include "core/AllSettings.h"

#include "core/CacheDataFile.h"
#include "core/LocationKeys.h"
#include "core/Numbers.h"
#include "core/ProgramHooks.h"
#include "core/RuntimeError.h"
#include "core/SettingsKeys.h"
#include "core/WeatherState.h"
#include "platform/ActionQueue.h"
#include "platform/BackgroundWrites.h"
#include "platform/SettingsStore.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QDir>

#include <functional>

namespace {

void SetLocationMenuItems(int slot, const QString &title, bool visible)
{
    LocationMenus &menus = State().LocationMenuItems;
    for (LocationMenuItems *items : {&menus.DeleteLocationTitle, &menus.EditLocationTitle,
                                     &menus.TrayLocationTitle}) {
        MenuItemState &item = (*items)[static_cast<size_t>(slot)];
        item.Caption = title;
        item.Visible = visible;
    }
}

void CheckTrayLocation()
{
    WeatherState &state = State();
    CheckIndex(state.TrayLocationIndex, LocationSlots, "TrayLocationTitle");
    state.LocationMenuItems.TrayLocationTitle[static_cast<size_t>(state.TrayLocationIndex)].Checked = true;
}

} // namespace

void LoadAllSettings()
{
    LoadSettingsKey();
    LoadOptionsKey();
    LoadLocationKeys();
    // Without a usable LocationIndexMax the cache file cannot be read, and loading ends here.
    // Settings that name no model run may have been saved while skyv.dat was on its way for
    // another list of locations: the file is not taken then, and everything is downloaded
    // again.
    if (!EndsSilently([] { State().ModelLocal.isEmpty() ? ForgetDataFile() : ReadDataFile(); }))
        return;

    EndsSilently([] {
        WeatherState &state = State();
        state.LocationSelection.clear();
        const double last = ToNumber(state.LocationIndexMax);
        for (int slot = 0; slot <= last; ++slot) {
            CheckIndex(slot, LocationSlots, "LocationProfiles");
            const QString &title = state.LocationProfiles[slot][Profile::Title];
            state.LocationSelection.addItem(title);
            SetLocationMenuItems(slot, title, true);
        }
        CheckTrayLocation();
    });
}

namespace {

void SaveAllKeys()
{
    SaveSettingsKey();
    SaveOptionsKey();
    SaveLocationKeys();
}

void ShowSavedLocations()
{
    EndsSilently([] {
        for (int slot = 0; slot < LocationSlots; ++slot) {
            const QString &title = State().LocationProfiles[slot][Profile::Title];
            SetLocationMenuItems(slot, title, !title.isEmpty());
        }
        CheckTrayLocation();
    });
}

// A running program saves at every new model run: a folder that stays read-only is told of
// once, not at every save; once a save succeeds, the next failure is told again.
void TellOnce(bool saved, bool &told, const QString &message)
{
    if (saved) {
        told = false;
        return;
    }
    if (told)
        return;
    told = true;
    MsgBox(message, MsgBoxButtons::OKOnly, MsgBoxIcon::Critical);
}

void TellSettingsOutcome(bool stored)
{
    TellOnce(stored, State().SaveFailureTold, SettingsNotSavedMessage());
}

// A skyv.dat write skipped after a failed settings write was not tried: that failure is the
// one told.
void TellCacheOutcome(CacheWrite written)
{
    if (written != CacheWrite::NothingToWrite && written != CacheWrite::Skipped)
        TellOnce(written == CacheWrite::Written, State().CacheFailureTold, CacheNotSavedMessage());
}

// An outcome learnt from the writer thread comes while the store waits for it, maybe in the
// middle of a read: the user is told from the event loop, not from there, and once no action
// runs, so that the message box holds none in the middle.
void TellLater(std::function<void()> tell)
{
    if (QCoreApplication *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, [tell = std::move(tell)] { RunWhenIdle(tell); }, Qt::QueuedConnection);
    else
        tell();
}

// Whether the forecasts hold a newer model run than skyv.dat on disk.
bool NewRunToSave()
{
    const WeatherState &state = State();
    return state.ModelLocal != state.CachedModelLocal || state.ModelServer != state.CachedModelServer;
}

struct ModelStamps
{
    QString Local;
    QString Server;
};

// The run the settings of a save name until skyv.dat holds what they go with. A start that
// finds them takes skyv.dat for that run and reads it for the locations they list: they name
// the run the file on disk holds when only the run is new, and no run at all when the file
// holds (or may hold) the weather of another list of locations.
ModelStamps RunNamedFirst(bool sameLocations)
{
    const WeatherState &state = State();
    if (!sameLocations)
        return {};
    if (NewRunToSave())
        return {state.CachedModelLocal, state.CachedModelServer};
    return {state.ModelLocal, state.ModelServer};
}

// Whether these are the stamps of the forecasts held, which the settings are to name at last.
bool NamesTheRunHeld(const ModelStamps &stamps)
{
    return stamps.Local == State().ModelLocal && stamps.Server == State().ModelServer;
}

// The settings of a save, held by the open batch, naming `first`.
void SaveKeysNaming(const ModelStamps &first)
{
    SaveAllKeys();
    if (!NamesTheRunHeld(first))
        SaveModelStamps(first.Local, first.Server);
}

// The outcomes of the writer thread's saves, told from the event loop. A settings write
// skipped after a failed skyv.dat write was not tried: that failure is the one told.
void TellSettingsLater(int status)
{
    if (status != StoreStatus::Skipped)
        TellLater([stored = status == StoreStatus::Done] { TellSettingsOutcome(stored); });
}

void TellCacheLater(CacheWrite written)
{
    TellLater([written] { TellCacheOutcome(written); });
}

struct SaveOutcome
{
    bool SettingsStored = false;
    CacheWrite Cache = CacheWrite::NothingToWrite;
};

// The settings name the model run of the forecasts they go with, and a start that finds them
// takes skyv.dat for that run and reads it, slot by slot, for the locations they list: they
// must never name a newer run than the file on disk holds, nor name a run beside a file that
// holds the weather of another list of locations (a removal, an add), whenever the program is
// killed or a write fails. So the settings go first, naming the run the file holds, or no run
// when the locations change; the file follows, for new locations only once those settings
// are on disk; and the settings name the new run once the file holds it.
SaveOutcome SaveInPlace()
{
    // The writes on their way end first: the file's stamps and locations are then known.
    FinishBackgroundWrites();
    const WeatherState &state = State();
    const bool sameLocations = DataFileHoldsTheLocations();
    const ModelStamps first = RunNamedFirst(sameLocations);
    SaveOutcome outcome;
    {
        SettingsBatch batch;
        SaveKeysNaming(first);
        outcome.SettingsStored = batch.commit() == StoreStatus::Done;
    }
    outcome.Cache = sameLocations || outcome.SettingsStored ? WriteDataFile() : CacheWrite::Skipped;
    if (!NamesTheRunHeld(first) && outcome.SettingsStored && outcome.Cache == CacheWrite::Written) {
        SettingsBatch batch;
        SaveModelStamps(state.ModelLocal, state.ModelServer);
        outcome.SettingsStored = batch.commit() == StoreStatus::Done;
    }
    ShowSavedLocations();
    return outcome;
}

// The same order, with the files written by the writer thread, which keeps it: each write
// that must follow another is made only once that one succeeded.
void SaveSettingsFirstInBackground(bool sameLocations)
{
    const WeatherState &state = State();
    const ModelStamps first = RunNamedFirst(sameLocations);
    BackgroundWrite settings;
    {
        SettingsBatch batch;
        SaveKeysNaming(first);
        settings = batch.commitInBackground(TellSettingsLater);
    }
    const BackgroundWrite cache = WriteDataFileInBackground(TellCacheLater, sameLocations ? BackgroundWrite() : settings);
    if (!NamesTheRunHeld(first) && cache) {
        SettingsBatch batch;
        SaveModelStamps(state.ModelLocal, state.ModelServer);
        batch.commitInBackground(TellSettingsLater, cache);
    }
    ShowSavedLocations();
}

} // namespace

bool SaveAllSettings()
{
    return SaveInPlace().SettingsStored;
}

QString SettingsNotSavedMessage()
{
    return QStringLiteral("ERROR: Skyvane could not save your settings in %1. Check that this folder can be written; "
                          "until then, changes to your locations and options are lost when Skyvane ends.")
        .arg(QDir::toNativeSeparators(SettingsStore::folder()));
}

QString CacheNotSavedMessage()
{
    return QStringLiteral("ERROR: Skyvane could not save the downloaded weather in %1. Check that this folder can be "
                          "written and has free space; until then, Skyvane downloads the forecasts again when it starts.")
        .arg(QDir::toNativeSeparators(State().AppPath));
}

void SaveAllSettingsTellingFailure()
{
    const SaveOutcome outcome = SaveInPlace();
    TellSettingsOutcome(outcome.SettingsStored);
    TellCacheOutcome(outcome.Cache);
}

void SaveLocationsInBackground()
{
    // In the order of a save in place, for the same reasons.
    SaveSettingsFirstInBackground(DataFileHoldsTheLocations());
}

void SaveAllSettingsInBackground()
{
    // These saves come with a new model run (or the start-up's downloads) and change no
    // location: skyv.dat goes first, and the settings, which name its run, only once it is on
    // disk. When it cannot be written, the settings keep what they hold, still naming the run
    // the file on disk holds, and the failure is told. When the file holds (or may hold) the
    // weather of other locations (its last write failed, or none is known), the settings go
    // first, naming no run, as in a save in place.
    if (!DataFileHoldsTheLocations()) {
        SaveSettingsFirstInBackground(false);
        return;
    }
    const BackgroundWrite cache = WriteDataFileInBackground(TellCacheLater);
    {
        SettingsBatch batch;
        SaveAllKeys();
        batch.commitInBackground(TellSettingsLater, cache);
    }
    ShowSavedLocations();
}
