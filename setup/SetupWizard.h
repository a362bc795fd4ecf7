#pragma once
// The setup wizard. Not built yet: opening it does nothing, so a first run shows the empty
// main window and waits.

// Opens the wizard for a new location in slot `Slot`; 0 opens it in first-run mode.
void AddLocation(int Slot);
