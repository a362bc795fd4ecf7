#include "products/HourIndex.h"

#include "core/DateText.h"
#include "core/RuntimeError.h"
#include "core/WeatherState.h"
#include "platform/Clock.h"

namespace {

// The last of location `location`'s hourly slots whose UTC time (Ut) falls in the UTC hour of
// `moment`, or 0. Slots are matched by their moment, so a clock reading that repeats or never
// comes at a change of clocks plays no part; a slot whose time does not read is passed over.
int SlotOfHour(int location, const QDateTime &moment)
{
    const QDateTime hour = DateValueOf(moment.toUTC());
    const auto &hours = State().HourlyForecasts[static_cast<size_t>(location)];
    int found = 0;
    for (int k = 0; k < HourlySlots; ++k) {
        const QDateTime ut = ParseDateText(hours[static_cast<size_t>(k)].Ut);
        if (ut.isValid() && ut.date() == hour.date() && ut.time().hour() == hour.time().hour())
            found = k;
    }
    return found;
}

} // namespace

void SetHourIndex()
{
    WeatherState &state = State();
    PlayerState &player = state.Player;
    player.HourIndex = 0;
    player.TimeIndexMax = 65;
    EndsSilently([&] {
        CheckIndex(state.LocationIndex, LocationSlots, "HourlyForecastTable");
        player.HourIndex = SlotOfHour(state.LocationIndex, Clock::now().addSecs(3600));
    });
}

void SetTickerHourIndex()
{
    State().Player.TickerHourIndex = SlotOfHour(0, Clock::now());
}
