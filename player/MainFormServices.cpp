/*
 * Carries each call of the start-up sequence and the two timers to the window or procedure that
 * does the work. Most members forward in one line, either to a widget of the main window, the
 * ticker or the options window, or to a free function of the same name. The leading :: on those
 * calls is needed: without it the name would find the member itself and recurse. Ticks run from
 * the timers through ClockTick and UpdateTimerTick into procedures that receive this object and
 * call back through it. Weather and player data stay in State(), so little is kept here.
 */
#include "player/MainFormServices.h"

#include "alerts/AlertChecks.h"
#include "alerts/ServerMessages.h"
#include "alerts/TickerForm.h"
#include "alerts/TickerRotation.h"
#include "core/AllSettings.h"
#include "core/CatalogueFiles.h"
#include "core/CurrentConditions.h"
#include "core/ForecastDownload.h"
#include "core/NexradDownload.h"
#include "core/ProgramHooks.h"
#include "core/ProgressWindowState.h"
#include "core/RuntimeError.h"
#include "core/ServerTable.h"
#include "core/TempPurge.h"
#include "core/UserProfile.h"
#include "core/WeatherState.h"
#include "data/Resources.h"
#include "platform/SingleInstance.h"
#include "platform/SysInfo.h"
#include "platform/widgets/DropDownList.h"
#include "platform/widgets/HtmlView.h"
#include "platform/widgets/PageSound.h"
#include "platform/widgets/ServerPictures.h"
#include "platform/widgets/ShowAfterPaint.h"
#include "platform/widgets/WidgetActions.h"
#include "platform/widgets/WindowSurface.h"
#include "player/AppFolder.h"
#include "player/DisplayCheck.h"
#include "player/InitializingWindow.h"
#include "player/MainForm.h"
#include "player/StartUp.h"
#include "player/SystemFontForm.h"
#include "player/UpdateScheduler.h"
#include "player/WindowRegion.h"
#include "player/WindowStyle.h"
#include "products/Almanac.h"
#include "products/ConditionsPanel.h"
#include "products/ForecastPeriods.h"
#include "products/HourIndex.h"
#include "setup/SetupWizard.h"
#include "setup/SystemOptionsForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace {

// Created once by AttachWindowStyles and not deleted here. While it is null, SetTickerTopMost does
// nothing.
WindowStyle *g_tickerWindowStyle = nullptr;

// The window is fetched at each call and not stored, so building the services object does not
// touch it.
MainForm &Form()
{
    return MainForm::Instance();
}

TickerForm &Ticker()
{
    return TickerForm::Instance();
}

} // namespace

WindowStyle *TickerWindowStyle()
{
    return g_tickerWindowStyle;
}

MainFormServices::MainFormServices(SingleInstance &instance) : m_instance(instance) {}

// Turns three outcomes of the claim into two. Both outcomes in which another copy holds the claim
// give true; they differ only in whether the user gets a message here.
bool MainFormServices::AnotherInstanceRuns()
{
    switch (m_instance.claim()) {
    case SingleInstance::Claim::Runs:
        return false;
    case SingleInstance::Claim::HandedOver:
        return true;
    case SingleInstance::Claim::RunningElsewhere:
        // A copy this one cannot bring to the front: say where it runs, rather than nothing.
        MsgBox(RunningElsewhereMessage(m_instance.runningHost()), MsgBoxButtons::OKOnly, MsgBoxIcon::Critical);
        return true;
    }
    // Reached only by a value outside the enumerators. It counts as another copy running, and
    // without it the function could end with no return value.
    return true;
}

// The order matters. The path is stored first because the later steps read it from State(), and
// the folder must be ready before the resources are laid out in it and its wav folder is named to
// PageSound.
void MainFormServices::SetAppPath()
{
    State().AppPath = DefaultAppPath();
    if (!PrepareAppFolder(State().AppPath)) {
        // Nothing can be kept without it: say so where the user looks, and end.
        MsgBox(DataFolderMessage(State().AppPath), MsgBoxButtons::OKOnly, MsgBoxIcon::Critical);
        ::EndProgram(1);
    }
    // The pictures and the sound, where an installer would have put them.
    LayOutResources(State().AppPath);
    // Pages may play only the sounds laid out here.
    PageSound::SetSoundFolder(State().AppPath + QStringLiteral("/wav"));
    // The banners may show pictures from the servers the server table names, and from no other
    // host; the table is read at each picture, so a reloaded one counts at once.
    SetServerPictureHosts([] {
        // The lambda captures nothing and asks State() anew at each call. Capturing a copy of the
        // table would freeze the host list at start-up.
        const HostsTable &hosts = State().Hosts;
        return QStringList{hosts.FileServer,     hosts.ProductServer, hosts.UserServer, hosts.MessageServer,
                           hosts.ForecastServer, hosts.ImageServer,   hosts.UpdateServer, hosts.HelpServer,
                           hosts.SupportServer,  hosts.ShareServer};
    });
}

bool MainFormServices::IsSmallFonts() { return ::IsSmallFonts(); }

void MainFormServices::ShowSystemFontForm()
{
    SystemFontForm &notice = SystemFontForm::Instance();
    // Set before the window is shown, so the notice has its way to end the program from the moment
    // it can be used.
    notice.EndProgram = [] { ::EndProgram(); };
    notice.show();
}

void MainFormServices::CheckServer(int Mode) { ::CheckServer(Mode); }

void MainFormServices::ShapeMainWindow()
{
    Form().ApplyWindowRegion(MakeWindowRegion(800, 590, 1, 1, 0, 0));
    PrepareWindowSurface(Form());
}

// May be called again: the null checks keep a helper that exists, while SetClient runs each time.
// The main window's helper is stored in the form, the ticker's in this file's variable.
void MainFormServices::AttachWindowStyles()
{
    MainForm &form = Form();
    if (!form.MainWindowStyle)
        form.MainWindowStyle = new WindowStyle(&form);
    form.MainWindowStyle->SetClient(&form);
    if (!g_tickerWindowStyle)
        g_tickerWindowStyle = new WindowStyle(&Ticker());
    g_tickerWindowStyle->SetClient(&Ticker());
}

void MainFormServices::LoadAllSettings() { ::LoadAllSettings(); }
// Unlike its neighbours, this goes to a procedure of another name, the one that tells the user
// when saving fails.
void MainFormServices::SaveAllSettings() { SaveAllSettingsTellingFailure(); }
void MainFormServices::SaveAllSettingsInBackground() { ::SaveAllSettingsInBackground(); }
void MainFormServices::SaveLocationsInBackground() { ::SaveLocationsInBackground(); }
void MainFormServices::SendUserProfile() { ::SendUserProfile(); }
void MainFormServices::AddLocation(int Slot) { ::AddLocation(Slot); }
void MainFormServices::EditLocation(int Index) { ::EditLocation(Index); }
bool MainFormServices::SetupWizardOpen() { return ::SetupWizardOpen(); }
void MainFormServices::EndProgram() { ::EndProgram(); }

// The progress calls write to InitializingForm(), not to the window class. The window itself is
// first asked for here in ShowProgressWindow.
void MainFormServices::SetProgressMax(int Max) { InitializingForm().setProgressMax(Max); }
void MainFormServices::SetProgressValue(int Value) { InitializingForm().setProgressValue(Value); }
void MainFormServices::SetSoftwareStatus(const QString &Text) { InitializingForm().setSoftwareStatus(Text); }

void MainFormServices::ShowProgressWindow()
{
    InitializingWindow::Instance(); // the view follows the state from here on
    InitializingForm().show();
}

void MainFormServices::HideProgressWindow() { InitializingForm().hide(); }

void MainFormServices::GetServerMeta() { ::GetServerMeta(); }
void MainFormServices::GetProductList() { ::GetProductList(); }
void MainFormServices::GetSectorList() { ::GetSectorList(); }
void MainFormServices::DownloadCurrentConditions() { ::DownloadCurrentConditions(); }
void MainFormServices::DownloadForecasts(int Mode) { ::DownloadForecasts(Mode); }
void MainFormServices::DownloadNexradImages(int Mode) { ::DownloadNexradImages(Mode); }
void MainFormServices::PurgeTempFiles() { ::PurgeTempFiles(); }
void MainFormServices::GetPeriod(int Mode) { ::GetPeriod(Mode); }
void MainFormServices::GetAlmanac() { ::GetAlmanac(); }
void MainFormServices::CurrentConditions()
{
    ::CurrentConditions(*Form().CurrentConditionsCity, *Form().WeatherConditionsBanner);
}
void MainFormServices::SetTickerHourIndex() { ::SetTickerHourIndex(); }
void MainFormServices::DownloadServerMessages() { ::DownloadServerMessages(); }
// Passes this object along, so the procedure can set the message views through the same interface,
// as the sponsor message and TickerDisplay do.
void MainFormServices::RotateServerMessages() { ::RotateServerMessages(*this); }
void MainFormServices::ShowAlertSponsorMessage() { ::ShowAlertSponsorMessage(*this); }
void MainFormServices::CheckNWSAlerts() { ::CheckNWSAlerts(); }
void MainFormServices::CheckPersonalAlerts() { ::CheckPersonalAlerts(); }

void MainFormServices::GetAvailableCategories() { Form().GetAvailableCategories(); }

void MainFormServices::SetLocationSelectionIndex(int Index)
{
    // Sets the index in the shared state, not on a widget of the main window.
    State().LocationSelection.setListIndex(Index);
}

void MainFormServices::ShowMainWindow() { Form().ShowWindow(); }
// Qt still reports a minimized window as visible, so the second test is needed for a window the
// user cannot see.
bool MainFormServices::MainWindowVisible() { return Form().isVisible() && !Form().isMinimized(); }
void MainFormServices::BringMainWindowToFront() { Form().BringToFront(); }

void MainFormServices::SetMainWindowTopMost(bool TopMost)
{
    // Before AttachWindowStyles has run there is no helper; the request is then dropped, not
    // remembered for later.
    if (Form().MainWindowStyle)
        Form().MainWindowStyle->SetTopMost(TopMost);
}

namespace {

// Sponsor0 to Sponsor2 of the main window and the ticker's Sponsor4 by message slot; another
// slot is an index out of range.
HtmlView &SponsorView(int Slot)
{
    // Must come before the array is read. It admits 0 to 4, yet slot 3 has no view: its entry is
    // null and ends in the error below. The array is built at each call, so even slot 0 fetches
    // the ticker window.
    CheckIndex(Slot, 5, "Sponsor");
    HtmlView *views[] = {Form().Sponsor0, Form().Sponsor1, Form().Sponsor2, nullptr, Ticker().Sponsor4};
    if (!views[Slot])
        throw RuntimeError(QStringLiteral("no message view for slot %1").arg(Slot));
    return *views[Slot];
}

} // namespace

void MainFormServices::SetSponsorText(int Slot, const QString &Html) { SponsorView(Slot).SetText(Html); }
void MainFormServices::SetSponsorVisible(int Slot, bool Visible) { SponsorView(Slot).setVisible(Visible); }
void MainFormServices::SetSponsorEnabled(int Slot, bool Enabled) { SponsorView(Slot).setEnabled(Enabled); }
// This banner belongs to the options window and has no slot number, so it bypasses SponsorView.
void MainFormServices::SetSponsorBannerText(const QString &Html) { SystemOptionsForm::Instance().SponsorBanner->SetText(Html); }
void MainFormServices::SetSponsorBannerVisible(bool Visible) { SystemOptionsForm::Instance().SponsorBanner->setVisible(Visible); }

void MainFormServices::SetCategorySelectionIndex(int Index)
{
    // A refused index becomes an error here, whereas CategorySelectionList answers a bad index
    // with an empty string.
    if (!Form().CategorySelection->SetListIndex(Index))
        throw RuntimeError(QStringLiteral("category %1 is not in the list").arg(Index));
}

QString MainFormServices::CategorySelectionList(int Index)
{
    const DropDownList &list = *Form().CategorySelection;
    // With three entries, 0 to 2 give their text, while -1 and 3 give an empty string. Callers can
    // therefore probe past the end without an error.
    return Index >= 0 && Index < list.ListCount() ? list.List(Index) : QString();
}

// Sets the intervals and handlers but starts nothing. The flag keeps a second call from connecting
// again, which would run every tick twice.
void MainFormServices::ConnectTimers()
{
    if (m_timersConnected)
        return;
    MainForm &form = Form();
    form.Clock->setInterval(ClockInterval);
    form.UpdateTimer->setInterval(UpdateTimerInterval);
    // The timer is also the context object, so the connection ends with it. The lambda holds a
    // bare pointer to this object, which must therefore outlive the ticking.
    QObject::connect(form.Clock, &QTimer::timeout, form.Clock, [this] { ClockTick(); });
    QObject::connect(form.UpdateTimer, &QTimer::timeout, form.UpdateTimer, [this] { UpdateTimerTick(); });
    m_timersConnected = true;
}

// Each tick is an action: one that comes while another action runs is held until it ends.
void MainFormServices::UpdateTimerTick()
{
    RunTickAction(*Form().UpdateTimer, [this] { UpdateTimer_Timer(*this); });
}

void MainFormServices::ClockTick()
{
    RunTickAction(*Form().Clock, [this] { Clock_Timer(*this); });
}

void MainFormServices::EnableClock()
{
    // Comes before start() because a QTimer left at its default interval of 0 fires on every pass
    // of the event loop. Calling this on a running clock starts its interval afresh.
    ConnectTimers();
    Form().Clock->start();
}

void MainFormServices::EnableUpdateTimer()
{
    ConnectTimers();
    Form().UpdateTimer->start();
}

bool MainFormServices::ImageForwardTimerEnabled() { return Form().ImageForwardTimer->isActive(); }
QString MainFormServices::CategorySelectionText() { return Form().CategorySelection->Text(); }
QString MainFormServices::ProductSelectionText() { return Form().ProductSelection->Text(); }
void MainFormServices::ProductSelection_Click() { Form().ProductSelection_Click(); }
int MainFormServices::TimeSelectionListCount() { return Form().TimeSelection->ListCount(); }
QString MainFormServices::TimeSelectionText() { return Form().TimeSelection->Text(); }
void MainFormServices::ThumbnailDisplay(const QString &Prefix, const QString &Site)
{
    Form().ThumbnailDisplay(Prefix, Site);
}
void MainFormServices::NexradLoad(const QString &Prefix, const QString &Site) { Form().NexradLoad(Prefix, Site); }
void MainFormServices::SetChannelEnabled(bool Enabled) { Form().Channel->setEnabled(Enabled); }
void MainFormServices::SetTimeValue(const QString &Text) { Form().TimeValue->setText(Text); }

// The three strings are the enabled state, the visible state and the picture, in that order, and
// are passed on unchanged. The other three button calls work alike.
void MainFormServices::TornadoButtonState(const QString &E, const QString &V, const QString &P)
{
    Form().TornadoButtonState(E, V, P);
}
void MainFormServices::ThunderstormButtonState(const QString &E, const QString &V, const QString &P)
{
    Form().ThunderstormButtonState(E, V, P);
}
void MainFormServices::FloodButtonState(const QString &E, const QString &V, const QString &P)
{
    Form().FloodButtonState(E, V, P);
}
void MainFormServices::PersonalButtonState(const QString &E, const QString &V, const QString &P)
{
    Form().PersonalButtonState(E, V, P);
}

void MainFormServices::SetAlertLabelsVisible(bool Visible)
{
    Form().SevereWeatherLabel->setVisible(Visible);
    Form().PersonalLabel->setVisible(Visible);
}

QString MainFormServices::ProductName() { return State().Player.ProductName; }
// Changes the stored name only. The title line on the window is separate and needs
// SetProductTitle.
void MainFormServices::SetProductName(const QString &Name) { State().Player.ProductName = Name; }
void MainFormServices::SetProductTitle(const QString &Title) { Form().ProductTitle->setText(Title); }
void MainFormServices::SetFrameOffset(int Offset) { State().Player.FrameOffset = Offset; }
void MainFormServices::SetTimeIndexMax(int Index) { State().Player.TimeIndexMax = Index; }

WorkArea MainFormServices::SysInfoWorkArea()
{
    const QRect area = SysInfo::WorkArea();
    // The order is top, height, width, and the left edge is not passed on. An area with top 30,
    // height 1040 and width 1920 becomes {30, 1040, 1920}.
    return WorkArea{area.top(), area.height(), area.width()};
}

void MainFormServices::SetTickerText(const QString &Html) { Ticker().Ticker->SetText(Html); }
void MainFormServices::SetTickerEnabled(bool Enabled) { Ticker().Ticker->setEnabled(Enabled); }
void MainFormServices::SetTickerSize(int Width, int Height)
{
    Ticker().SetTickerSize(Width, Height);
    // The surface is prepared after the resize, just as ShapeMainWindow prepares the main window's
    // after its region is applied.
    PrepareWindowSurface(Ticker());
}
int MainFormServices::TickerHeight() { return Ticker().height(); }
// The interface takes top first but Qt's move takes x first, so the arguments are swapped:
// MoveTicker(900, 0) calls move(0, 900).
void MainFormServices::MoveTicker(int Top, int Left) { Ticker().move(Left, Top); }
// A ticker still waiting for the main window's first paint counts as visible, so a caller asking
// right after ShowTicker does not take it for hidden.
bool MainFormServices::TickerVisible() { return Ticker().isVisible() || ShowPending(Ticker()); }
// Shown beside a main window that has not painted yet (the start-up shows both in one run),
// the strip follows in the turn after the main window's first paint.
void MainFormServices::ShowTicker() { ShowAfterFirstPaint(Ticker(), Form()); }

void MainFormServices::HideTicker()
{
    // A show may still be pending. Hiding alone would not stop it, and the ticker would appear
    // later in spite of this call.
    CancelPendingShow(Ticker());
    Ticker().hide();
}

void MainFormServices::SetTickerTopMost(bool TopMost)
{
    if (g_tickerWindowStyle)
        g_tickerWindowStyle->SetTopMost(TopMost);
}

void MainFormServices::TickerDisplay() { ::TickerDisplay(*this); }
