#pragma once
// Status codes of the settings store and the INI files. They carry the numbers the registry
// gives the same conditions, so callers that pass a status on need not translate it.

namespace StoreStatus {
constexpr int Done = 0;
constexpr int NotFound = 2;          // the key or the value is not there
constexpr int AccessDenied = 5;      // the file cannot be opened or its folder created
constexpr int InvalidData = 13;      // the stored text does not fit the type asked for
constexpr int WriteFault = 29;       // writing the file failed
constexpr int InvalidParameter = 87; // a name or value the file format cannot hold
constexpr int DiskFull = 112;
constexpr int Corrupt = 1009;        // the file could not be parsed
constexpr int Skipped = 1223;        // not written: the write it had to follow failed
} // namespace StoreStatus
