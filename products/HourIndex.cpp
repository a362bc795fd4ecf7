#include "products/HourIndex.h"

#include "core/DateText.h"
#include "core/LocationTime.h"
#include "core/RuntimeError.h"
#include "core/WeatherState.h"
#include "platform/Clock.h"

void SetHourIndex()
{
    WeatherState &state = State();
    PlayerState &player = state.Player;
    player.HourIndex = 0;
    player.TimeIndexMax = 65;
    EndsSilently([&] {
        CheckIndex(state.LocationIndex, LocationSlots, "LocationProfiles");
        const int location = state.LocationIndex;
        const QDateTime target = LocationNow(state.LocationProfiles[location]).addSecs(3600);
        const auto &hours = state.HourlyForecasts[location];
        for (int k = 0; k < HourlySlots; ++k) {
            const QDateTime lt = DateValue(hours[k].Lt);
            if (lt.date() == target.date() && lt.time().hour() == target.time().hour())
                player.HourIndex = k;
        }
    });
}

void SetTickerHourIndex()
{
    PlayerState &player = State().Player;
    player.TickerHourIndex = 0;
    EndsSilently([&] {
        const QDateTime now = DateValueOf(Clock::now().toUTC());
        const auto &hours = State().HourlyForecasts[0];
        for (int k = 0; k < HourlySlots; ++k) {
            const QDateTime ut = DateValue(hours[static_cast<size_t>(k)].Ut);
            if (ut.date() == now.date() && ut.time().hour() == now.time().hour())
                player.TickerHourIndex = k;
        }
    });
}
