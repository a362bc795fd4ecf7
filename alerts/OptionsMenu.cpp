/*
 * Decides which menu items can be used at a popup and carries out the chosen ones, mostly by
 * handing the work to MainLoopServices. Prepare has to run before each popup, as the flags it sets
 * are a snapshot of the wizard and the category list. The handlers for locations test the wizard
 * again, since it may have opened after that snapshot. Choosing a tray location is handled here
 * directly, through the shared State() and the registry.
 */
#include "alerts/OptionsMenu.h"

#include "alerts/SystemTray.h"
#include "core/LocationRemoval.h"
#include "core/ProgramHooks.h"
#include "core/Registry.h"
#include "core/RuntimeError.h"
#include "core/SettingsKeys.h"
#include "core/WeatherState.h"

namespace {

// A category the catalogue named: its index holds that name in the main window's list. The
// catalogue gives index 0 also when the name is missing.
bool CategoryListed(int index, const QString &name, MainLoopServices &services)
{
    // If the name is missing and the index is therefore 0, entry 0 holds some other name and the
    // comparison fails, which leaves the item disabled.
    return services.CategorySelectionList(index) == name;
}

void SelectCategory(int index, MainLoopServices &services)
{
    // The category is selected first, so the window comes up already on it.
    services.SetCategorySelectionIndex(index);
    services.ShowMainWindow();
}

} // namespace

namespace OptionsMenu {

void Prepare(Items &items, bool ShowSkyvane, bool ShowTicker, bool Line2, MainLoopServices &services)
{
    items.ShowSkyvane.Visible = ShowSkyvane;
    items.ShowTicker.Visible = ShowTicker;
    items.Line2.Visible = Line2;

    const bool wizardClosed = !services.SetupWizardOpen();
    items.AddLocation.Enabled = wizardClosed;
    items.DeleteLocation.Enabled = wizardClosed;
    items.EditLocation.Enabled = wizardClosed;

    const PlayerState &player = State().Player;
    // The caption doubles as the category name looked up, so rewording it, or doubling an '&' in
    // it, would disable the item.
    items.Share.Enabled = CategoryListed(player.ShareCategoryIndex, items.Share.Caption, services);
    items.TechnicalSupport.Enabled =
        CategoryListed(player.TechnicalSupportCategoryIndex, items.TechnicalSupport.Caption, services);
    items.MonthlyNewsletter.Enabled =
        CategoryListed(player.NewsletterCategoryIndex, items.MonthlyNewsletter.Caption, services);
}

QString MenuCaption(const QString &text)
{
    QString caption = text;
    // Works on a copy because replace changes the string in place: "Wind & Rain" becomes "Wind &&
    // Rain".
    return caption.replace(QLatin1Char('&'), QLatin1String("&&"));
}

void AddLocation_Click(MainLoopServices &services)
{
    if (services.SetupWizardOpen())
        return;
    const int next = State().lastSlot() + 1;
    // Slots count from 0: with five slots the highest is 4, so when 0 to 4 are in use `next` is 5
    // and is refused.
    if (next > LocationSlots - 1) {
        MsgBox(QStringLiteral("ERROR: The maximum number of locations is 5."), MsgBoxButtons::OKOnly,
               MsgBoxIcon::Critical);
        return;
    }
    services.AddLocation(next);
}

// The leading "::" in the call below reaches the global function of the same name; without it the
// lookup would stop at this two-argument one and not compile.
void DeleteLocationTitle_Click(int Index, MainLoopServices &services)
{
    if (services.SetupWizardOpen())
        return;
    ::DeleteLocationTitle_Click(Index);
}

void EditLocationTitle_Click(int Index, MainLoopServices &services)
{
    // An open wizard holds what the user typed so far: it is never switched to another task.
    if (services.SetupWizardOpen())
        return;
    // The bound is the number of slots in use: with slots 0 to 2 filled it is 3, and 2 is the
    // highest valid Index.
    CheckIndex(Index, State().lastSlot() + 1, "EditLocationTitle");
    services.EditLocation(Index);
}

void TrayLocationTitle_Click(int Index)
{
    WeatherState &state = State();
    // Must stay ahead of the changes below, which use Index for array access without another test.
    CheckIndex(Index, state.lastSlot() + 1, "TrayLocationTitle");
    for (MenuItemState &item : state.LocationMenuItems.TrayLocationTitle)
        item.Checked = false;
    state.LocationMenuItems.TrayLocationTitle[static_cast<size_t>(Index)].Checked = true;
    state.TrayLocationIndex = Index;
    // The hook takes no argument, so the new index has to be in State() before it is called. It
    // may be unset, and then only the redraw is left out.
    if (Hooks().SystemTray)
        Hooks().SystemTray();
    WriteRegistryValue(QStringLiteral("HKCU"), SettingsKeyPath, QStringLiteral("TrayLocationIndex"), QStringLiteral("S"),
                       QString::number(Index));
}

void Share_Click(MainLoopServices &services)
{
    // Uses the stored index as it is; the test that it really names this category is made in
    // Prepare, which disables the item otherwise. The next two handlers work the same way.
    SelectCategory(State().Player.ShareCategoryIndex, services);
}

void TechnicalSupport_Click(MainLoopServices &services)
{
    SelectCategory(State().Player.TechnicalSupportCategoryIndex, services);
}

void MonthlyNewsletter_Click(MainLoopServices &services)
{
    SelectCategory(State().Player.NewsletterCategoryIndex, services);
}

void ShowSkyvane_Click(MainLoopServices &services)
{
    services.ShowMainWindow();
}

void ExitSkyvane_Click(MainLoopServices &services)
{
    // Exit ends the program whatever the save met.
    EndsSilently([&] { services.SaveAllSettings(); });
    // The icons go before EndProgram, so their removal does not depend on that call returning.
    HideTrayIcons();
    services.EndProgram();
}

} // namespace OptionsMenu
