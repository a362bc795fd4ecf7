/*
 * Carries out the ticker menu's choices, keeping the item states, the stored options and the strip
 * in step. Prepare fills the items from the options; the clicks on position, top-most and pages
 * then decide by the item's caption or check mark, so they rely on items that match the options.
 * Changed options are set in State() first and then saved.
 */
#include "alerts/TickerMenu.h"

#include "alerts/TickerDocking.h"
#include "core/SettingsKeys.h"
#include "core/WeatherState.h"

namespace {

OptionsStore &Options()
{
    return State().SystemOptions;
}

bool IsOn(OptionBox box)
{
    return Options().value(box) == 1;
}

} // namespace

namespace TickerMenu {

void Prepare(Items &items, MainLoopServices &services)
{
    items.ShowSkyvane2.Visible = !services.MainWindowVisible();
    // The caption offers the opposite edge: with TopScreenPosition at 1 it reads BottomCaption.
    items.ScreenPosition.Caption = IsOn(OptionBox::TopScreenPosition) ? BottomCaption : TopCaption;
    items.AlwaysOnTop.Checked = IsOn(OptionBox::AlwaysOnTop);
    items.ShowCurrentConditions.Checked = IsOn(OptionBox::ShowCurrentConditions);
    items.ShowHourlyForecast.Checked = IsOn(OptionBox::ShowHourlyForecast);
    items.Show3DayForecast.Checked = IsOn(OptionBox::Show3DayForecast);
    items.ShowAlmanac.Checked = IsOn(OptionBox::ShowAlmanac);
}

void ShowSkyvane2_Click(MainLoopServices &services)
{
    services.ShowMainWindow();
}

void HideTicker_Click(MainLoopServices &services)
{
    // The view goes first: if it throws, the option and its saved value stay as they were.
    services.HideTicker();
    Options().setValue(OptionBox::ShowTicker, 0);
    SaveOptionsValue(OptionBox::ShowTicker);
}

void ShowTicker_Click(MainLoopServices &services)
{
    services.ShowTicker();
    Options().setValue(OptionBox::ShowTicker, 1);
    SaveOptionsValue(OptionBox::ShowTicker);
}

void ScreenPosition_Click(Items &items, MainLoopServices &services)
{
    // TopCaption here means the strip is at the bottom and moves up; the two position boxes are
    // written as opposites.
    if (items.ScreenPosition.Caption == TopCaption) {
        items.ScreenPosition.Caption = BottomCaption;
        Options().setValue(OptionBox::TopScreenPosition, 1);
        Options().setValue(OptionBox::BottomScreenPosition, 0);
        // Moving up drops top-most, which the top edge does not allow; moving back down does not
        // restore it.
        items.AlwaysOnTop.Checked = false;
        Options().setValue(OptionBox::AlwaysOnTop, 0);
        services.SetTickerTopMost(false);
    } else {
        items.ScreenPosition.Caption = TopCaption;
        Options().setValue(OptionBox::TopScreenPosition, 0);
        Options().setValue(OptionBox::BottomScreenPosition, 1);
    }
    // The strip goes to the edge the boxes now name, and the work area is recorded as the
    // clock does.
    DockTicker(services);
    // All three are saved on both paths, as the move up may have cleared AlwaysOnTop.
    SaveOptionsValue(OptionBox::TopScreenPosition);
    SaveOptionsValue(OptionBox::BottomScreenPosition);
    SaveOptionsValue(OptionBox::AlwaysOnTop);
}

void AlwaysOnTop_Click(Items &items, MainLoopServices &services)
{
    if (!IsOn(OptionBox::BottomScreenPosition))
        return; // top-most only at the bottom edge
    if (items.AlwaysOnTop.Checked) {
        items.AlwaysOnTop.Checked = false;
        Options().setValue(OptionBox::AlwaysOnTop, 0);
        services.SetTickerTopMost(false);
    } else {
        items.AlwaysOnTop.Checked = true;
        Options().setValue(OptionBox::AlwaysOnTop, 1);
        services.SetTickerTopMost(true);
    }
    SaveOptionsValue(OptionBox::AlwaysOnTop);
}

// Flips the mark and stores it as 1 or 0 in the given box; no page is redrawn here.
void TogglePage(MenuItemState &item, OptionBox box)
{
    item.Checked = !item.Checked;
    Options().setValue(box, item.Checked ? 1 : 0);
    SaveOptionsValue(box);
}

} // namespace TickerMenu
