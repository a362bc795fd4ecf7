#pragma once
// Two actions of the user or a timer, the second arriving while the first yields (a turn of the
// event loop between two of its steps, or the wait of one of its downloads): the program must
// end as the two leave it one after the other. For a pair, the two run once one after the
// other; then, from the same start, the second starts at each yield of the first in turn, and
// the window (shown view, lists, the player's values, buttons, title), the messages, skyv.dat
// and the stored locations must come out the same.
//
// The program runs inside the test against skyvane-server (FaultTestBed) with three locations:
// New York, Chicago and Phoenix.

#include "core/LocationKeys.h"
#include "core/SettingsKeys.h"
#include "platform/ActionQueue.h"
#include "platform/EventLoopTurn.h"
#include "platform/widgets/HtmlView.h"
#include "platform/widgets/ImageView.h"
#include "alerts/MenuForm.h"
#include "player/PictureButton.h"
#include "setup/SetupWizard.h"
#include "setup/SetupWizardForm.h"
#include "setup/SystemOptionsForm.h"
#include "tests/player/FaultTestBed.h"

#include <QAction>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <functional>


// What a user sees and what is stored.
struct ProgramState
{
    QStringList Window;   // "name: value" lines
    QStringList Messages; // message boxes shown, in order
    QStringList Cache;    // skyv.dat's lines
    QStringList Stored;   // the stored locations and model run

    static QString List(const DropDownList &list)
    {
        QStringList entries;
        for (int i = 0; i < list.ListCount(); ++i)
            entries << list.List(i);
        return entries.join(QLatin1Char('|')) + QStringLiteral(" @") + QString::number(list.ListIndex());
    }

    static QString Button(const char *name, const PictureButton &button)
    {
        return QStringLiteral("%1: %2 %3 %4")
            .arg(QLatin1String(name), button.isEnabled() ? "on" : "off", button.Visible() ? "shown" : "hidden",
                 QFileInfo(button.PicturePath()).fileName());
    }

    static ProgramState Now(const QStringList &messages)
    {
        MainForm &form = MainForm::Instance();
        const PlayerState &player = State().Player;
        ProgramState now;
        now.Window << QStringLiteral("window: ") + (form.isVisible() ? "shown" : "hidden")
                   << QStringLiteral("view: ") + (form.Display2->isHidden() ? "image" : "page")
                   << QStringLiteral("locations: ") + List(*form.LocationSelection)
                   << QStringLiteral("categories: ") + List(*form.CategorySelection)
                   << QStringLiteral("products: ") + List(*form.ProductSelection)
                   << QStringLiteral("times: ") + List(*form.TimeSelection)
                   << QStringLiteral("product: ") + player.ProductName
                   << QStringLiteral("location: %1").arg(State().LocationIndex)
                   << QStringLiteral("TimeIndexMax: %1").arg(player.TimeIndexMax)
                   << QStringLiteral("FrameOffset: %1").arg(player.FrameOffset)
                   << QStringLiteral("title: ") + form.ProductTitle->text()
                   << Button("Back", *form.BackButton) << Button("Next", *form.NextButton)
                   << Button("Play", *form.PlayButton) << Button("Stop", *form.StopButton)
                   << Button("Local", *form.LocalButton) << Button("National", *form.NationalButton)
                   << Button("ZoomIn", *form.ZoomInButton) << Button("ZoomOut", *form.ZoomOutButton)
                   << Button("Area", *form.AreaZoomButton) << Button("Reset", *form.ResetButton)
                   << Button("Legend", *form.LegendButton)
                   << QStringLiteral("wizard: ") + (SetupWizardOpen() ? "open" : "closed");
        now.Messages = messages;
        QFile cache(State().AppPath + QStringLiteral("/skyv.dat"));
        if (cache.open(QIODevice::ReadOnly))
            now.Cache = QString::fromLatin1(cache.readAll()).split(QStringLiteral("\r\n"));
        const auto stored = [](const QString &key, const char *name) {
            QString value = QStringLiteral("(none)");
            SettingsStore::read(SettingsHive::CurrentUser, key, QLatin1String(name), value);
            return QLatin1String(name) + QStringLiteral(": ") + value;
        };
        now.Stored << stored(SettingsKeyPath, "LocationIndexMax") << stored(SettingsKeyPath, "ModelLocal");
        for (int slot = 0; slot < LocationSlots; ++slot)
            now.Stored << stored(LocationKeyPath(slot), "ZipCode") << stored(LocationKeyPath(slot), "Title");
        return now;
    }

    // Empty when the two are the same; else the first differences.
    QString Differences(const ProgramState &expected) const
    {
        QStringList found;
        const auto compare = [&](const char *what, const QStringList &mine, const QStringList &theirs) {
            if (mine.size() != theirs.size())
                found << QStringLiteral("%1: %2 lines, expected %3").arg(QLatin1String(what)).arg(mine.size()).arg(theirs.size());
            for (int i = 0; i < std::min(mine.size(), theirs.size()) && found.size() < 6; ++i)
                if (mine[i] != theirs[i])
                    found << QStringLiteral("%1 line %2: \"%3\", expected \"%4\"")
                                 .arg(QLatin1String(what)).arg(i).arg(mine[i].left(160), theirs[i].left(160));
        };
        compare("window", Window, expected.Window);
        compare("messages", Messages, expected.Messages);
        compare("skyv.dat", Cache, expected.Cache);
        compare("settings", Stored, expected.Stored);
        return found.join(QLatin1Char('\n'));
    }
};

inline SetupWizardForm &Wizard()
{
    return SetupWizardForm::Instance();
}

// The user's choice of an entry of a list (nothing when the list does not hold it).
inline void ChooseIndex(DropDownList &list, int index)
{
    if (index < 0 || index >= list.ListCount())
        return;
    list.setCurrentIndex(index);
    emit list.activated(index);
}

// The product list's entry of a product, "001 Hourly Planner", by its name.
inline void ChooseProduct(const QString &name)
{
    DropDownList &list = *MainForm::Instance().ProductSelection;
    for (int i = 0; i < list.ListCount(); ++i)
        if (list.List(i).mid(4) == name)
            return ChooseIndex(list, i);
}

// Next pressed until the wizard's last frame, where it reads Done.
inline void NextUntilDone()
{
    for (int i = 0; i < 10 && Wizard().NextButton->text() != QLatin1String("Done"); ++i)
        Wizard().NextButton->click();
}

// An action as the user or a timer starts it, and what must be in place before (a wizard open
// and filled in, a new model run at the server).
struct Action
{
    std::function<void(FaultTestBed &)> Prepare;
    std::function<void(FaultTestBed &)> Start;
};

inline const QMap<QString, Action> &Actions()
{
    static const auto chosenTime = std::make_shared<QString>();
    static const QMap<QString, Action> actions = {
        {"Hourly Planner", {{}, [](FaultTestBed &) { ChooseProduct("Hourly Planner"); }}},
        {"Weekly Planner", {{}, [](FaultTestBed &) { ChooseProduct("Weekly Planner"); }}},
        {"Historical Conditions",
         {{}, [](FaultTestBed &) { ChooseProduct("Historical Conditions"); }}},
        {"Forecast Maps", {{}, [](FaultTestBed &) { ChooseIndex(*MainForm::Instance().CategorySelection, 1); }}},
        {"location 2", {{}, [](FaultTestBed &) { ChooseIndex(*MainForm::Instance().LocationSelection, 2); }}},
        // The time the user sees as the fourth when the case starts, also if the list is built
        // anew before the click is taken.
        {"time 3",
         {[](FaultTestBed &) { *chosenTime = MainForm::Instance().TimeSelection->List(3); },
          [](FaultTestBed &) {
              DropDownList &list = *MainForm::Instance().TimeSelection;
              ChooseIndex(list, list.findText(*chosenTime));
          }}},
        {"remove location 1", {{}, [](FaultTestBed &) { MenuForm::Instance().DeleteLocationTitle[1]->trigger(); }}},
        {"remove location 2", {{}, [](FaultTestBed &) { MenuForm::Instance().DeleteLocationTitle[2]->trigger(); }}},
        {"Done adding Anchorage",
         {[](FaultTestBed &) {
              AddLocation(State().lastSlot() + 1);
              Wizard().ZipCodeInput->setText(QStringLiteral("99501"));
              NextUntilDone();
          },
          [](FaultTestBed &) { Wizard().NextButton->click(); }}},
        {"Done editing location 0",
         {[](FaultTestBed &) {
              EditLocation(0);
              NextUntilDone();
              Wizard().TitleResult->setText(QStringLiteral("Home"));
          },
          [](FaultTestBed &) { Wizard().NextButton->click(); }}},
        {"Options OK",
         {[](FaultTestBed &) {
              State().SystemOptions.setText(OptionText::Email1Value, QStringLiteral("user@example.com"));
              State().SystemOptions.setText(OptionText::Email2Value, QStringLiteral("user@example.com"));
              SystemOptionsForm::Instance().show();
          },
          [](FaultTestBed &) { SystemOptionsForm::Instance().OKButton->click(); }}},
        {"update tick with a new model run",
         {[](FaultTestBed &bed) {
              // The server's next run is out, and the tick finds the forecast and the current
              // conditions due.
              bed.setClock(FaultTestBed::LaterClock);
              SchedulerCounters &counters = State().Scheduler;
              counters.ForecastElapsed = counters.CurrentConditionsElapsed = 1 << 20;
          },
          [](FaultTestBed &bed) { static_cast<MainFormServices &>(bed.services()).UpdateTimerTick(); }}},
        {"close the main window", {{}, [](FaultTestBed &) { MainForm::Instance().close(); }}},
    };
    return actions;
}

// The program with its three locations, and the pairs run on it.
class ActionPairs
{
public:
    FaultTestBed Bed;

    bool setUp()
    {
        if (!Bed.setUp({FiveLocations[0], FiveLocations[1], FiveLocations[2]}))
            return false;
        // Removals are confirmed.
        Hooks().MsgBox = [this](const QString &prompt, MsgBoxButtons buttons, MsgBoxIcon) {
            Bed.Messages << prompt;
            return buttons == MsgBoxButtons::YesNo ? MsgBoxResult::Yes : MsgBoxResult::OK;
        };
        return Bed.goodStart();
    }

    void tearDown()
    {
        WatchYields({});
        Bed.tearDown();
    }

    // A table of pairs, a row "<first>, then <second>" for each second action of each first.
    static void AddRows(const QList<QPair<const char *, QStringList>> &pairs)
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        for (const auto &[first, seconds] : pairs)
            for (const QString &second : seconds)
                QTest::addRow("%s, then %s", first, qPrintable(second)) << QString::fromLatin1(first) << second;
    }

    // The pair of the table's row, as differencesOfPair runs it.
    QString differencesOfRow()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        return differencesOfPair(first, second);
    }

    // Runs the pair one after the other, then with the second at each yield of the first; empty
    // when every run came out as the one after the other, else what differed.
    QString differencesOfPair(const QString &first, const QString &second)
    {
        const Action &a = Actions()[first];
        const Action &b = Actions()[second];
        int yields = 0;
        const ProgramState oneAfterTheOther = runPair(a, &b, -1, &yields);
        if (oneAfterTheOther.Window.contains(SetUpFailed))
            return SetUpFailed;
        QStringList faults;
        for (int at = 0; at < yields; ++at) {
            bool started = false;
            const ProgramState inside = runPair(a, &b, at, nullptr, &started);
            if (!started)
                faults << QStringLiteral("the second action never started at yield %1").arg(at);
            const QString differences = inside.Differences(oneAfterTheOther);
            if (!differences.isEmpty())
                faults << QStringLiteral("started at yield %1 of %2:\n%3").arg(at).arg(yields).arg(differences);
        }
        return faults.join(QLatin1Char('\n'));
    }

    static inline const QString SetUpFailed = QStringLiteral("the case could not be set up");

    // Lets whatever the actions left waiting run, and their files reach the disk.
    static bool Settle()
    {
        const QDeadlineTimer deadline(60000);
        do {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            FinishBackgroundWrites();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        } while ((ActionsPending() || BackgroundWritesPending()) && !deadline.hasExpired());
        return !ActionsPending();
    }

    // The program as it starts from the kept files, its timers running but far from a tick, so
    // that only the actions of the case run.
    bool restart()
    {
        WatchYields({});
        ForgetHeldActions();
        SetupWizardForm::Instance().hide();
        SystemOptionsForm::Instance().hide();
        if (!Bed.startAgainFromGoodStart(FaultTestBed::GoodStartClock))
            return false;
        if (!Bed.run([&] { RunAction(nullptr, [&] { Form_Load(Bed.services()); }); }) || !Settle())
            return false;
        MainForm &form = MainForm::Instance();
        form.UpdateTimer->start(3600 * 1000);
        form.Clock->start(3600 * 1000);
        Bed.Messages.clear();
        return true;
    }

    // Runs `first`; with `second`, starts it at yield `at` of the first (counted from 0), or
    // after it when `at` is negative. Returns what came of it; `yields` gets the number of
    // yields of the first and `started` whether the second started.
    ProgramState runPair(const Action &first, const Action *second, int at, int *yields = nullptr,
                         bool *started = nullptr)
    {
        ProgramState failed;
        failed.Window << SetUpFailed;
        if (!restart())
            return failed;
        if (first.Prepare)
            first.Prepare(Bed);
        if (second && second->Prepare)
            second->Prepare(Bed);
        if (!Settle())
            return failed;
        Bed.Messages.clear();
        int count = 0;
        bool secondStarted = false;
        WatchYields([&](YieldPoint) {
            if (second && !secondStarted && count == at) {
                secondStarted = true;
                second->Start(Bed);
            }
            ++count;
        });
        Bed.run([&] { first.Start(Bed); });
        WatchYields({});
        if (second && at < 0) {
            secondStarted = true;
            Bed.run([&] { second->Start(Bed); });
        }
        Settle();
        if (yields)
            *yields = count;
        if (started)
            *started = secondStarted;
        FaultTestBed::StopTimers();
        return ProgramState::Now(Bed.Messages);
    }
};
