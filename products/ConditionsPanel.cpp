#include "products/ConditionsPanel.h"

void CurrentConditions()
{
}

QString CurrentConditionsHTML()
{
    return QString();
}
