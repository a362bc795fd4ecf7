#include "core/AllSettings.h"

#include "core/CacheDataFile.h"
#include "core/LocationKeys.h"
#include "core/Numbers.h"
#include "core/ProgramHooks.h"
#include "core/RuntimeError.h"
#include "core/SettingsKeys.h"
#include "core/WeatherState.h"
#include "platform/SettingsStore.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QDir>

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
// once, not at every save.
void TellSaveOutcome(bool stored)
{
    bool &told = State().SaveFailureTold;
    if (stored) {
        told = false;
        return;
    }
    if (told)
        return;
    told = true;
    MsgBox(SettingsNotSavedMessage(), MsgBoxButtons::OKOnly, MsgBoxIcon::Critical);
}

} // namespace

bool SaveAllSettings()
{
    bool stored = false;
    {
        SettingsBatch batch;
        SaveAllKeys();
        stored = batch.commit() == StoreStatus::Done;
    }
    WriteDataFile();
    ShowSavedLocations();
    return stored;
}

QString SettingsNotSavedMessage()
{
    return QStringLiteral("ERROR: Skyvane could not save your settings in %1. Check that this folder can be written; "
                          "until then, changes to your locations and options are lost when Skyvane ends.")
        .arg(QDir::toNativeSeparators(SettingsStore::folder()));
}

void SaveAllSettingsTellingFailure()
{
    TellSaveOutcome(SaveAllSettings());
}

void SaveAllSettingsInBackground()
{
    {
        SettingsBatch batch;
        SaveAllKeys();
        // The outcome comes while the store waits for the writer, maybe in the middle of a read:
        // the user is told from the event loop, not from there.
        batch.commitInBackground([](int status) {
            const bool stored = status == StoreStatus::Done;
            if (QCoreApplication *app = QCoreApplication::instance())
                QMetaObject::invokeMethod(app, [stored] { TellSaveOutcome(stored); }, Qt::QueuedConnection);
            else
                TellSaveOutcome(stored);
        });
    }
    WriteDataFileInBackground();
    ShowSavedLocations();
}
