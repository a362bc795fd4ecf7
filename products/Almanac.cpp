#include "products/Almanac.h"

void GetAlmanac()
{
}
