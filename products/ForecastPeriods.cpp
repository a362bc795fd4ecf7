#include "products/ForecastPeriods.h"

void GetPeriod(int)
{
}

void SetTickerHourIndex()
{
}
