#pragma once
// The ticker menu's items and what choosing each does. The options store's ticker boxes are
// the live options: every item changes a box (and the strip at once) and writes that box's
// Options value straight away; the items' marks and the position caption are rebuilt from
// the boxes before every popup, so the menu never shows a stale state.

#include "core/LocationMenus.h"
#include "core/OptionsStore.h"
#include "player/MainLoopServices.h"

namespace TickerMenu {

inline const QString TopCaption = QStringLiteral("Top Screen Position");
inline const QString BottomCaption = QStringLiteral("Bottom Screen Position");

struct Items
{
    MenuItemState ShowSkyvane2{QStringLiteral("Show Skyvane"), true, false};
    MenuItemState HideTicker{QStringLiteral("Hide Ticker"), true, false};
    MenuItemState ScreenPosition{TopCaption, true, false};
    MenuItemState AlwaysOnTop{QStringLiteral("Always Foreground"), true, false};
    MenuItemState Customize{QStringLiteral("Customize"), true, false};
    MenuItemState ShowCurrentConditions{QStringLiteral("Show Current Conditions"), true, true};
    MenuItemState ShowHourlyForecast{QStringLiteral("Show Hourly Forecast"), true, true};
    MenuItemState Show3DayForecast{QStringLiteral("Show 3-Day Forecast"), true, true};
    MenuItemState ShowAlmanac{QStringLiteral("Show Almanac"), true, true};
};

// Before a popup: "Show Skyvane" only while the main window is hidden, the position item
// names the edge it moves the strip to, and the marks follow their boxes.
void Prepare(Items &items, MainLoopServices &services);

void ShowSkyvane2_Click(MainLoopServices &services);
void HideTicker_Click(MainLoopServices &services);
// The Options menu's "Show Ticker": shows the strip and turns its option on.
void ShowTicker_Click(MainLoopServices &services);
// Moves the strip to the edge its caption names. Moving to the top also ends "Always
// Foreground"; moving back to the bottom does not bring it back.
void ScreenPosition_Click(Items &items, MainLoopServices &services);
// Only at the bottom edge: toggles the top-most state.
void AlwaysOnTop_Click(Items &items, MainLoopServices &services);
// One of the four page items: toggles its mark and its page box.
void TogglePage(MenuItemState &item, OptionBox box);

} // namespace TickerMenu
