/*
 * Builds two popup menus once and keeps their actions in step with plain item records:
 * TickerItems, OptionsItems and the location menus in State(). Before a popup the records are
 * prepared and copied to the actions, then the menu is run. A chosen item goes through RunAction
 * to its handler, where the work is largely left to TickerMenu and OptionsMenu. Handlers that show
 * a changed record copy the records to the actions again afterwards, so a change belongs in the
 * record and not in the action.
 */
#include "alerts/MenuForm.h"

#include "core/RuntimeError.h"
#include "core/WeatherState.h"
#include "platform/ActionQueue.h"
#include "platform/HttpClient.h"
#include "setup/SystemOptionsForm.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

namespace {

// Runs a menu command against the program's services; without them (no start-up yet) it
// does nothing.
template <typename Command>
void Run(Command &&command)
{
    // Looked up on each command and not stored, so a menu built before start-up begins to work
    // once services are set.
    MainLoopServices *services = ProgramServices();
    if (!services)
        return;
    EndsSilently([&] { command(*services); });
}

// Leaves the enabled state alone; callers that use Enabled set it themselves. The check mark shows
// only on actions made checkable.
void Show(QAction *action, const MenuItemState &item)
{
    action->setText(item.Caption);
    action->setVisible(item.Visible);
    action->setChecked(item.Checked);
}

// An item whose caption comes from the user (a location's title): shown as it is.
void ShowTitle(QAction *action, const MenuItemState &item)
{
    Show(action, item);
    // Replaces the caption Show has just set. Qt reads a single "&" in an action's text as a
    // shortcut mark, and a user's title may contain one.
    action->setText(OptionsMenu::MenuCaption(item.Caption));
}

void ShowLine(QAction *line, const MenuItemState &item)
{
    line->setVisible(item.Visible);
}

void ShowSubmenu(QMenu *menu, const MenuItemState &item)
{
    menu->setTitle(item.Caption);
    // The menuAction is the submenu's entry in its parent menu; setVisible on the QMenu itself
    // would act on the popup window instead.
    menu->menuAction()->setVisible(item.Visible);
    menu->setEnabled(item.Enabled);
}

} // namespace

// Items appear in the order they are added here, since each call appends. They are made without
// captions; ShowTickerItems fills those in and therefore has to wait until every ticker action
// exists.
MenuForm::MenuForm(QWidget *parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("MenuForm"));
    Ticker = new QMenu(this);
    ShowSkyvane2 = AddItem(Ticker, &MenuForm::ShowSkyvane2_Click);
    HideTicker = AddItem(Ticker, &MenuForm::HideTicker_Click);
    ScreenPosition = AddItem(Ticker, &MenuForm::ScreenPosition_Click);
    AlwaysOnTop = AddItem(Ticker, &MenuForm::AlwaysOnTop_Click);
    // Qt flips a checkable action's mark by itself when it is chosen. The handler's
    // ShowTickerItems call then sets the mark from the record, so the record decides.
    AlwaysOnTop->setCheckable(true);
    Customize = Ticker->addMenu(TickerItems.Customize.Caption);
    ShowCurrentConditions = AddItem(Customize, &MenuForm::ShowCurrentConditions_Click);
    ShowHourlyForecast = AddItem(Customize, &MenuForm::ShowHourlyForecast_Click);
    Show3DayForecast = AddItem(Customize, &MenuForm::Show3DayForecast_Click);
    ShowAlmanac = AddItem(Customize, &MenuForm::ShowAlmanac_Click);
    for (QAction *page : {ShowCurrentConditions, ShowHourlyForecast, Show3DayForecast, ShowAlmanac})
        page->setCheckable(true);
    ShowTickerItems();
    BuildOptionsMenu();
}

// Submenus and items start with empty texts, and ShowOptionsItems at the end fills them. That call
// also reads the location titles from State(), so the state must be usable by the time the form is
// made.
void MenuForm::BuildOptionsMenu()
{
    Options = new QMenu(this);
    AddLocation = AddItem(Options, &MenuForm::AddLocation_Click);
    DeleteLocation = Options->addMenu(QString());
    DeleteLocationTitle = AddLocationItems(DeleteLocation, &MenuForm::DeleteLocationTitle_Click);
    EditLocation = Options->addMenu(QString());
    EditLocationTitle = AddLocationItems(EditLocation, &MenuForm::EditLocationTitle_Click);
    SetTrayLocation = Options->addMenu(QString());
    TrayLocationTitle = AddLocationItems(SetTrayLocation, &MenuForm::TrayLocationTitle_Click);
    // Of the three location lists, only this one shows check marks.
    for (QAction *item : TrayLocationTitle)
        item->setCheckable(true);
    Line1 = AddLine(Options);
    SystemSettings = AddItem(Options, &MenuForm::SystemSettings_Click);
    Share = AddItem(Options, &MenuForm::Share_Click);
    TechnicalSupport = AddItem(Options, &MenuForm::TechnicalSupport_Click);
    MonthlyNewsletter = AddItem(Options, &MenuForm::MonthlyNewsletter_Click);
    Line2 = AddLine(Options);
    ShowSkyvane = AddItem(Options, &MenuForm::ShowSkyvane_Click);
    ShowTicker = AddItem(Options, &MenuForm::ShowTicker_Click);
    Line3 = AddLine(Options);
    ExitSkyvane = Options->addAction(QString());
    // Connected here and not through AddItem, because this item alone uses the result of
    // RunAction.
    connect(ExitSkyvane, &QAction::triggered, this, [this] {
        // Exit waits for the action running (or held) to end, so that what is saved is whole;
        // their downloads fail at once meanwhile, so that it waits for no slow server.
        if (!RunAction(nullptr, [this] { ExitSkyvane_Click(); }))
            HttpClient::EndAllTransfers();
    });
    ShowOptionsItems();
}

QAction *MenuForm::AddLine(QMenu *menu)
{
    return menu->addSeparator();
}

// Makes an entry for every slot up front; entries are later shown or hidden, never added or
// removed. The slot number is captured by value, so the first entry calls the handler with 0, the
// second with 1, and so on.
std::array<QAction *, LocationSlots> MenuForm::AddLocationItems(QMenu *menu, void (MenuForm::*handler)(int))
{
    std::array<QAction *, LocationSlots> items{};
    for (int slot = 0; slot < LocationSlots; ++slot) {
        items[static_cast<size_t>(slot)] = menu->addAction(QString());
        connect(items[static_cast<size_t>(slot)], &QAction::triggered, this, [this, handler, slot] {
            RunAction(nullptr, [this, handler, slot] { (this->*handler)(slot); });
        });
    }
    return items;
}

MenuForm &MenuForm::Instance()
{
    // Held by a pointer and never deleted, so static destruction does not tear down widgets after
    // the QApplication has gone. The first call needs a running QApplication.
    static MenuForm *form = new MenuForm;
    return *form;
}

// The action comes back without a caption; whoever adds an item must also give it a line in
// ShowTickerItems or ShowOptionsItems, or it stays blank.
QAction *MenuForm::AddItem(QMenu *menu, void (MenuForm::*handler)())
{
    QAction *action = menu->addAction(QString());
    // A chosen item is an action: chosen while another runs (the menu may pop up during a
    // download's wait), it runs once that one has ended.
    connect(action, &QAction::triggered, this, [this, handler] { RunAction(nullptr, [this, handler] { (this->*handler)(); }); });
    return action;
}

void MenuForm::ShowTickerItems()
{
    Show(ShowSkyvane2, TickerItems.ShowSkyvane2);
    Show(HideTicker, TickerItems.HideTicker);
    Show(ScreenPosition, TickerItems.ScreenPosition);
    Show(AlwaysOnTop, TickerItems.AlwaysOnTop);
    // Only the title is copied for this submenu; its visibility and enabled state stay as they
    // are.
    Customize->setTitle(TickerItems.Customize.Caption);
    Show(ShowCurrentConditions, TickerItems.ShowCurrentConditions);
    Show(ShowHourlyForecast, TickerItems.ShowHourlyForecast);
    Show(Show3DayForecast, TickerItems.Show3DayForecast);
    Show(ShowAlmanac, TickerItems.ShowAlmanac);
}

void MenuForm::PopupTickerMenu()
{
    // If there are no services, or Prepare stops on an error, the menu still pops up with the
    // records as they then stand.
    Run([this](MainLoopServices &services) { TickerMenu::Prepare(TickerItems, services); });
    ShowTickerItems();
    // exec runs its own event loop, so timers and downloads go on while the menu is open and can
    // reach this form.
    Ticker->exec(QCursor::pos());
}

void MenuForm::ShowSkyvane2_Click()
{
    Run([](MainLoopServices &services) { TickerMenu::ShowSkyvane2_Click(services); });
}

void MenuForm::HideTicker_Click()
{
    Run([](MainLoopServices &services) { TickerMenu::HideTicker_Click(services); });
}

void MenuForm::ShowTicker_Click()
{
    Run([](MainLoopServices &services) { TickerMenu::ShowTicker_Click(services); });
}

void MenuForm::ScreenPosition_Click()
{
    Run([this](MainLoopServices &services) { TickerMenu::ScreenPosition_Click(TickerItems, services); });
    // Stands outside Run, so the actions follow the record even when the command ended early on an
    // error.
    ShowTickerItems();
}

void MenuForm::AlwaysOnTop_Click()
{
    Run([this](MainLoopServices &services) { TickerMenu::AlwaysOnTop_Click(TickerItems, services); });
    ShowTickerItems();
}

// TogglePage takes no services, so this handler uses EndsSilently directly and also works before
// start-up has set them. The record and the option box passed must belong to the same page, or the
// menu's mark and the option would drift apart; the same holds for the three page handlers below.
void MenuForm::ShowCurrentConditions_Click()
{
    EndsSilently([this] { TickerMenu::TogglePage(TickerItems.ShowCurrentConditions, OptionBox::ShowCurrentConditions); });
    ShowTickerItems();
}

void MenuForm::ShowHourlyForecast_Click()
{
    EndsSilently([this] { TickerMenu::TogglePage(TickerItems.ShowHourlyForecast, OptionBox::ShowHourlyForecast); });
    ShowTickerItems();
}

void MenuForm::Show3DayForecast_Click()
{
    EndsSilently([this] { TickerMenu::TogglePage(TickerItems.Show3DayForecast, OptionBox::Show3DayForecast); });
    ShowTickerItems();
}

void MenuForm::ShowAlmanac_Click()
{
    EndsSilently([this] { TickerMenu::TogglePage(TickerItems.ShowAlmanac, OptionBox::ShowAlmanac); });
    ShowTickerItems();
}

void MenuForm::ShowOptionsItems()
{
    const OptionsMenu::Items &items = OptionsItems;
    Show(AddLocation, items.AddLocation);
    AddLocation->setEnabled(items.AddLocation.Enabled);
    ShowSubmenu(DeleteLocation, items.DeleteLocation);
    ShowSubmenu(EditLocation, items.EditLocation);
    ShowSubmenu(SetTrayLocation, items.SetTrayLocation);
    // Location entries are read from the shared state, not from OptionsItems, so changes made
    // elsewhere show at the next refresh.
    const LocationMenus &locations = State().LocationMenuItems;
    for (int slot = 0; slot < LocationSlots; ++slot) {
        const auto i = static_cast<size_t>(slot);
        ShowTitle(DeleteLocationTitle[i], locations.DeleteLocationTitle[i]);
        ShowTitle(EditLocationTitle[i], locations.EditLocationTitle[i]);
        ShowTitle(TrayLocationTitle[i], locations.TrayLocationTitle[i]);
    }
    ShowLine(Line1, items.Line1);
    Show(SystemSettings, items.SystemSettings);
    // These items can be greyed out as well as hidden, so Enabled is copied too. The pairs hold
    // the records' addresses, which avoids copying them.
    for (auto [action, item] : {std::pair{Share, &items.Share}, std::pair{TechnicalSupport, &items.TechnicalSupport},
                                std::pair{MonthlyNewsletter, &items.MonthlyNewsletter}}) {
        Show(action, *item);
        action->setEnabled(item->Enabled);
    }
    ShowLine(Line2, items.Line2);
    Show(ShowSkyvane, items.ShowSkyvane);
    Show(ShowTicker, items.ShowTicker);
    ShowLine(Line3, items.Line3);
    Show(ExitSkyvane, items.ExitSkyvane);
}

// The three flags go into OptionsItems by way of Prepare, not straight to the actions. When
// Prepare does not run, the menu shows the previous records and the flags have no effect.
// Capturing them by reference is sound because Run calls the command before it returns.
void MenuForm::PopupOptionsMenu(bool ShowSkyvaneItem, bool ShowTickerItem, bool Line2Item)
{
    Run([&](MainLoopServices &services) {
        OptionsMenu::Prepare(OptionsItems, ShowSkyvaneItem, ShowTickerItem, Line2Item, services);
    });
    ShowOptionsItems();
    Options->exec(QCursor::pos());
}

void MenuForm::AddLocation_Click()
{
    Run([](MainLoopServices &services) { OptionsMenu::AddLocation_Click(services); });
}

// Index is the slot bound in AddLocationItems, from 0 to LocationSlots - 1. The refresh reads
// State() again, so the entries match whatever the command left there.
void MenuForm::DeleteLocationTitle_Click(int Index)
{
    Run([Index](MainLoopServices &services) { OptionsMenu::DeleteLocationTitle_Click(Index, services); });
    ShowOptionsItems();
}

// Needs no refresh of its own, since PopupOptionsMenu does one before the menu is next seen.
void MenuForm::EditLocationTitle_Click(int Index)
{
    Run([Index](MainLoopServices &services) { OptionsMenu::EditLocationTitle_Click(Index, services); });
}

// Runs without services. Choosing an entry flips that entry's mark at once; the refresh then sets
// every slot's mark from State().
void MenuForm::TrayLocationTitle_Click(int Index)
{
    EndsSilently([Index] { OptionsMenu::TrayLocationTitle_Click(Index); });
    ShowOptionsItems();
}

void MenuForm::SystemSettings_Click()
{
    EndsSilently([] {
        SystemOptionsForm &options = SystemOptionsForm::Instance();
        // The tab is chosen before the window is shown, so it does not first appear on another
        // one. The form is a shared instance and may already be open behind other windows, where
        // show alone would not bring it forward; hence raise and activateWindow.
        options.SelectTab(1);
        options.show();
        options.raise();
        options.activateWindow();
    });
}

void MenuForm::Share_Click()
{
    Run([](MainLoopServices &services) { OptionsMenu::Share_Click(services); });
}

void MenuForm::TechnicalSupport_Click()
{
    Run([](MainLoopServices &services) { OptionsMenu::TechnicalSupport_Click(services); });
}

void MenuForm::MonthlyNewsletter_Click()
{
    Run([](MainLoopServices &services) { OptionsMenu::MonthlyNewsletter_Click(services); });
}

void MenuForm::ShowSkyvane_Click()
{
    Run([](MainLoopServices &services) { OptionsMenu::ShowSkyvane_Click(services); });
}

void MenuForm::ExitSkyvane_Click()
{
    Run([](MainLoopServices &services) { OptionsMenu::ExitSkyvane_Click(services); });
}
