/*
 * Takes one location out of the program's state. DeleteLocationTitle_Click asks first, then has
 * RemoveLocationData close the gap in the five parallel tables; only then are the indexes that
 * point into them corrected, and the save comes last so that it stores the finished state.
 */
#include "core/LocationRemoval.h"

#include "core/AllSettings.h"
#include "core/Numbers.h"
#include "core/ProgramHooks.h"
#include "core/RuntimeError.h"
#include "core/WeatherState.h"

#include <algorithm>

void RemoveLocationData(int Index, int LastIndex)
{
    // Tested before the first write, so a refused call leaves the tables whole; the upper limit
    // also keeps slot + 1 inside them.
    if (Index < 0 || Index > LastIndex || LastIndex >= LocationSlots)
        throw RuntimeError(QStringLiteral("cannot remove slot %1 of 0..%2").arg(Index).arg(LastIndex));

    WeatherState &state = State();
    // Ascending, so every slot is read before it is overwritten.
    for (int slot = Index; slot < LastIndex; ++slot) {
        state.LocationProfiles[slot] = state.LocationProfiles[slot + 1];
        state.CurrentObservations[slot] = state.CurrentObservations[slot + 1];
        state.AlmanacRecords[slot] = state.AlmanacRecords[slot + 1];
        state.HourlyForecasts[slot] = state.HourlyForecasts[slot + 1];
        state.ExtendedForecasts[slot] = state.ExtendedForecasts[slot + 1];
    }
    // When Index equals LastIndex the loop moves nothing and this clearing is the whole removal.
    state.LocationProfiles[LastIndex].clear();
    state.CurrentObservations[LastIndex] = CurrentObservation{};
    state.AlmanacRecords[LastIndex] = AlmanacRecord{};
    state.HourlyForecasts[LastIndex].fill(HourlyForecastSlot{});
    state.ExtendedForecasts[LastIndex].fill(ExtendedForecastSlot{});
}

void DeleteLocationTitle_Click(int Index)
{
    EndsSilently([Index] {
        WeatherState &state = State();
        const double last = NumericValue(state.LocationIndexMax);
        // LocationIndexMax holds the last used index, not a count, so 0 means one location is
        // left.
        if (last == 0) {
            MsgBox(QStringLiteral("ERROR: Skyvane requires at least 1 location!"), MsgBoxButtons::OKOnly,
                   MsgBoxIcon::Critical);
            return;
        }
        CheckIndex(Index, LocationSlots, "DeleteLocationTitle");
        const QString question = QStringLiteral("WARNING: This will delete ")
            + state.LocationProfiles[Index][Profile::Title]
            + QStringLiteral(" from your location profile! Are you sure?");
        if (MsgBox(question, MsgBoxButtons::YesNo, MsgBoxIcon::None) != MsgBoxResult::Yes)
            return;

        const int lastSlot = static_cast<int>(RoundHalfEven(last));
        RemoveLocationData(Index, lastSlot);
        state.LocationSelection.removeItem(Index);
        // Lowered before the selection changes below. With slots 0 to 2 in use, deleting 1 selects
        // 1 again, now the former slot 2; deleting 2 selects 1.
        state.LocationIndexMax = NumberText(lastSlot - 1);
        // The selection handler makes the chosen entry the current location.
        state.LocationSelection.setListIndex(Index == lastSlot ? Index - 1 : Index);
        // The ticker goes on with a location that is still there.
        state.ClockValues.TickerLocation = std::min(state.ClockValues.TickerLocation, lastSlot - 1);
        // Deleting slot 1 turns a tray index of 3 into 2 and leaves 0 alone. If the tray's own
        // location goes, the one before it takes over, or for slot 0 its successor.
        if (state.TrayLocationIndex >= Index) {
            state.TrayLocationIndex = std::max(0, state.TrayLocationIndex - 1);
            // The save marks the tray location's item; no other may keep a mark.
            for (MenuItemState &item : state.LocationMenuItems.TrayLocationTitle)
                item.Checked = false;
            if (Hooks().SystemTray)
                Hooks().SystemTray();
        }
        SaveAllSettingsTellingFailure();
    });
}
