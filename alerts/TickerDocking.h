#pragma once
// Docking the ticker strip to the work area (the rule is core/TickerPlacement.h): at start-up,
// when the clock finds the work area moved, and from the ticker menu's position item. Each
// docking sizes the strip to the work area's width, places it at the left edge and records
// the work area it was docked to.

#include "core/TickerPlacement.h"
#include "player/MainLoopServices.h"

// Docks the strip to the present work area by the position option.
void DockTicker(MainLoopServices &services);

// Start-up: blank page, then the strip docked and ticker location 0.
void PrepareTicker(MainLoopServices &services);

// The clock: when the work area's top or height differs from the one recorded, docks the
// ticker again.
void RedockTickerWhenWorkAreaMoved(MainLoopServices &services);
