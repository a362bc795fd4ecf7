#pragma once
// The program's settings store: named text values under backslash-separated key paths, one
// INI file per hive in $XDG_CONFIG_HOME/skyvane/ (HKCU.ini, HKLM.ini, ...; the layout is in
// platform/HiveFile.h). A file is parsed once and its values kept until the file changes on
// disk, so a file full of foreign keys costs one parse, not one per value read. Every write
// replaces the file atomically, only once all of it is on disk: a crash or a full disk keeps
// the old file, and the failure is reported. The folder is 0700 and the files 0600, since they
// hold the user's e-mail address and home location.
//
// Each write outside a SettingsBatch is stored at once. Inside a batch the writes are held
// and stored together when the batch ends, one file write per hive.

#include "platform/BackgroundWrites.h"
#include "platform/StoreStatus.h"

#include <QString>
#include <functional>

enum class SettingsHive { CurrentUser, LocalMachine, Users, ClassesRoot, CurrentConfig, DynData };

namespace SettingsStore {

// $XDG_CONFIG_HOME/skyvane (by default ~/.config/skyvane), read at every call.
QString folder();
// The file that holds a hive, e.g. <folder>/HKCU.ini.
QString hiveFile(SettingsHive hive);

// Reads one value into `text`. NotFound when the key or the value is missing; `text` is left
// alone on every failure.
int read(SettingsHive hive, const QString &keyPath, const QString &name, QString &text);
// Writes one value, creating its key path. Returns the status of the file write (Done inside
// a batch, where the write happens when the batch ends).
int write(SettingsHive hive, const QString &keyPath, const QString &name, const QString &text);
// True when the key holds at least one value or subkey.
bool keyExists(SettingsHive hive, const QString &keyPath);

// How many times a hive file has been read and parsed in this process (for the benchmark and
// the tests of the cache).
int fileReads();

} // namespace SettingsStore

// Holds the writes made while it lives (batches nest) and stores them when the outermost one
// ends: one atomic file write per hive instead of one per value. The stored result is the
// same as writing value by value.
class SettingsBatch
{
public:
    SettingsBatch();
    ~SettingsBatch();
    SettingsBatch(const SettingsBatch &) = delete;
    SettingsBatch &operator=(const SettingsBatch &) = delete;

    // Writes the pending values now (outermost batch only) and returns the status of the
    // file writes: Done, or the first failure, a write refused inside the batch included.
    int commit();
    // The same, but the files are written by the writer thread (platform/BackgroundWrites.h):
    // `done` gets the status on the UI thread once they are on disk. Reads of the store
    // meanwhile answer from the values handed over, without waiting; writes wait for them. With `onlyAfter`, the files are written only when that
    // earlier write succeeded; otherwise they keep what they hold, the values held are read
    // from them again, and `done` gets Skipped. Returns the batch's writes as one, for a
    // later write to be made only once they succeeded: it fails when `done` gets anything
    // but Done (nothing when there was nothing to store).
    BackgroundWrite commitInBackground(std::function<void(int status)> done, BackgroundWrite onlyAfter = {});
};
