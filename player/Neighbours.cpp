#include "player/Neighbours.h"

#include "alerts/TickerForm.h"

bool TickerFormVisible()
{
    return TickerForm::Instance().isVisible();
}

void PopupOptionsMenu(QWidget *, const OptionsMenuItems &) {}
