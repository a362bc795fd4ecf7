// Shows the options dialog's tabs and the ticker strip with its pages on the present X display
// and saves a PNG of each into the folder given as the first argument. Settings and data go
// where XDG_CONFIG_HOME and XDG_DATA_HOME point; the caller gives it folders of its own.

#include "alerts/ScrollPages.h"
#include "alerts/TickerDocking.h"
#include "alerts/TickerForm.h"
#include "alerts/TickerPages.h"
#include "alerts/TickerRotation.h"
#include "core/SettingsKeys.h"
#include "core/WeatherState.h"
#include "data/Resources.h"
#include "platform/SingleInstance.h"
#include "platform/widgets/HtmlView.h"
#include "platform/widgets/PageSound.h"
#include "platform/widgets/ProgramFonts.h"
#include "player/MainFormServices.h"
#include "setup/SystemOptionsForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <cstdio>

namespace {

// Set once in main before the first Save, which builds its file paths from it.
QString g_folder;

// Copies the part of the screen that the window covers instead of rendering the widget, so the
// shot shows what is really on display, with the window frame and anything lying on top.
void Save(QWidget &window, const QString &name)
{
    // qWait keeps the event loop running, so pending layout and painting happen before the grab; a
    // plain sleep would hold them up.
    QTest::qWait(400);
    // The frame's geometry is in screen coordinates, which fits grabbing from window 0, the whole
    // screen.
    const QRect area = window.frameGeometry();
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    const QString file = QDir(g_folder).filePath(name + QStringLiteral(".png"));
    shot.save(file);
    std::printf("%s %dx%d at %d,%d\n", qPrintable(file), area.width(), area.height(), area.x(), area.y());
}

// The path is built from AppPath at the time of the call, so AppPath must be set before the tables
// are filled.
QString Icon(const char *name)
{
    return State().AppPath + QStringLiteral("/icons/") + QLatin1String(name);
}

// A winter afternoon in Chicago with long texts where the pages have them.
void FillTables()
{
    WeatherState &state = State();
    LocationProfile &profile = state.LocationProfiles[0];
    profile[Profile::City] = QStringLiteral("Chicago");
    profile[Profile::State] = QStringLiteral("IL");
    profile[Profile::TimeZone] = QStringLiteral("-6");
    profile[Profile::Dst] = QStringLiteral("1");
    profile[Profile::Title] = QStringLiteral("Chicago, IL");
    // This is the highest index and not a count, so "0" stands for one location, the only one
    // filled here.
    state.LocationIndexMax = QStringLiteral("0");

    CurrentObservation &now = state.CurrentObservations[0];
    now.City = QStringLiteral("Chicago");
    now.State = QStringLiteral("IL");
    now.Lt = QStringLiteral("1/14/2025 3:45:00 PM");
    now.Icon = Icon("smstcloud.gif");
    now.Desc = QStringLiteral("Mostly Cloudy");
    now.Tf = QStringLiteral("-12");
    now.Df = QStringLiteral("-18");
    now.Rh = QStringLiteral("100");
    now.At = QStringLiteral("-38");
    now.Wd = QStringLiteral("NNW");
    now.Ws = QStringLiteral("23");

    const char *icons[] = {"scloudy.gif", "slitesnow.gif", "smodsnow.gif", "sncloudy.gif", "snlitesno.gif", "snclear.gif"};
    for (int k = 0; k < HourlySlots; ++k) {
        HourlyForecastSlot &hour = state.HourlyForecasts[0][static_cast<size_t>(k)];
        // Slots are one hour apart from 3 PM. addSecs carries over midnight, so from k = 9 the
        // date is 1/15/2025.
        hour.Lt = QDateTime(QDate(2025, 1, 14), QTime(15, 0)).addSecs(3600LL * k).toString(QStringLiteral("M/d/yyyy h:mm:ss AP"));
        // Icons repeat after six slots and temperatures after seven, running from -12 to -18.
        hour.Icon = Icon(icons[k % 6]);
        hour.Tf = QString::number(-12 - k % 7);
    }
    state.Player.TickerHourIndex = 1;

    const char *names[] = {"Tue Night", "Wed", "Wed Night", "Thu", "Thu Night"};
    const char *periodIcons[] = {"snlitesno.gif", "smodsnow.gif", "sncloudy.gif", "spartsun.gif", "snclear.gif"};
    const char *temps[] = {"-18 F", "-5 F", "-21 F", "12 F", "-3 F"};
    // The three arrays run in step and hold five entries each, so PlannerPeriodCount must not be
    // above five.
    for (int p = 0; p < PlannerPeriodCount; ++p) {
        PlannerPeriod &period = state.PlannerPeriods[0][static_cast<size_t>(p)];
        period.Name = QLatin1String(names[p]);
        period.Icon = Icon(periodIcons[p]);
        period.Temp = QLatin1String(temps[p]);
    }

    AlmanacRecord &almanac = state.AlmanacRecords[0];
    almanac.AverageHigh = QStringLiteral("31");
    almanac.AverageLow = QStringLiteral("17");
    almanac.SunRise = QStringLiteral("7:17 AM");
    almanac.SunSet = QStringLiteral("4:44 PM");
    almanac.MoonRise = QStringLiteral("10:38 PM");
    almanac.MoonSet = QStringLiteral("10:02 AM");
}

} // namespace

// Fonts, resource files, tables and options are set up before the first window exists, because the
// pages draw on them. The ticker is then shot page by page, and the dialog tab by tab. The ticker
// stays open meanwhile, so the last steps can show what the dialog's OK did to it.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT-FOLDER\n", argv[0]);
        return 2;
    }
    g_folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(g_folder);
    LoadProgramFonts();
    std::printf("Tahoma loaded: %s\n", TahomaLoaded() ? "yes" : "no");

    // GenericDataLocation follows XDG_DATA_HOME, so the caller decides where the resources land.
    // The next three calls all depend on this path.
    State().AppPath = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/skyvane");
    LayOutResources(State().AppPath);
    PageSound::SetSoundFolder(State().AppPath + QStringLiteral("/wav"));
    FillTables();
    // Loading comes before the values set below, so that it cannot overwrite them.
    LoadOptionsKey(); // the defaults: nothing is stored yet
    State().SystemOptions.setText(OptionText::Email1Value, QStringLiteral("someone.with.a.long.name@example.com"));
    State().SystemOptions.setText(OptionText::Email2Value, QStringLiteral("someone.with.a.long.name@example.com"));
    for (OptionList list : {OptionList::NWSIndexMax, OptionList::CurrentConditionsIndexMax, OptionList::ForecastIndexMax,
                            OptionList::NexradIndexMax})
        State().SystemOptions.setListIndex(list, 2);

    SingleInstance instance;
    MainFormServices services(instance);
    // This points at a local of main, so it is good only until main returns.
    ProgramServices() = &services;
    services.AttachWindowStyles();

    TickerForm &ticker = TickerForm::Instance();
    PrepareTicker(services);
    ticker.show();
    TickerDisplay();
    Save(ticker, QStringLiteral("ticker-current"));
    // From here on pages are put straight into the view in a fixed order, so each shot holds a
    // known page.
    ticker.Ticker->SetText(HourlyForecastTickerHTML());
    Save(ticker, QStringLiteral("ticker-hourly"));
    ticker.Ticker->SetText(ThreeDayForecastTickerHTML());
    Save(ticker, QStringLiteral("ticker-3day"));
    ticker.Ticker->SetText(AlmanacTickerHTML());
    Save(ticker, QStringLiteral("ticker-almanac"));
    // The text contains <, >, & and an apostrophe, so the shot also shows how characters with a
    // meaning in HTML come out.
    ticker.Ticker->SetText(TickerScrollHTML(
        QStringLiteral("TORNADO WARNING for Cook County until 4:30 PM CST <take cover> & stay away from windows, it's coming"),
        QString(), QStringLiteral("FF0000"), QStringLiteral("FFFF00"), QStringLiteral("18")));
    Save(ticker, QStringLiteral("ticker-scroll-a"));
    // With the wait inside Save, at least 1.9 seconds lie between the two shots of this page,
    // enough to compare where the text stands.
    QTest::qWait(1500);
    Save(ticker, QStringLiteral("ticker-scroll-b"));
    ticker.Ticker->SetText(TickerScrollHTML(QStringLiteral("Wind chill below -30 F expected tonight"), QString(),
                                            QStringLiteral("FFFF00"), QStringLiteral("000000"), QStringLiteral("18")));
    // Together with the wait in Save this gives the new text about 3.4 seconds to move before its
    // single shot.
    QTest::qWait(3000);
    Save(ticker, QStringLiteral("ticker-scroll-personal"));
    TickerDisplay();

    SystemOptionsForm &dialog = SystemOptionsForm::Instance();
    dialog.show();
    const char *tabs[] = {"options-email", "options-ticker", "options-update", "options-connection"};
    // Tabs count from 1 and the names from 0, hence tab - 1. Tab 2 is the ticker's, which is
    // selected again below.
    for (int tab = 1; tab <= 4; ++tab) {
        dialog.SelectTab(tab);
        Save(dialog, QLatin1String(tabs[tab - 1]));
    }
    // OK from code: the strip moves to the top and the options are saved.
    dialog.SelectTab(2);
    // click() sends the same signals as a user's click, so the dialog's own handlers run before
    // the shot.
    dialog.TopScreenPosition->click();
    Save(dialog, QStringLiteral("options-ticker-top-checked"));
    dialog.OKButton_Click();
    // Gives the dialog time to close and the strip time to move before their state is printed.
    QTest::qWait(400);
    std::printf("dialog visible after OK: %s; strip at %d,%d %dx%d\n", dialog.isVisible() ? "yes" : "no", ticker.x(),
                ticker.y(), ticker.width(), ticker.height());
    Save(ticker, QStringLiteral("ticker-top"));
    return 0;
}
