#pragma once
// Bringing every persistent value back at start-up and writing it all out again: the Settings
// and Options keys, the location profiles and the cache data file, then the location list
// and the popup menu's location menus that show the location titles.

#include <QString>

// Loads everything and fills the location list and menus of slots 0..LocationIndexMax. With
// no location set up (LocationIndexMax empty) the list and menus are left as they are. When
// the settings name no model run (ModelLocal empty), skyv.dat is not taken but forgotten as a
// damaged one is (ForgetDataFile): it may hold the weather of another list of locations.
void LoadAllSettings();

// Saves everything (the store's writes of one save go to disk together) and sets the location
// menus of all five slots from their titles, hiding those whose title is empty. Returns false
// when the settings could not be stored: their folder cannot be written, the disk is full, or
// their file cannot be read (and so is never replaced). The cache file holds downloaded
// weather only; a failed write of it costs a download at the next start and is not counted.
// Whenever the program is killed and whatever write fails, the model-run stamps stored in the
// settings never name a newer run than skyv.dat holds, and settings that name a run list the
// locations skyv.dat holds the weather of: when the locations change, the settings go first
// naming no run, skyv.dat follows only once they are stored, and the run is named once
// skyv.dat is written. The worst a kill or a failed write costs is one download too many.
bool SaveAllSettings();

// What the user is told when the settings could not be saved.
QString SettingsNotSavedMessage();
// What the user is told when skyv.dat could not be saved.
QString CacheNotSavedMessage();

// SaveAllSettings for the saves of the running program (start-up, the setup wizard's Done, the
// update timer, a location's removal, Exit). When the settings or skyv.dat could not be stored
// the user is told in a message box, once: saves that keep failing say nothing more until one
// succeeds.
void SaveAllSettingsTellingFailure();

// The same save for the program's own steps (start-up, a new model run), whose files the
// writer thread takes to the disk (platform/BackgroundWrites.h) while the program goes on: the
// same files, as durably, with a failure told once it is known. skyv.dat goes first and the
// settings follow only once it is written; when skyv.dat holds (or may hold) the weather of
// other locations, in the order of a save in place instead.
void SaveAllSettingsInBackground();

// The save of the setup wizard's Done, which may add a location: in the order of a save in
// place (the settings first, naming the run skyv.dat holds or, when the locations change, no
// run; then skyv.dat; then the new run once skyv.dat holds it), with the files written by the
// writer thread, each write that must follow another made only once that one succeeded, and a
// failure told once it is known. Reads of the settings meanwhile answer from the values saved.
void SaveLocationsInBackground();
