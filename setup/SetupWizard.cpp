/*
 * Passes each call on to the single wizard form, which Instance creates when none exists.
 */
#include "setup/SetupWizard.h"

#include "setup/SetupWizardForm.h"

void AddLocation(int Slot)
{
    SetupWizardForm::Instance().AddLocation(Slot);
}

void EditLocation(int Index)
{
    SetupWizardForm::Instance().EditLocation(Index);
}

bool SetupWizardOpen()
{
    // Exists is asked first, because Instance would build a wizard just to test it.
    return SetupWizardForm::Exists() && SetupWizardForm::Instance().isVisible();
}
