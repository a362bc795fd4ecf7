#pragma once
// The cache data file AppPath/skyv.dat keeps the last downloaded weather of every location
// from one run to the next. One value per line, lines ended by CR LF, in the Windows-1252
// code page; no header, count or version: its length follows from LocationIndexMax (L).
//
// Three sections, each over the slots 0..L in order (1143 lines per slot):
//   1. current conditions: the 16 fields of each slot's CurrentObservation;
//   2. forecasts: per slot, 67 hourly periods of 12 fields each followed by FrameUrls(j),
//      then 25 extended periods of 10 fields each;
//   3. almanac: the 6 fields of each slot's AlmanacRecord.
// FrameUrls belongs to the product on show, so every slot's block carries the same copy and
// reading keeps the last slot's.

#include "platform/BackgroundWrites.h"

#include <QString>
#include <functional>

// AppPath + "/skyv.dat".
QString CacheDataFilePath();

// What a write of the file came to: written whole, failed (the previous file stays as it
// was), skipped (not tried: the write it was to follow failed), or nothing to write
// (LocationIndexMax empty, not a number or past the table).
enum class CacheWrite { Written, Failed, Skipped, NothingToWrite };

// Writes the whole file from State(). The file is replaced atomically: when anything fails
// (folder missing, disk full) the previous file stays as it was. CR and LF inside a value are
// written as spaces so that every value stays on its own line. A file written whole makes the
// model-run stamps of State() those of the file (CachedModelLocal, CachedModelServer), and the
// zip codes of slots 0..L the locations it holds (CachedLocations).
CacheWrite WriteDataFile();
// The same write, made by the writer thread (platform/BackgroundWrites.h) so that the caller
// does not wait for the disk; WriteDataFile and ReadDataFile wait for it first. `done` learns
// the outcome on the UI thread. With `onlyAfter`, the file is written only when that earlier
// write succeeded (`done` gets Skipped otherwise). Returns the write given, or nothing when
// there is nothing to write (`done` then runs at once with NothingToWrite).
BackgroundWrite WriteDataFileInBackground(std::function<void(CacheWrite)> done = {}, BackgroundWrite onlyAfter = {});

// Whether the file on disk is known to hold the weather of the locations State() has now: the
// zip codes of slots 0..LocationIndexMax, in order, are those it was read or written whole for,
// and no write given to the writer thread is on its way. False when there is no file or it is
// not known.
bool DataFileHoldsTheLocations();

// Deletes the file, after the writes of it still on their way, and forgets its stamps.
void KillDataFile();

// Takes nothing from the file, as when it cannot be read (see ReadDataFile): ModelLocal,
// ModelServer and the observation stamps of slots 0..L are cleared and the file is deleted,
// after the writes of it still on their way, so the next checks download everything again.
// The same RuntimeError passes on when L is unusable.
void ForgetDataFile();

// Reads the file into State(), line by line in the layout above; lines past the layout are
// ignored; the stamps ModelLocal and ModelServer, as loaded, become the file's. When the file
// is missing, unreadable or too short, the fields read so far keep their new values,
// ModelLocal, ModelServer and the observation stamps of slots 0..L are cleared, so the next
// checks download everything again, and the file is deleted.
// When LocationIndexMax is empty or not a number (or names a slot past the table), clearing
// the stamps of slots 0..L cannot finish: ReadDataFile clears the model stamps (and the slot
// stamps it can reach) and lets the RuntimeError pass on to its caller, leaving the file.
// A file read whole is taken for the locations of slots 0..L (CachedLocations).
void ReadDataFile();
