#pragma once
// The Options menu, the program's command menu, as far as it is logic: which items it offers
// at each popup and what choosing each does. It pops up from the main window's Menu button
// and from a right click on the tray icons. Its three location menus (delete, edit, tray
// location) show State().LocationMenuItems, which loading and saving the settings fill.

#include "core/LocationMenus.h"
#include "player/MainLoopServices.h"

namespace OptionsMenu {

struct Items
{
    MenuItemState AddLocation{QStringLiteral("Add Location"), true, false};
    MenuItemState DeleteLocation{QStringLiteral("Delete Location"), true, false};
    MenuItemState EditLocation{QStringLiteral("Edit Location"), true, false};
    MenuItemState SetTrayLocation{QStringLiteral("Set Tray Location"), true, false};
    MenuItemState Line1{QString(), true, false};
    MenuItemState SystemSettings{QStringLiteral("System Settings"), true, false};
    MenuItemState Share{QStringLiteral("Share Skyvane"), true, false};
    MenuItemState TechnicalSupport{QStringLiteral("Technical Support"), true, false};
    MenuItemState MonthlyNewsletter{QStringLiteral("Monthly Newsletter"), true, false};
    MenuItemState Line2{QString(), true, false};
    MenuItemState ShowSkyvane{QStringLiteral("Show Skyvane"), true, false};
    MenuItemState ShowTicker{QStringLiteral("Show Ticker"), true, false};
    MenuItemState Line3{QString(), true, false};
    MenuItemState ExitSkyvane{QStringLiteral("Exit Skyvane"), true, false};
};

// Before a popup: the two "Show" items and the line above them as the caller says; Add,
// Delete and Edit only while the setup wizard is closed (it works on a slot they would move,
// and opening it anew would drop what the user entered); each category item only when its
// category is in the main window's category list.
void Prepare(Items &items, bool ShowSkyvane, bool ShowTicker, bool Line2, MainLoopServices &services);

// A menu caption showing `text` as it is: an '&' would otherwise mark a shortcut key.
QString MenuCaption(const QString &text);

// Refuses a sixth location, else opens the wizard on the next free slot.
void AddLocation_Click(MainLoopServices &services);
// Deletes the location of slot Index after asking (never while the wizard is open).
void DeleteLocationTitle_Click(int Index, MainLoopServices &services);
// Opens the wizard on slot Index (never while the wizard is open).
void EditLocationTitle_Click(int Index, MainLoopServices &services);
// Makes slot Index the tray location: the single check mark moves to it, the tray is redrawn
// and the choice is stored. An Index that is not a slot in use changes nothing.
void TrayLocationTitle_Click(int Index);
// The three category items select their category in the main window and show it.
void Share_Click(MainLoopServices &services);
void TechnicalSupport_Click(MainLoopServices &services);
void MonthlyNewsletter_Click(MainLoopServices &services);
void ShowSkyvane_Click(MainLoopServices &services);
// Saves everything, removes the tray icons and ends the program.
void ExitSkyvane_Click(MainLoopServices &services);

} // namespace OptionsMenu
