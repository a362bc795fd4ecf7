#pragma once
// Which items of the Options popup menu the Menu button offers: never the item that shows the
// main window (it is already shown), and the ticker item with its separator line only while
// the ticker is hidden.

struct OptionsMenuItems
{
    bool ShowSkyvane = false;
    bool Line2 = false;
    bool ShowTicker = false;
};

inline OptionsMenuItems OptionsMenuItemsFor(bool tickerVisible)
{
    OptionsMenuItems items;
    items.ShowSkyvane = false;
    items.Line2 = !tickerVisible;
    items.ShowTicker = !tickerVisible;
    return items;
}
