/*
 * Carries the wizard's answers into the location slots and brings the program's display up to date
 * with them. FinishWizard settles the title and then takes one of two routes: EditPath rewrites an
 * existing slot and refills the location list, while NewLocationPath takes a slot, downloads its
 * data and then shows the main window. Both work on the shared State() and call the services in a
 * fixed order. Neither catches errors, so WizardRun carries the knowledge of a taken slot over to
 * a repeated Done.
 */
#include "setup/WizardCompletion.h"

#include "core/RuntimeError.h"
#include "core/UserProfile.h"
#include "core/WeatherState.h"
#include "platform/EventLoopTurn.h"
#include "setup/LocationProfileWriters.h"

namespace {

bool OptionOn(OptionBox box)
{
    return State().SystemOptions.value(box) == 1;
}

// The e-mail choices of the first run, as the options dialog's OK sets them.
void TakeEmailChoices(const WizardDoneInputs &inputs, MainLoopServices &s)
{
    WeatherState &state = State();
    OptionsStore &options = state.SystemOptions;
    options.setText(OptionText::Email1Value, inputs.Email1);
    options.setText(OptionText::Email2Value, inputs.Email2);
    options.setValue(OptionBox::EmailOptionValue, inputs.EmailOptIn ? 1 : 0);
    state.EmailAddress = inputs.Email1;
    // The opt-in is kept twice, as a number in the store and as text here, and the two have to
    // agree.
    state.EmailOption = inputs.EmailOptIn ? QStringLiteral("1") : QStringLiteral("0");
    // The report needs the user's identifier; the first run is where it is made.
    CreateUserID();
    s.SendUserProfile();
}

// Puts the new location at the end of the location list and makes its slot the last one and
// the current one. Once per run: a repeated Done only brings the entry's title up to date.
void TakeNewSlot(const QString &title, WizardRun &run)
{
    WeatherState &state = State();
    SelectionList &list = state.LocationSelection;
    if (run.SlotTaken) {
        const int last = list.listCount() - 1;
        if (last >= 0 && list.items().at(last) != title) {
            // The entry leaves the end of the list and the new title goes back there, so list
            // positions and slot numbers stay in step.
            list.removeItem(last);
            list.addItem(title);
        }
        return;
    }
    // The list's length is the next free slot number: with three locations, slots 0 to 2 are
    // taken, the new one is slot 3 and LocationIndexMax becomes "3".
    const int slot = list.listCount();
    // Stands before the first change, so an error raised here leaves the list, both indexes and
    // the run as they were.
    CheckIndex(slot, LocationSlots, "LocationProfiles");
    list.addItem(title);
    state.LocationIndexMax = QString::number(slot);
    state.LocationIndex = slot;
    run.SlotTaken = true;
}

// The main window with its alert area: the two labels and the four buttons made visible.
void ShowMainWindowWithAlertArea(MainLoopServices &s)
{
    s.ShowMainWindow();
    s.SetAlertLabelsVisible(true);
    const QString visible = QStringLiteral("True");
    s.PersonalButtonState(QString(), visible, QString());
    s.TornadoButtonState(QString(), visible, QString());
    s.ThunderstormButtonState(QString(), visible, QString());
    s.FloodButtonState(QString(), visible, QString());
}

void NewLocationPath(const WizardDoneInputs &inputs, LocationRecord &data, WizardRun &run, MainLoopServices &s,
                     const WizardWindowHooks &window)
{
    const bool firstRun = inputs.Mode == SetupWizardMode::FirstRun;
    if (firstRun)
        TakeEmailChoices(inputs, s);
    TakeNewSlot(data[RecordTitle], run);
    WeatherState &state = State();
    // Read only after TakeNewSlot, which points LocationIndex at the new slot. A repeated Done
    // does not set it again and works on the slot it still names.
    const int slot = state.LocationIndex;

    // Each status is set before its step, so the line names the step being waited for, or the one
    // where an error stopped the path.
    window.SetStatus(QStringLiteral("initializing location"));
    InitializeProfile(slot);
    window.SetStatus(QStringLiteral("setting location profile"));
    SetProfile(slot, data, 0, inputs.Choices);
    window.SetStatus(QStringLiteral("connecting to Skyvane Server"));
    s.GetServerMeta();
    s.GetProductList();
    window.SetStatus(QStringLiteral("synchronizing"));
    window.SetStatus(QStringLiteral("receiving sector data"));
    s.GetSectorList();
    window.SetStatus(QStringLiteral("receiving current conditions"));
    s.DownloadCurrentConditions();
    window.SetStatus(QStringLiteral("receiving forecasts"));
    s.DownloadForecasts(1);
    window.SetStatus(QStringLiteral("processing forecasts"));
    s.GetPeriod(1);
    window.SetStatus(QStringLiteral("processing almanac"));
    s.GetAlmanac();
    window.SetStatus(QStringLiteral("receiving NEXRAD radar"));
    s.DownloadNexradImages(0);
    // From here on the steps work without waiting for a server: the window gets a turn of the
    // event loop between them, as it does while a download waits.
    LetEventLoopTurn();
    if (firstRun) {
        window.SetStatus(QStringLiteral("updating products"));
        s.GetAvailableCategories();
        LetEventLoopTurn();
    }
    window.SetStatus(QStringLiteral("saving"));
    // The save is started before the display steps, so an error in one of those comes after it.
    s.SaveLocationsInBackground();
    LetEventLoopTurn();
    window.SetStatus(QStringLiteral("updating display"));
    s.SetLocationSelectionIndex(state.LocationIndex);
    LetEventLoopTurn();
    if (firstRun) {
        s.DownloadServerMessages();
        s.RotateServerMessages();
        LetEventLoopTurn();
    }
    ShowMainWindowWithAlertArea(s);
    LetEventLoopTurn();
    window.SetStatus(QStringLiteral("checking warnings"));
    s.CheckNWSAlerts();
    LetEventLoopTurn();
    window.SetStatus(QStringLiteral("checking personal forecast alerts"));
    s.CheckPersonalAlerts();
    LetEventLoopTurn();
    // Asked after both alert checks, so a ticker page does not replace a scroll that is active by
    // then.
    if (state.Alerts.NWSScrollActive == 0 && state.Alerts.PersonalScrollActive == 0)
        s.TickerDisplay();
    if (OptionOn(OptionBox::ShowTicker)) {
        s.ShowTicker();
        if (OptionOn(OptionBox::AlwaysOnTop))
            s.SetTickerTopMost(true);
    }
    // An error in a step above skips these calls and the hiding of the wizard, which leaves its
    // window open for another Done.
    s.EnableClock();
    s.EnableUpdateTimer();
    window.Hide();
    state.Player.LocalRadarView = QStringLiteral("True");
}

void EditPath(const WizardDoneInputs &inputs, LocationRecord &data, MainLoopServices &s,
              const WizardWindowHooks &window)
{
    window.SetStatus(QStringLiteral("setting location profile"));
    // Writes into the existing slot; unlike a new location, an edit neither initializes the slot
    // nor downloads anything.
    SetProfile(inputs.EditIndex, data, 1, inputs.Choices);
    window.SetStatus(QStringLiteral("checking warnings"));
    s.CheckNWSAlerts();
    window.SetStatus(QStringLiteral("checking personal forecast alerts"));
    s.CheckPersonalAlerts();
    window.SetStatus(QStringLiteral("saving"));
    s.SaveLocationsInBackground();
    window.SetStatus(QStringLiteral("updating display"));
    WeatherState &state = State();
    SelectionList &list = state.LocationSelection;
    // The list is rebuilt with one entry per slot, from 0 to the last, because TakeNewSlot takes
    // its length as the next slot number. The edit leaves LocationIndex alone, and it is selected
    // again once the list is full.
    list.clear();
    const int last = state.lastSlot();
    for (int slot = 0; slot <= last; ++slot)
        list.addItem(state.LocationProfiles[static_cast<size_t>(slot)][Profile::Title]);
    s.SetLocationSelectionIndex(state.LocationIndex);
    window.Hide();
}

} // namespace

QString WizardTitle(const QString &typed, const QString &city, const QString &state)
{
    // Trimming only decides whether anything was typed: " Home" is returned with its space, while
    // three spaces with Chicago and IL give "Chicago, IL".
    if (!typed.trimmed().isEmpty())
        return typed;
    return city + QStringLiteral(", ") + state;
}

void FinishWizard(const WizardDoneInputs &inputs, LocationRecord &LocationData, WizardRun &run,
                  MainLoopServices &services, const WizardWindowHooks &window)
{
    if (inputs.Mode == SetupWizardMode::Edit) {
        // Comes first because the index is used as an array subscript on the next line.
        CheckIndex(inputs.EditIndex, LocationSlots, "LocationProfiles");
        const LocationProfile &stored = State().LocationProfiles[static_cast<size_t>(inputs.EditIndex)];
        // An edit takes city and state from the stored profile, not from LocationData as the other
        // route does.
        LocationData[RecordTitle] = WizardTitle(inputs.Title, stored[Profile::City], stored[Profile::State]);
        EditPath(inputs, LocationData, services, window);
        return;
    }
    // The title has to be in the record before the call, since TakeNewSlot is given it from there.
    LocationData[RecordTitle] = WizardTitle(inputs.Title, LocationData[Lookup::City], LocationData[Lookup::State]);
    NewLocationPath(inputs, LocationData, run, services, window);
}
