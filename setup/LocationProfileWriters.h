#pragma once
// Writing one location into the program-wide LocationProfiles table, and reading its choices
// back for the wizard. Nothing here saves: the wizard's Done saves everything afterwards.

#include "setup/AlertChoices.h"
#include "setup/LocationLookup.h"

// Empties every field of slot Loc. A slot outside 0 to 4 is a run-time error (RuntimeError)
// for the caller.
void InitializeProfile(int Loc);

// Fills slot Loc. Mode 0 copies the lookup fields of Record (the coordinates rounded to 2
// decimals, the radar site in lower case); any other mode leaves them. Every mode writes the
// title (Record element 19) and the choices: boxes as "0" or "1", thresholds as the list's
// text, the two voice fields "0". No other field is touched. A slot outside 0 to 4 writes
// nothing and raises a run-time error.
void SetProfile(int Loc, const LocationRecord &Record, int Mode, const AlertChoices &Choices);

// The choices stored in slot Loc, by the same pairing SetProfile writes them with. A box is
// checked when its field reads as the number 1. A threshold that is not an item of its list
// reads as the list's default item.
AlertChoices StoredAlertChoices(int Loc);
