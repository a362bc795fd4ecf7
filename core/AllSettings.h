#pragma once
// Bringing every persistent value back at start-up and writing it all out again: the Settings
// and Options keys, the location profiles and the cache data file, then the location list
// and the popup menu's location menus that show the location titles.

// Loads everything and fills the location list and menus of slots 0..LocationIndexMax. With
// no location set up (LocationIndexMax empty) the list and menus are left as they are.
void LoadAllSettings();

// Saves everything (the store's writes of one save go to disk together) and sets the location
// menus of all five slots from their titles, hiding those whose title is empty.
void SaveAllSettings();
