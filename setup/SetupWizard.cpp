#include "setup/SetupWizard.h"

void AddLocation(int)
{
}

void EditLocation(int)
{
}

bool SetupWizardOpen()
{
    return false;
}
