#pragma once
// What the main window's buttons reach in other windows: the ticker window, and a stand-in
// for the popup menus, which do not exist yet; it keeps the name of the real thing and does
// the least that keeps the main window working.

#include "player/OptionsMenu.h"

class QWidget;

// Whether the ticker window is shown.
bool TickerFormVisible();

// Pops up the Options menu of the popup-menu form with these items shown, at the mouse
// position, from `owner`. No menu form yet: nothing appears.
void PopupOptionsMenu(QWidget *owner, const OptionsMenuItems &items);
