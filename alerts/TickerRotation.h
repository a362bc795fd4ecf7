#pragma once
// The ticker's page rotation. Each call counts one tick; every sixth call is a step that shows
// the next page of the location the ticker follows (TickerLocation), in the order current
// conditions, hourly forecast, 3-day forecast, almanac, each only while its option box is
// checked. The step after a location's last page moves to the next location; after the last
// location it may show the current ticker message (slot 3) before the first location comes
// again. The clock calls it every second while no alert scroll runs.

class MainLoopServices;

// Ticks between two steps: a page stays six seconds.
constexpr int TickerStepTicks = 6;

// One tick, through ProgramServices(); nothing without them. Never raises an error.
void TickerDisplay();
void TickerDisplay(MainLoopServices &services);
