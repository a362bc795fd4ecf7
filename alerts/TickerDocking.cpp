#include "alerts/TickerDocking.h"

#include "alerts/TickerPages.h"
#include "core/WeatherState.h"

namespace {

void DockTo(MainLoopServices &services, const WorkArea &area)
{
    // The width follows the work area as well, so the strip never ends short of the screen's
    // edge or reaches past it after the task bar moved.
    services.SetTickerSize(area.Width, TickerStripHeight);
    services.MoveTicker(DockedTickerTop(area, TickerDockedAtTop(), services.TickerHeight()), 0);
    RecordDockedWorkArea(area);
}

} // namespace

void DockTicker(MainLoopServices &services)
{
    DockTo(services, services.SysInfoWorkArea());
}

void PrepareTicker(MainLoopServices &services)
{
    services.SetTickerText(BlankTickerHTML());
    DockTicker(services);
    State().ClockValues.TickerLocation = 0;
}

void RedockTickerWhenWorkAreaMoved(MainLoopServices &services)
{
    const WorkArea area = services.SysInfoWorkArea();
    if (WorkAreaMovedSinceDocking(area))
        DockTo(services, area);
}
