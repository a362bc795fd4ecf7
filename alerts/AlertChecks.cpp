/*
 * Defines both alert checks with empty bodies; calling them changes nothing.
 */
#include "alerts/AlertChecks.h"

void CheckNWSAlerts()
{
}

void CheckPersonalAlerts()
{
}
