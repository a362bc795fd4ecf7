#include "products/ConditionsPanel.h"

#include "core/ProgramHooks.h"

void CurrentConditions()
{
    // The panel is not built yet; the tray it redraws is.
    if (Hooks().SystemTray)
        Hooks().SystemTray();
}

QString CurrentConditionsHTML()
{
    return QString();
}
