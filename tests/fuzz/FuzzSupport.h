#pragma once
// What every fuzz target shares: the input as the program's text, a private folder for the
// files a reader takes from disk, and the program-wide state set back before each input.

#include "core/WeatherState.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

namespace fuzz {

inline QByteArray Bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
}

// Replies arrive as UTF-8 (what the HTTP client decodes them as).
inline QString Text(const uint8_t *data, size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
}

// A folder of this run, removed when the target ends.
inline const QTemporaryDir &Folder()
{
    static QTemporaryDir folder;
    return folder;
}

// Empty program-wide state whose AppPath is the private folder (with its temp folder).
inline WeatherState &FreshState()
{
    WeatherState &state = State();
    state.reset();
    state.AppPath = Folder().path();
    return state;
}

} // namespace fuzz
