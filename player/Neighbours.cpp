#include "player/Neighbours.h"

bool TickerFormVisible()
{
    return false;
}

void PopupOptionsMenu(QWidget *, const OptionsMenuItems &) {}
