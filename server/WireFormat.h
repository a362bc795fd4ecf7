#pragma once
// Texts as they travel on the wire: dates "M/D/YYYY h:mm:ss AM", numbers without trailing
// zeros. Times inside the server are seconds since 1970-01-01 00:00 UTC; a local time is the
// same count shifted by the place's offset, so one formatter serves both.

#include <QString>
#include <optional>

namespace standin {

using Seconds = qint64;

constexpr Seconds Minute = 60;
constexpr Seconds Hour = 3600;
constexpr Seconds Day = 86400;

// "1/15/2025 6:05:00 PM"
QString WireDate(Seconds time);

// Reads a wire date back; the hour may be written 0 to 12 ("1/1/2000 0:00:00 AM" is
// midnight). Blanks may be "+" already decoded to blanks.
std::optional<Seconds> ParseWireDate(const QString &text);

// Reads "2025-01-15T12:00:00Z" (or without the Z, taken as UTC) for the clock switch.
std::optional<Seconds> ParseIsoUtc(const QString &text);
QString IsoUtc(Seconds time);

// Rounds time down to a multiple of step (step in seconds, time may be negative).
Seconds FloorTo(Seconds time, Seconds step);

// Shortest decimal text with at most `decimals` decimals: 72, 0.15, -3, 29.9.
QString Decimal(double value, int decimals);

// Fixed number of decimals: "0.00", "29.92".
QString Fixed(double value, int decimals);

} // namespace standin
