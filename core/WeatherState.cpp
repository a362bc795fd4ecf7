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
    // Clamped before the conversion: a number past int's range must not reach it.
    return static_cast<int>(std::clamp(NumericValue(LocationIndexMax), 0.0, double(LocationSlots - 1)));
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
