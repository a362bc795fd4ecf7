#pragma once
// Puts the windows' answers into the hooks core asks through: message boxes without a title,
// hiding the main window and the ticker, and showing again what was hidden.

void InstallWindowHooks();
