#include "core/LocationRemoval.h"

#include "core/RuntimeError.h"
#include "core/WeatherState.h"

void RemoveLocationData(int Index, int LastIndex)
{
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
    state.LocationProfiles[LastIndex].clear();
    state.CurrentObservations[LastIndex] = CurrentObservation{};
    state.AlmanacRecords[LastIndex] = AlmanacRecord{};
    state.HourlyForecasts[LastIndex].fill(HourlyForecastSlot{});
    state.ExtendedForecasts[LastIndex].fill(ExtendedForecastSlot{});
}
