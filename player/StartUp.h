#pragma once
// The program's start-up, the main window's load handler: single instance, install folder,
// display check, server check, window shape and styles, settings and cache, the ticker, the
// user profile report, then either the first-run wizard or the 13-step download chain with
// the progress window, and the timers.

#include <QString>

class MainLoopServices;

// The progress window's texts, one per step of the chain (empty: the text stays).
QString StartUpStepStatus(int step);

// Runs the whole start-up once. A run-time error that reaches it deletes the cache data file
// and ends the program, so the next start downloads everything anew.
void Form_Load(MainLoopServices &services);
