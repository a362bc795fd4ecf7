#include "alerts/MenuForm.h"

#include "core/RuntimeError.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

namespace {

// Runs a menu command against the program's services; without them (no start-up yet) it
// does nothing.
template <typename Command>
void Run(Command &&command)
{
    MainLoopServices *services = ProgramServices();
    if (!services)
        return;
    EndsSilently([&] { command(*services); });
}

void Show(QAction *action, const MenuItemState &item)
{
    action->setText(item.Caption);
    action->setVisible(item.Visible);
    action->setChecked(item.Checked);
}

} // namespace

MenuForm::MenuForm(QWidget *parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("MenuForm"));
    Ticker = new QMenu(this);
    ShowSkyvane2 = AddItem(Ticker, &MenuForm::ShowSkyvane2_Click);
    HideTicker = AddItem(Ticker, &MenuForm::HideTicker_Click);
    ScreenPosition = AddItem(Ticker, &MenuForm::ScreenPosition_Click);
    AlwaysOnTop = AddItem(Ticker, &MenuForm::AlwaysOnTop_Click);
    AlwaysOnTop->setCheckable(true);
    Customize = Ticker->addMenu(TickerItems.Customize.Caption);
    ShowCurrentConditions = AddItem(Customize, &MenuForm::ShowCurrentConditions_Click);
    ShowHourlyForecast = AddItem(Customize, &MenuForm::ShowHourlyForecast_Click);
    Show3DayForecast = AddItem(Customize, &MenuForm::Show3DayForecast_Click);
    ShowAlmanac = AddItem(Customize, &MenuForm::ShowAlmanac_Click);
    for (QAction *page : {ShowCurrentConditions, ShowHourlyForecast, Show3DayForecast, ShowAlmanac})
        page->setCheckable(true);
    ShowTickerItems();
}

MenuForm &MenuForm::Instance()
{
    static MenuForm *form = new MenuForm;
    return *form;
}

QAction *MenuForm::AddItem(QMenu *menu, void (MenuForm::*handler)())
{
    QAction *action = menu->addAction(QString());
    connect(action, &QAction::triggered, this, handler);
    return action;
}

void MenuForm::ShowTickerItems()
{
    Show(ShowSkyvane2, TickerItems.ShowSkyvane2);
    Show(HideTicker, TickerItems.HideTicker);
    Show(ScreenPosition, TickerItems.ScreenPosition);
    Show(AlwaysOnTop, TickerItems.AlwaysOnTop);
    Customize->setTitle(TickerItems.Customize.Caption);
    Show(ShowCurrentConditions, TickerItems.ShowCurrentConditions);
    Show(ShowHourlyForecast, TickerItems.ShowHourlyForecast);
    Show(Show3DayForecast, TickerItems.Show3DayForecast);
    Show(ShowAlmanac, TickerItems.ShowAlmanac);
}

void MenuForm::PopupTickerMenu()
{
    Run([this](MainLoopServices &services) { TickerMenu::Prepare(TickerItems, services); });
    ShowTickerItems();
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
    ShowTickerItems();
}

void MenuForm::AlwaysOnTop_Click()
{
    Run([this](MainLoopServices &services) { TickerMenu::AlwaysOnTop_Click(TickerItems, services); });
    ShowTickerItems();
}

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
