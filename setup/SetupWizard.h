#pragma once
// The setup wizard's entry points for the rest of the program: the start-up's first run and
// the Options menu's Add Location and Edit Location. The wizard is not modal; each call
// returns at once with the window shown.

// Opens the wizard for a new location in slot `Slot`; 0 opens it in first-run mode.
void AddLocation(int Slot);

// Opens the wizard on the stored location in slot `Index`, to change its alert choices and
// title.
void EditLocation(int Index);

// True while the wizard's window is open (it is not modal: the menus that would change the
// location slots under it check this).
bool SetupWizardOpen();
