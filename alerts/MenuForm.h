#pragma once
// The menu form: a window that is never shown and only holds the program's popup menus and
// their handlers. The ticker menu (Ticker) pops up from the ticker strip, the Options menu
// (Options) from the main window's Menu button and the tray icons. Each handler ends silently
// on a run-time error, so none reaches Qt.

#include "alerts/OptionsMenu.h"
#include "alerts/TickerMenu.h"

#include <QWidget>
#include <array>

class QAction;
class QMenu;

class MenuForm : public QWidget
{
    Q_OBJECT
public:
    explicit MenuForm(QWidget *parent = nullptr);

    // The program's one menu form, made on first use.
    static MenuForm &Instance();

    // The ticker menu and its items.
    QMenu *Ticker = nullptr;
    QAction *ShowSkyvane2 = nullptr;
    QAction *HideTicker = nullptr;
    QAction *ScreenPosition = nullptr;
    QAction *AlwaysOnTop = nullptr;
    QMenu *Customize = nullptr;
    QAction *ShowCurrentConditions = nullptr;
    QAction *ShowHourlyForecast = nullptr;
    QAction *Show3DayForecast = nullptr;
    QAction *ShowAlmanac = nullptr;
    // What the ticker menu's items show; the actions follow it.
    TickerMenu::Items TickerItems;

    // Prepares the ticker menu and pops it up at the mouse pointer; returns when it closes.
    void PopupTickerMenu();
    // Brings the actions in line with TickerItems (done before every popup).
    void ShowTickerItems();

    void ShowSkyvane2_Click();
    void HideTicker_Click();
    void ScreenPosition_Click();
    void AlwaysOnTop_Click();
    void ShowCurrentConditions_Click();
    void ShowHourlyForecast_Click();
    void Show3DayForecast_Click();
    void ShowAlmanac_Click();
    // The Options menu and its items; the location menus hold one item per slot.
    QMenu *Options = nullptr;
    QAction *AddLocation = nullptr;
    QMenu *DeleteLocation = nullptr;
    std::array<QAction *, LocationSlots> DeleteLocationTitle{};
    QMenu *EditLocation = nullptr;
    std::array<QAction *, LocationSlots> EditLocationTitle{};
    QMenu *SetTrayLocation = nullptr;
    std::array<QAction *, LocationSlots> TrayLocationTitle{};
    QAction *Line1 = nullptr;
    QAction *SystemSettings = nullptr;
    QAction *Share = nullptr;
    QAction *TechnicalSupport = nullptr;
    QAction *MonthlyNewsletter = nullptr;
    QAction *Line2 = nullptr;
    QAction *ShowSkyvane = nullptr;
    QAction *ShowTicker = nullptr;
    QAction *Line3 = nullptr;
    QAction *ExitSkyvane = nullptr;
    // What the Options menu's own items show; the location menus show
    // State().LocationMenuItems.
    OptionsMenu::Items OptionsItems;

    // Prepares the Options menu with these items shown and pops it up at the mouse pointer;
    // returns when it closes.
    void PopupOptionsMenu(bool ShowSkyvaneItem, bool ShowTickerItem, bool Line2Item);
    // Brings the Options menu's actions in line with OptionsItems and the location menus.
    void ShowOptionsItems();

    void AddLocation_Click();
    void DeleteLocationTitle_Click(int Index);
    void EditLocationTitle_Click(int Index);
    void TrayLocationTitle_Click(int Index);
    void SystemSettings_Click();
    void Share_Click();
    void TechnicalSupport_Click();
    void MonthlyNewsletter_Click();
    void ShowSkyvane_Click();
    // The Options menu's "Show Ticker".
    void ShowTicker_Click();
    void ExitSkyvane_Click();

private:
    QAction *AddItem(QMenu *menu, void (MenuForm::*handler)());
    QAction *AddLine(QMenu *menu);
    void BuildOptionsMenu();
    std::array<QAction *, LocationSlots> AddLocationItems(QMenu *menu, void (MenuForm::*handler)(int));
};
