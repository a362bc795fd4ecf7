#pragma once
// The setup wizard's Done: storing the location and putting the program into its running
// state. The first run and an added location run the start-up's download chain for the new
// slot, with the wizard's status line telling each step; an edit rewrites the slot's choices
// and title, runs the alert checks, saves and refills the location list.

#include "player/MainLoopServices.h"
#include "setup/AlertChoices.h"
#include "setup/LocationLookup.h"

#include <functional>

// The wizard's WizardMode: 0 first run, 1 add, 2 edit.
enum class SetupWizardMode { FirstRun = 0, Add = 1, Edit = 2 };

// What Done reads from the wizard's frames.
struct WizardDoneInputs
{
    SetupWizardMode Mode = SetupWizardMode::FirstRun;
    int EditIndex = 0;
    QString Title;          // the title box
    QString Email1;         // first run only: the two address boxes and the opt-in box
    QString Email2;
    bool EmailOptIn = false;
    AlertChoices Choices;
};

// One opening of the wizard, from AddLocation or EditLocation to its end. A Done that failed
// half-way may be pressed again: the location list entry and the slot are taken only once.
struct WizardRun
{
    bool SlotTaken = false;
};

// The wizard window as Done drives it.
struct WizardWindowHooks
{
    std::function<void(const QString &)> SetStatus;
    std::function<void()> Hide;
};

// The title Done stores: the typed one, or "City, ST" when it is empty or blank (a location
// without a title would vanish from every menu).
QString WizardTitle(const QString &typed, const QString &city, const QString &state);

// Runs Done's path for the inputs' mode. LocationData element 19 receives the title. A
// run-time error (RuntimeError) stops it where it happens and reaches the caller; what was
// done stays done, and a repeated call runs the path again from its start.
void FinishWizard(const WizardDoneInputs &inputs, LocationRecord &LocationData, WizardRun &run,
                  MainLoopServices &services, const WizardWindowHooks &window);
