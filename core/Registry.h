#pragma once
// Reading and writing one named value at a time in the settings store (a hive such as "HKCU")
// or, when the root names an existing file, in that INI file. Every persistent setting goes
// through these two calls. Nothing is cached between calls.
//
// Type letters ("S", "B", "D", any case): "S" a text; "B" a Boolean; "D" a number written as a
// 16-bit integer (-32768..32767) and read as a 32-bit one. Other letters read and write nothing.

#include "platform/SettingsStore.h"

#include <QString>
#include <QVariant>

namespace RegistryStatus {
constexpr int Done = StoreStatus::Done;
constexpr int NotFound = StoreStatus::NotFound;
// Nothing was read or written: the root is neither a hive name nor an existing file, the value
// does not convert to its type, or an INI-file call used a type other than "S".
constexpr int NotDone = 99;
} // namespace RegistryStatus

// What a root resolves to: nothing (0), an INI file (1) or one of the hives.
enum class RootKey : int {
    None = 0,
    IniFile = 1,
    CurrentUser,   // "HKCU"
    LocalMachine,  // "HKLM"
    Users,         // "HKU"
    ClassesRoot,   // "HKCR"
    CurrentConfig, // "HKCC"
    DynData,       // "HKDD"
};

// The hive a root name stands for (any case), IniFile when `Root` is the path of an existing
// file, else None.
RootKey GetRootKey(const QString &Root);

// Reads one value. `Result` receives `Default` first and keeps it on every failure. In INI mode
// `KeyPath` is the section, `ValueName` the entry, and the text read is cut to 254 characters.
// Returns 0, NotDone, or the store's status (NotFound when the key or value is missing).
int ReadRegistryValue(const QString &Root, const QString &KeyPath, const QString &ValueName,
                      const QString &ValueType, const QVariant &Default, QVariant &Result);

// Writes one value, creating the key path. Returns 0 when it was stored (or an unknown type
// letter had nothing to store), NotDone, or the status of the failed store or file write.
int WriteRegistryValue(const QString &Root, const QString &KeyPath, const QString &ValueName,
                       const QString &ValueType, const QVariant &Value);

// The text a value is stored as under "S": numbers in decimal, Booleans as "True"/"False".
QString RegistryText(const QVariant &Value);
