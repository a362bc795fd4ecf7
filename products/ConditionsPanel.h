#pragma once
// The current-conditions panel of the main window and the tray temperature that follows it.
// Not built yet: only the tray is redrawn.

#include <QString>

void CurrentConditions();

// The whole page of the current location's current-conditions panel. Not built yet: empty.
QString CurrentConditionsHTML();
