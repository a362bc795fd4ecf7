#pragma once
// The menu form: a window that is never shown and only holds the program's popup menus and
// their handlers. The ticker menu (Ticker) pops up from the ticker strip; the Options menu's
// items join it here. Each handler ends silently on a run-time error, so none reaches Qt.

#include "alerts/TickerMenu.h"

#include <QWidget>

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
    // The Options menu's "Show Ticker".
    void ShowTicker_Click();

private:
    QAction *AddItem(QMenu *menu, void (MenuForm::*handler)());
};
