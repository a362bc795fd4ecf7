#pragma once
// Docking the ticker strip to the top or the bottom edge of the screen's work area, and
// following the work area when the task bar moves or resizes.

#include "player/MainLoopServices.h"

// The ticker's height: 525 twips.
constexpr int TickerStripHeight = 35;

// The ticker's top when docked to the work area: its top edge, or flush with its bottom.
int DockedTickerTop(const WorkArea &area, bool atTop, int tickerHeight);

// Start-up: blank page, full work-area width, docked by the position option, ticker location
// 0, and the work area recorded.
void PrepareTicker(MainLoopServices &services);

// The clock: when the work area's top or height differs from the one recorded, docks the
// ticker again (its width stays) and records the new work area.
void RedockTickerWhenWorkAreaMoved(MainLoopServices &services);
