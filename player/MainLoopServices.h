#pragma once
// Everything the start-up sequence, the update timer and the clock reach outside their own
// logic: downloads, the other subsystems' procedures and the windows. One member per call,
// named as the program names it. The program binds them to the real procedures and windows
// (MainFormServices); tests record the calls to check what runs and in which order.
//
// Options are not here: the logic reads them from the options store in State().
//
// Where a call may yield to the event loop, its comment or group says so: every download waits
// for its reply in a nested event loop, and the selections that show a product (the hourly
// planner lays out its page in turns of its own) may download and turn. The caller is then
// inside an action (platform/ActionQueue.h): what arrives meanwhile is held until it ends.
//
// The alert checks, the ticker and popup menus and the setup wizard reach the main window and
// the download chain through the same services: they include this interface and never link
// the player. ProgramServices() is the program's one instance.

#include "core/WorkArea.h"

#include <QString>

class MainLoopServices
{
public:
    virtual ~MainLoopServices() = default;

    // --- Start-up ---------------------------------------------------------------------
    // Another copy of the program runs: it has been asked to come to the front.
    virtual bool AnotherInstanceRuns() = 0;
    // Sets AppPath to the install folder and lays out its folders and resources.
    virtual void SetAppPath() = 0;
    virtual bool IsSmallFonts() = 0;
    virtual void ShowSystemFontForm() = 0;
    virtual void CheckServer(int Mode) = 0;
    // MakeWindowRegion with 800, 590, 1, 1, 0, 0, applied to the main window with redraw.
    virtual void ShapeMainWindow() = 0;
    // Creates MainWindowStyle and TickerWindowStyle and attaches them to their windows.
    virtual void AttachWindowStyles() = 0;
    virtual void LoadAllSettings() = 0;
    virtual void SaveAllSettings() = 0;
    // The same save for the program's own steps (start-up, a new model run), whose files may
    // reach the disk after the call returns.
    virtual void SaveAllSettingsInBackground() { SaveAllSettings(); }
    // The same save for the setup wizard's Done, which may add a location.
    virtual void SaveLocationsInBackground() { SaveAllSettings(); }
    virtual void SendUserProfile() = 0;
    // The first-run setup wizard (slot 0) or the wizard for a new location.
    virtual void AddLocation(int Slot) = 0;
    // The setup wizard on the stored location of slot Index.
    virtual void EditLocation(int Index) = 0;
    // Whether the setup wizard's window is open.
    virtual bool SetupWizardOpen() = 0;
    // Ends the program at once; nothing is saved.
    virtual void EndProgram() = 0;

    // The progress window InitializingForm.
    virtual void SetProgressMax(int Max) = 0;
    virtual void SetProgressValue(int Value) = 0;
    virtual void SetSoftwareStatus(const QString &Text) = 0;
    virtual void ShowProgressWindow() = 0;
    virtual void HideProgressWindow() = 0;

    // Downloads and their processing. The downloads yield while they wait.
    virtual void GetServerMeta() = 0;
    virtual void GetProductList() = 0;
    virtual void GetSectorList() = 0;
    virtual void DownloadCurrentConditions() = 0;
    virtual void DownloadForecasts(int Mode) = 0;
    virtual void DownloadNexradImages(int Mode) = 0;
    virtual void PurgeTempFiles() = 0;
    virtual void GetPeriod(int Mode) = 0;
    virtual void GetAlmanac() = 0;
    virtual void CurrentConditions() = 0;
    virtual void SetTickerHourIndex() = 0;

    // Alerts and server messages.
    virtual void DownloadServerMessages() = 0;
    virtual void RotateServerMessages() = 0;
    virtual void ShowAlertSponsorMessage() = 0;
    virtual void CheckNWSAlerts() = 0;
    virtual void CheckPersonalAlerts() = 0;

    // The main window. The selections (of a category, a location, a product) show a product
    // and may yield.
    virtual void GetAvailableCategories() = 0;
    // Sets LocationSelection's list index, which runs the location change.
    virtual void SetLocationSelectionIndex(int Index) = 0;
    // Makes the main window visible (also out of a minimised state); it does not move.
    virtual void ShowMainWindow() = 0;
    // Visible and not minimised.
    virtual bool MainWindowVisible() = 0;
    // Shows the main window and brings it in front of the other windows.
    virtual void BringMainWindowToFront() = 0;
    // TopMost of MainWindowStyle.
    virtual void SetMainWindowTopMost(bool TopMost) = 0;
    // The message views by message slot: the main window's Sponsor0, Sponsor1 and Sponsor2
    // (Slot 0 to 2) and the ticker window's Sponsor4 (Slot 4): the whole page, shown or
    // hidden, and whether the view takes mouse input. Slot 3 has no view: a run-time error.
    virtual void SetSponsorText(int Slot, const QString &Html) = 0;
    virtual void SetSponsorVisible(int Slot, bool Visible) = 0;
    virtual void SetSponsorEnabled(int Slot, bool Enabled) = 0;
    // The options dialog's banner SponsorBanner, which shows slot 0 too.
    virtual void SetSponsorBannerText(const QString &Html) = 0;
    virtual void SetSponsorBannerVisible(bool Visible) = 0;
    // CategorySelection: sets the list index (which runs the category change), and the text
    // of entry Index ("" outside the list).
    virtual void SetCategorySelectionIndex(int Index) = 0;
    virtual QString CategorySelectionList(int Index) = 0;
    virtual void EnableClock() = 0;
    virtual void EnableUpdateTimer() = 0;
    virtual bool ImageForwardTimerEnabled() = 0;
    virtual QString CategorySelectionText() = 0;
    virtual QString ProductSelectionText() = 0;
    virtual void ProductSelection_Click() = 0;
    virtual int TimeSelectionListCount() = 0;
    virtual QString TimeSelectionText() = 0;
    virtual void ThumbnailDisplay(const QString &Prefix, const QString &Site) = 0;
    virtual void NexradLoad(const QString &Prefix, const QString &Site) = 0;
    virtual void SetChannelEnabled(bool Enabled) = 0;
    virtual void SetTimeValue(const QString &Text) = 0;
    virtual void TornadoButtonState(const QString &Enabled, const QString &Visible, const QString &Picture) = 0;
    virtual void ThunderstormButtonState(const QString &Enabled, const QString &Visible, const QString &Picture) = 0;
    virtual void FloodButtonState(const QString &Enabled, const QString &Visible, const QString &Picture) = 0;
    virtual void PersonalButtonState(const QString &Enabled, const QString &Visible, const QString &Picture) = 0;
    // The labels of the alert area, SevereWeatherLabel and PersonalLabel.
    virtual void SetAlertLabelsVisible(bool Visible) = 0;

    // The weather player's values (product selection).
    virtual QString ProductName() = 0;
    virtual void SetProductName(const QString &Name) = 0;
    virtual void SetProductTitle(const QString &Title) = 0;
    virtual void SetFrameOffset(int Offset) = 0;
    virtual void SetTimeIndexMax(int Index) = 0;

    // The ticker window TickerForm and its view Ticker.
    virtual WorkArea SysInfoWorkArea() = 0;
    virtual void SetTickerText(const QString &Html) = 0;
    // Whether the Ticker view takes mouse input; while it does not, presses reach the window.
    virtual void SetTickerEnabled(bool Enabled) = 0;
    // Width and height of the window and its view, in pixels.
    virtual void SetTickerSize(int Width, int Height) = 0;
    virtual int TickerHeight() = 0;
    virtual void MoveTicker(int Top, int Left) = 0;
    virtual bool TickerVisible() = 0;
    virtual void ShowTicker() = 0;
    virtual void HideTicker() = 0;
    virtual void SetTickerTopMost(bool TopMost) = 0;
    // One step of the ticker's page rotation.
    virtual void TickerDisplay() = 0;
};

// The program's services: main() points this at its MainFormServices before start-up, tests
// at their own. Null until then.
inline MainLoopServices *&ProgramServices()
{
    static MainLoopServices *services = nullptr;
    return services;
}
