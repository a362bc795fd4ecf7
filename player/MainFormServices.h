/*
 * Code written against MainLoopServices reaches the real program through this class, and so needs
 * to know none of the windows. Control also comes back this way: a timer's tick enters through
 * ClockTick or UpdateTimerTick, and the procedure it runs gets this object as its services.
 * AttachWindowStyles has to come before the topmost calls, which otherwise have no effect.
 * EnableClock and EnableUpdateTimer connect the timers themselves, so they need no earlier call to
 * ConnectTimers.
 */
#pragma once
// The start-up sequence's, the update timer's and the clock's calls bound to the program's
// real procedures and windows.

#include "player/MainLoopServices.h"

// Only a reference and a pointer to these types appear below, so declarations are enough and their
// headers stay out of every file that includes this one.
class SingleInstance;
class WindowStyle;

class MainFormServices : public MainLoopServices
{
public:
    // Only stores the reference; no window is created and no claim is made until a member is
    // called.
    explicit MainFormServices(SingleInstance &instance);

    bool AnotherInstanceRuns() override;
    // Does not return normally when the data folder cannot be prepared: the user gets a message
    // and the program ends with code 1.
    void SetAppPath() override;
    bool IsSmallFonts() override;
    void ShowSystemFontForm() override;
    void CheckServer(int Mode) override;
    void ShapeMainWindow() override;
    void AttachWindowStyles() override;
    void LoadAllSettings() override;
    void SaveAllSettings() override;
    void SaveLocationsInBackground() override;
    void SaveAllSettingsInBackground() override;
    void SendUserProfile() override;
    void AddLocation(int Slot) override;
    void EditLocation(int Index) override;
    bool SetupWizardOpen() override;
    void EndProgram() override;
    void SetProgressMax(int Max) override;
    void SetProgressValue(int Value) override;
    void SetSoftwareStatus(const QString &Text) override;
    void ShowProgressWindow() override;
    void HideProgressWindow() override;
    void GetServerMeta() override;
    void GetProductList() override;
    void GetSectorList() override;
    void DownloadCurrentConditions() override;
    void DownloadForecasts(int Mode) override;
    void DownloadNexradImages(int Mode) override;
    void PurgeTempFiles() override;
    void GetPeriod(int Mode) override;
    void GetAlmanac() override;
    void CurrentConditions() override;
    void SetTickerHourIndex() override;
    void DownloadServerMessages() override;
    void RotateServerMessages() override;
    void ShowAlertSponsorMessage() override;
    void CheckNWSAlerts() override;
    void CheckPersonalAlerts() override;
    void GetAvailableCategories() override;
    void SetLocationSelectionIndex(int Index) override;
    void ShowMainWindow() override;
    bool MainWindowVisible() override;
    void BringMainWindowToFront() override;
    void SetMainWindowTopMost(bool TopMost) override;
    // Slots 0, 1, 2 and 4 have a view. Any other slot raises an error, in the two calls below as
    // well.
    void SetSponsorText(int Slot, const QString &Html) override;
    void SetSponsorVisible(int Slot, bool Visible) override;
    void SetSponsorEnabled(int Slot, bool Enabled) override;
    void SetSponsorBannerText(const QString &Html) override;
    void SetSponsorBannerVisible(bool Visible) override;
    // Raises an error when the list refuses the index.
    void SetCategorySelectionIndex(int Index) override;
    QString CategorySelectionList(int Index) override;
    void EnableClock() override;
    void EnableUpdateTimer() override;
    bool ImageForwardTimerEnabled() override;
    QString CategorySelectionText() override;
    QString ProductSelectionText() override;
    void ProductSelection_Click() override;
    int TimeSelectionListCount() override;
    QString TimeSelectionText() override;
    void ThumbnailDisplay(const QString &Prefix, const QString &Site) override;
    void NexradLoad(const QString &Prefix, const QString &Site) override;
    void SetChannelEnabled(bool Enabled) override;
    void SetTimeValue(const QString &Text) override;
    void TornadoButtonState(const QString &Enabled, const QString &Visible, const QString &Picture) override;
    void ThunderstormButtonState(const QString &Enabled, const QString &Visible, const QString &Picture) override;
    void FloodButtonState(const QString &Enabled, const QString &Visible, const QString &Picture) override;
    void PersonalButtonState(const QString &Enabled, const QString &Visible, const QString &Picture) override;
    void SetAlertLabelsVisible(bool Visible) override;
    QString ProductName() override;
    void SetProductName(const QString &Name) override;
    void SetProductTitle(const QString &Title) override;
    void SetFrameOffset(int Offset) override;
    void SetTimeIndexMax(int Index) override;
    WorkArea SysInfoWorkArea() override;
    void SetTickerText(const QString &Html) override;
    void SetTickerEnabled(bool Enabled) override;
    void SetTickerSize(int Width, int Height) override;
    int TickerHeight() override;
    // Top comes before left, the reverse of Qt's order.
    void MoveTicker(int Top, int Left) override;
    bool TickerVisible() override;
    // The ticker may appear only after this returns; HideTicker also withdraws a show that is
    // still waiting.
    void ShowTicker() override;
    void HideTicker() override;
    void SetTickerTopMost(bool TopMost) override;
    void TickerDisplay() override;

    // The two timers run the scheduler and the clock through these services; the setup
    // wizard's Done starts them the same way.
    void ConnectTimers();
    // What a tick of each timer runs: the tick as an action.
    void UpdateTimerTick();
    void ClockTick();

private:
    // Held by reference and not owned: the guard must outlive this object.
    SingleInstance &m_instance;
    // Goes from false to true once, in ConnectTimers, and is not reset, since the connections stay
    // in place when a timer stops.
    bool m_timersConnected = false;
};

// The window-style helper attached to the ticker window; null before start-up attaches it.
WindowStyle *TickerWindowStyle();
