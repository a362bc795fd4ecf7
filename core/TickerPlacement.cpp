/*
 * Computes the strip's top edge and keeps the work area it was docked to in the shared ClockValues
 * for later comparison.
 */
#include "core/TickerPlacement.h"

#include "core/WeatherState.h"

bool TickerDockedAtTop()
{
    return State().SystemOptions.value(OptionBox::TopScreenPosition) == 1;
}

int DockedTickerTop(const WorkArea &area, bool atTop, int tickerHeight)
{
    // With Top 0, Height 1040 and a strip of 35, the bottom position is 1005.
    return atTop ? area.Top : area.Top + area.Height - tickerHeight;
}

void RecordDockedWorkArea(const WorkArea &area)
{
    State().ClockValues.DockedWorkAreaTop = area.Top;
    State().ClockValues.DockedWorkAreaHeight = area.Height;
}

bool WorkAreaMovedSinceDocking(const WorkArea &area)
{
    const ClockState &clock = State().ClockValues;
    // A change of Width alone does not count as a move.
    return area.Top != clock.DockedWorkAreaTop || area.Height != clock.DockedWorkAreaHeight;
}
