#pragma once
// The program's start-up, the main window's load handler: single instance, install folder,
// display check, server check, window shape and styles, settings and cache, the ticker, the
// user profile report, then either the first-run wizard or the 13-step download chain with
// the progress window, and the timers.

#include <QString>

class MainLoopServices;

// What the user is told when a start ends with no forecast at all (nothing cached, and the
// forecast server gave nothing).
inline const QString NoWeatherMessage = QStringLiteral(
    "ERROR: Skyvane could not receive the weather from its forecast server. Check your internet "
    "connection and/or firewall. Skyvane will keep trying.");

// What the user is told when a copy of the program runs with the same settings where this one
// cannot reach it: on another machine sharing the home folder (`host` names it, empty when
// unknown) or in another session of this one.
QString RunningElsewhereMessage(const QString &host);

// The progress window's texts, one per step of the chain (empty: the text stays).
QString StartUpStepStatus(int step);

// Runs the whole start-up once. A run-time error that reaches it deletes the cache data file
// and ends the program, so the next start downloads everything anew.
void Form_Load(MainLoopServices &services);
