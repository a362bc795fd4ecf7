#include "setup/SetupWizard.h"

void AddLocation(int)
{
}
