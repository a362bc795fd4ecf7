#pragma once
// Reading numbers out of texts and writing them back, the way the whole program does it.

#include <QString>

// The number a text starts with: leading blanks skipped, reading stops at the first character
// that cannot continue the number; a text without a leading number gives 0.
double NumericValue(const QString &text);

// Strict reading for places where a non-number is a run-time error (RuntimeError).
double ToNumber(const QString &text);

// Rounding halves to the even neighbour, to a whole number or to `decimals` places. A half is
// a half as the number is written (its shortest decimal text): 33.445 gives 33.44, 40.135 40.14.
double RoundHalfEven(double value, int decimals = 0);

// Shortest decimal text with at most 15 significant digits and no trailing zeros:
// 72, 0.15, -3, 72.5.
QString NumberText(double value);
