#pragma once
// Where the ticker strip docks: flush with the top or the bottom edge of the work area, at
// the left edge of the screen, as wide as the work area. Start-up, the clock, the ticker menu
// and the options dialog's OK all place the strip by this one rule.

#include "core/WorkArea.h"

// The strip's height: 525 twips.
constexpr int TickerStripHeight = 35;
// The ticker's page view begins right of the sponsor view, so its visible part is the strip's
// width less this.
constexpr int TickerViewLeft = 88;

// True when the options put the strip at the top edge (TopScreenPosition checked).
bool TickerDockedAtTop();

// The strip's top edge: the work area's top, or its bottom less the strip's height.
int DockedTickerTop(const WorkArea &area, bool atTop, int tickerHeight);

// Records the work area the strip was docked to (DockedWorkAreaTop, DockedWorkAreaHeight).
void RecordDockedWorkArea(const WorkArea &area);

// True when the work area's top or height differs from the one recorded at the last docking.
bool WorkAreaMovedSinceDocking(const WorkArea &area);
