#pragma once
// The current-conditions panel of the main window and the tray temperature that follows it.
// Not built yet: does nothing.

void CurrentConditions();
