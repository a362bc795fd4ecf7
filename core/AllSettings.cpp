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
    if (!EndsSilently([] { ReadDataFile(); }))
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

void TellCacheOutcome(CacheWrite written)
{
    if (written != CacheWrite::NothingToWrite)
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

// The settings of a save, held by the open batch; with a new run they still name the run
// skyv.dat on disk holds.
void SaveKeysNamingTheCachedRun(bool newRun)
{
    SaveAllKeys();
    if (newRun)
        SaveModelStamps(State().CachedModelLocal, State().CachedModelServer);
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
// takes skyv.dat for that run: they must never name a newer run than the file on disk holds,
// whenever the program is killed or a write fails. The location count must never be smaller
// than the file's either (a start would read its lines out of place), so the settings go
// first, naming the run the file on disk holds, and name the new run once the file holds it.
SaveOutcome SaveInPlace()
{
    // The writes on their way end first: the file's stamps are then known.
    FinishBackgroundWrites();
    const WeatherState &state = State();
    const bool newRun = NewRunToSave();
    SaveOutcome outcome;
    {
        SettingsBatch batch;
        SaveKeysNamingTheCachedRun(newRun);
        outcome.SettingsStored = batch.commit() == StoreStatus::Done;
    }
    outcome.Cache = WriteDataFile();
    if (newRun && outcome.SettingsStored && outcome.Cache == CacheWrite::Written) {
        SettingsBatch batch;
        SaveModelStamps(state.ModelLocal, state.ModelServer);
        outcome.SettingsStored = batch.commit() == StoreStatus::Done;
    }
    ShowSavedLocations();
    return outcome;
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
    // In the order of a save in place, for the same reasons; the writer thread keeps it.
    const WeatherState &state = State();
    const bool newRun = NewRunToSave();
    {
        SettingsBatch batch;
        SaveKeysNamingTheCachedRun(newRun);
        batch.commitInBackground(TellSettingsLater);
    }
    const BackgroundWrite cache = WriteDataFileInBackground(TellCacheLater);
    if (newRun && cache) {
        SettingsBatch batch;
        SaveModelStamps(state.ModelLocal, state.ModelServer);
        batch.commitInBackground(TellSettingsLater, cache);
    }
    ShowSavedLocations();
}

void SaveAllSettingsInBackground()
{
    // These saves come with a new model run (or the start-up's downloads) and change no
    // location: skyv.dat goes first, and the settings, which name its run, only once it is on
    // disk. When it cannot be written, the settings keep what they hold, still naming the run
    // the file on disk holds, and the failure is told.
    const BackgroundWrite cache = WriteDataFileInBackground(TellCacheLater);
    {
        SettingsBatch batch;
        SaveAllKeys();
        batch.commitInBackground(TellSettingsLater, cache);
    }
    ShowSavedLocations();
}
