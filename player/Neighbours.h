#pragma once
// Stand-ins for what the main window's buttons reach in windows that do not exist yet: the
// ticker window and the popup menus. Each keeps the name of the real thing and does the least
// that keeps the main window working; the code that brings the real thing replaces it here.

#include "player/OptionsMenu.h"

class QWidget;

// Whether the ticker window is shown. No ticker yet: never.
bool TickerFormVisible();

// Pops up the Options menu of the popup-menu form with these items shown, at the mouse
// position, from `owner`. No menu form yet: nothing appears.
void PopupOptionsMenu(QWidget *owner, const OptionsMenuItems &items);
