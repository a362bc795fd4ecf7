/*
 * Passes both calls on to the TickerForm and MenuForm instances; the menu takes ShowTicker before
 * Line2, unlike the struct.
 */
#include "player/Neighbours.h"

#include "alerts/MenuForm.h"
#include "alerts/TickerForm.h"

bool TickerFormVisible()
{
    return TickerForm::Instance().isVisible();
}

void PopupOptionsMenu(QWidget *, const OptionsMenuItems &items)
{
    MenuForm::Instance().PopupOptionsMenu(items.ShowSkyvane, items.ShowTicker, items.Line2);
}
