#pragma once
// What the main window's buttons reach in other windows: the ticker window and the popup
// menus.

#include "player/OptionsMenu.h"

class QWidget;

// Whether the ticker window is shown.
bool TickerFormVisible();

// Pops up the Options menu of the popup-menu form with these items shown, at the mouse
// position; returns when it closes.
void PopupOptionsMenu(QWidget *owner, const OptionsMenuItems &items);
