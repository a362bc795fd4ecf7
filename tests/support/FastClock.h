#pragma once
// Runs the real program on a fast clock through libfaketime (Debian package faketime): from its
// start, its wall clock and its timers both go `factor` times the real pace, so a check due
// every two minutes comes every twelve real seconds at 10. Files it writes keep real times.
//
//     QProcessEnvironment env = ...;
//     QVERIFY2(RunClockFast(env, 10), "libfaketime is missing (Debian package faketime)");
//     program.setProcessEnvironment(env);

#include <QDateTime>
#include <QProcessEnvironment>
#include <QString>

// The preload library's path; empty when faketime is not installed.
QString FakeTimeLibrary();

// Sets the environment for a clock `factor` times fast, starting at the real time or, when
// given, at `start` (UTC); false when the library is missing. AddressSanitizer is told not to
// insist on being loaded first.
bool RunClockFast(QProcessEnvironment &env, int factor, const QDateTime &start = QDateTime());
