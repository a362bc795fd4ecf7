#include "core/WeatherState.h"

#include "core/Numbers.h"

#include <algorithm>

bool WeatherState::hasLocations() const
{
    return !LocationIndexMax.trimmed().isEmpty();
}

int WeatherState::lastSlot() const
{
    if (!hasLocations())
        return -1;
    return std::clamp(static_cast<int>(NumericValue(LocationIndexMax)), 0, LocationSlots - 1);
}

void WeatherState::reset()
{
    *this = WeatherState{};
}

WeatherState &State()
{
    static WeatherState state;
    return state;
}
