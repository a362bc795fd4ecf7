#include "products/ConditionsPanel.h"

void CurrentConditions()
{
}
