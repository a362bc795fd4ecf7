#pragma once
// The popup menu's three location menus, one item per slot: delete, edit and tray location.
// The menu form shows them from here.

#include "core/LocationProfile.h"

#include <QString>
#include <array>

struct MenuItemState
{
    QString Caption;
    bool Visible = false;
    bool Checked = false;
    bool Enabled = true;
};

using LocationMenuItems = std::array<MenuItemState, LocationSlots>;

struct LocationMenus
{
    LocationMenuItems DeleteLocationTitle;
    LocationMenuItems EditLocationTitle;
    LocationMenuItems TrayLocationTitle;
};
