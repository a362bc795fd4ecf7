#include "alerts/TickerRotation.h"

#include "alerts/MessageSearch.h"
#include "alerts/TickerPages.h"
#include "core/RuntimeError.h"
#include "core/WeatherState.h"
#include "player/MainLoopServices.h"

#include <algorithm>

namespace {

constexpr int TickerMessageSlot = 3;

struct TickerPageStep
{
    OptionBox Box;
    QString (*Page)();
};

// Page step k + 1 is entry k.
const TickerPageStep PageSteps[] = {
    {OptionBox::ShowCurrentConditions, CurrentWeatherTickerHTML},
    {OptionBox::ShowHourlyForecast, HourlyForecastTickerHTML},
    {OptionBox::Show3DayForecast, ThreeDayForecastTickerHTML},
    {OptionBox::ShowAlmanac, AlmanacTickerHTML},
};
constexpr int LastPageStep = 4;

// The end of a cycle through the locations: the first current ticker message from NextIndex
// on, enabled so that its links take clicks; the slot moves on one entry once its interval
// has run out.
void MessageStep(MainLoopServices &services)
{
    MessageSlot &slot = State().MessageSlots[TickerMessageSlot];
    const int found = FindCurrentMessage(slot, PresentGmt());
    if (found >= 0) {
        services.SetTickerText(slot.Entries[static_cast<size_t>(found)].MessageText);
        services.SetTickerEnabled(true);
    }
    if (slot.Elapsed >= slot.Interval) {
        slot.NextIndex = slot.NextIndex + 1 > slot.LastIndex ? 0 : slot.NextIndex + 1;
        slot.Elapsed = 0;
        slot.Interval = MessageIntervalSeconds(slot.Entries[static_cast<size_t>(slot.NextIndex)]);
    }
}

void Step(MainLoopServices &services)
{
    WeatherState &state = State();
    ClockState &clock = state.ClockValues;
    // Pages are tried in order within one step: an unchecked page is skipped at once.
    while (clock.TickerPage >= 0 && clock.TickerPage < LastPageStep) {
        const TickerPageStep &page = PageSteps[clock.TickerPage];
        clock.TickerPage += 1;
        if (state.SystemOptions.value(page.Box) == 1) {
            services.SetTickerText(page.Page());
            return;
        }
    }
    // The location's last page stays for this step too, unless a ticker message takes it.
    const int lastSlot = std::max(0, state.lastSlot());
    if (clock.TickerLocation >= lastSlot)
        MessageStep(services);
    clock.TickerPage = 0;
    clock.TickerLocation += 1;
    if (clock.TickerLocation > lastSlot)
        clock.TickerLocation = 0;
}

} // namespace

void TickerDisplay()
{
    if (MainLoopServices *services = ProgramServices())
        TickerDisplay(*services);
}

void TickerDisplay(MainLoopServices &services)
{
    EndsSilently([&] {
        ClockState &clock = State().ClockValues;
        if (clock.TickerElapsed >= 0 && clock.TickerElapsed < TickerStepTicks - 1) {
            clock.TickerElapsed += 1;
            return;
        }
        // The data pages take no clicks: a press reaches the ticker window's own handler.
        services.SetTickerEnabled(false);
        clock.TickerElapsed = 0;
        Step(services);
    });
}
