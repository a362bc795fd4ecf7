#include "player/StartUp.h"

#include "core/CacheDataFile.h"
#include "core/ProgramHooks.h"
#include "core/RuntimeError.h"
#include "core/WeatherState.h"
#include "platform/ActionQueue.h"
#include "platform/EventLoopTurn.h"
#include "player/MainLoopServices.h"
#include "alerts/TickerDocking.h"

#include <array>

namespace {

constexpr int ChainSteps = 13;

bool OptionOn(OptionBox box)
{
    return State().SystemOptions.value(box) == 1;
}

// Step k sets the bar to k, then the status text where the step has one, then does its work.
// The window gets a turn of the event loop first, so it shows the bar and the text moved on.
void Step(MainLoopServices &s, int value)
{
    s.SetProgressValue(value);
    const QString status = StartUpStepStatus(value);
    if (!status.isEmpty())
        s.SetSoftwareStatus(status);
    LetEventLoopTurn();
}

void RunChain(MainLoopServices &s)
{
    s.SetProgressMax(ChainSteps);
    s.SetProgressValue(0);
    s.ShowProgressWindow();

    Step(s, 0);
    s.GetServerMeta();
    s.GetProductList();
    Step(s, 1);
    s.GetSectorList();
    Step(s, 2);
    s.DownloadCurrentConditions();
    Step(s, 3);
    s.DownloadForecasts(0);
    Step(s, 4);
    s.GetPeriod(0);
    Step(s, 5);
    s.GetAlmanac();
    Step(s, 6);
    s.DownloadNexradImages(0);
    Step(s, 7);
    s.GetAvailableCategories();
    Step(s, 8);
    s.DownloadServerMessages();
    s.RotateServerMessages();
    s.SetSoftwareStatus(QStringLiteral("saving"));
    LetEventLoopTurn();
    s.SaveAllSettingsInBackground();
    Step(s, 9);
    s.SetLocationSelectionIndex(State().LocationIndex);
    Step(s, 10);
    s.ShowMainWindow();
    Step(s, 11);
    s.CheckNWSAlerts();
    Step(s, 12);
    s.CheckPersonalAlerts();
    Step(s, 13);
}

void AfterChain(MainLoopServices &s)
{
    const AlertScrolls &alerts = State().Alerts;
    if (alerts.NWSScrollActive == 0 && alerts.PersonalScrollActive == 0)
        s.TickerDisplay();
    if (OptionOn(OptionBox::ShowTicker)) {
        s.ShowTicker();
        if (OptionOn(OptionBox::AlwaysOnTop))
            s.SetTickerTopMost(true);
    }
    s.EnableClock();
    s.EnableUpdateTimer();
}

// A start with no forecast held, none cached and none received, leaves an empty window: say
// why, rather than nothing. The update timer tries again at its periods, also while the
// message is shown: it is told once the start-up has ended.
void ReportMissingWeather()
{
    if (State().ModelLocal.isEmpty())
        RunWhenIdle([] { MsgBox(NoWeatherMessage, MsgBoxButtons::OKOnly, MsgBoxIcon::Exclamation); });
}

// Every path that keeps the program running ends here.
void Finish(MainLoopServices &s)
{
    s.HideProgressWindow();
    s.SetProgressValue(0);
    State().Player.LocalRadarView = QStringLiteral("True");
}

void RunStartUp(MainLoopServices &s)
{
    if (s.AnotherInstanceRuns()) {
        s.EndProgram();
        return;
    }
    s.SetAppPath();
    if (!s.IsSmallFonts()) {
        // Only the notice runs; its OK ends the program.
        s.ShowSystemFontForm();
        Finish(s);
        return;
    }
    s.CheckServer(0);
    s.ShapeMainWindow();
    s.AttachWindowStyles();
    s.LoadAllSettings();
    PrepareTicker(s);
    s.SendUserProfile();
    if (!State().hasLocations()) {
        // First run: the wizard's Done downloads, shows the windows and starts the timers.
        s.AddLocation(0);
        Finish(s);
        return;
    }
    RunChain(s);
    AfterChain(s);
    Finish(s);
    ReportMissingWeather();
}

} // namespace

QString RunningElsewhereMessage(const QString &host)
{
    const QString where = host.isEmpty() ? QStringLiteral("another computer") : QStringLiteral("the computer ") + host;
    return QStringLiteral("ERROR: Skyvane is already running with your settings on %1, or in another session. "
                          "Close it there, then start Skyvane again.")
        .arg(where);
}

QString StartUpStepStatus(int step)
{
    static const std::array<const char *, ChainSteps + 1> texts = {
        "connecting to Skyvane Server",
        "receiving sector data",
        "receiving current conditions",
        "receiving forecasts",
        "processing forecasts",
        "processing almanac",
        "receiving NEXRAD radar",
        "updating products",
        "",
        "updating display",
        "receiving sponsor",
        "checking warnings",
        "checking personal forecast alerts",
        "",
    };
    if (step < 0 || step > ChainSteps)
        return QString();
    return QString::fromLatin1(texts[static_cast<size_t>(step)]);
}

void Form_Load(MainLoopServices &services)
{
    try {
        RunStartUp(services);
    } catch (const RuntimeError &) {
        // The cache may be what failed: start from nothing next time.
        KillDataFile();
        services.EndProgram();
    }
}
