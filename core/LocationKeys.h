#pragma once
// The location profiles in the settings store: slot n under
// "Software\Quarrow\Skyvane\Location<n>", one text value per stored field, named as the field.
// Slots 0..LocationIndexMax are written and read; the keys of other slots are left alone.

#include <QString>

// The key of one slot, e.g. "Software\Quarrow\Skyvane\Location2".
QString LocationKeyPath(int slot);

// Writes the 85 stored fields of slots 0..LocationIndexMax. An empty or non-numeric
// LocationIndexMax writes nothing; past the last slot the loop ends at the table's end.
void SaveLocationKeys();

// Reads them back into LocationProfiles; a missing value gives the empty text, and so does a
// time zone, daylight flag or coordinate out of its range.
void LoadLocationKeys();
