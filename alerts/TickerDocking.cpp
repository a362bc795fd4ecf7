#include "player/TickerDocking.h"

#include "alerts/TickerPages.h"
#include "core/WeatherState.h"

namespace {

bool DockAtTop()
{
    return State().SystemOptions.value(OptionBox::TopScreenPosition) == 1;
}

void Dock(MainLoopServices &services, const WorkArea &area)
{
    services.MoveTicker(DockedTickerTop(area, DockAtTop(), services.TickerHeight()), 0);
}

void RecordWorkArea(const WorkArea &area)
{
    State().ClockValues.DockedWorkAreaTop = area.Top;
    State().ClockValues.DockedWorkAreaHeight = area.Height;
}

} // namespace

int DockedTickerTop(const WorkArea &area, bool atTop, int tickerHeight)
{
    return atTop ? area.Top : area.Top + area.Height - tickerHeight;
}

void PrepareTicker(MainLoopServices &services)
{
    const WorkArea area = services.SysInfoWorkArea();
    services.SetTickerText(BlankTickerHTML());
    services.SetTickerSize(area.Width, TickerStripHeight);
    Dock(services, area);
    State().ClockValues.TickerLocation = 0;
    RecordWorkArea(area);
}

void RedockTickerWhenWorkAreaMoved(MainLoopServices &services)
{
    const WorkArea area = services.SysInfoWorkArea();
    const ClockState &clock = State().ClockValues;
    if (area.Top == clock.DockedWorkAreaTop && area.Height == clock.DockedWorkAreaHeight)
        return;
    Dock(services, area);
    RecordWorkArea(area);
}
