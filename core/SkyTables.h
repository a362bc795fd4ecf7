#pragma once
// Fixed lookups that turn forecast values into the texts and pictures the pages show: the
// sky-condition table, the compass text of a wind bearing and the US time-zone abbreviation.
// None of them keeps state.

#include "core/SkyRowTable.h"

#include <QString>
#include <array>

constexpr int SkyDayFirst = 0;
constexpr int SkyDayLast = 20;
constexpr int SkyNightFirst = 21;
constexpr int SkyNightLast = 40;

const std::array<SkyRow, SkyRowCount> &SkyRows();

// What SkyCondition compares.
constexpr int SkySearchByCode = 0;
constexpr int SkySearchByText = 1;
constexpr int SkySearchByFile = 2;

// Searches rows FromRow to ToRow for the first row whose code equals Code (numerically), whose
// text equals Text (exactly, case included) or whose full icon path equals File, as SearchBy
// says. Found is set to 0, and to 1 on a match, when OutCode, OutText and OutFile receive the
// row's code, text and full icon path; without a match they keep the caller's values. Another
// SearchBy finds nothing. A searched row outside 0 to 40 is a run-time error (RuntimeError).
void SkyCondition(int SearchBy, int FromRow, int ToRow, double Code, const QString &Text,
                  const QString &File, int &OutCode, QString &OutText, QString &OutFile, int &Found);

// Three-character compass text of the bearing the wind comes from: the nearest of the sixteen
// points ("  N", "NNE", " NE", ... "NNW"), each owning the 22.5 degrees from 11.25 before its
// bearing (excluded) to 11.25 after it (included). "VAR" for 0, negative values, values above
// 360 and anything that is not a number. Never fails.
QString GetWindDirection(double Degrees);

// The same for a bearing given as text. A blank text is no bearing at all and gives "VAR"; a
// text that is not a number cannot be converted and is a run-time error (RuntimeError), which
// ends the caller's work. Readers of server replies use NumericValue() and the form above.
QString GetWindDirection(const QString &Degrees);

// US time-zone abbreviation for an offset from GMT in hours including daylight time (callers
// pass TimeZone + Dst) and the daylight flag: with Dst 1, -4 "EDT", -5 "CDT", -6 "MDT",
// -8 "AKDT", -9 "HDT", any other "PDT"; otherwise -4 "AST", -5 "EST", -6 "CST", -7 "MST",
// -9 "AKST", -10 "HST", any other "PST".
QString GetTimeZone(double Offset, double Dst);
