#pragma once
// The program inside a test, against skyvane-server, for runs in which the server's replies go
// wrong: the real start-up, main window and services, with two locations (Chicago and
// Phoenix, unless the test names others) stored as a finished setup leaves them. The HTTP clients' time limit is short, so a
// reply slower than it costs a second, not a minute. Message boxes are recorded (and answered
// OK), the program's end is recorded and stops the run at that point, and the event loop's
// longest stall is measured while a step runs.
//
// A good start is made once and its files (settings, skyv.dat, temp folder) are kept; each
// case starts again from them with the server's clock six hours on, so that new observations
// and a new model run are there to fetch and the faulted replies are really asked for.

#include "platform/BackgroundWrites.h"
#include "core/AllSettings.h"
#include "core/ProgramHooks.h"
#include "core/ServerTable.h"
#include "core/WeatherState.h"
#include "platform/HttpClient.h"
#include "platform/SettingsStore.h"
#include "platform/widgets/DropDownList.h"
#include "platform/SingleInstance.h"
#include "player/MainForm.h"
#include "player/MainFormServices.h"
#include "player/StartUp.h"
#include "tests/support/LocalServer.h"
#include "tests/support/SetUpLocations.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <memory>

// Thrown by the recorded program end, so the run stops where the program would have ended.
struct ProgramEnded
{
};

// What the program holds of the weather, to compare before and after a fault.
struct HeldWeather
{
    QStringList ConditionsLt;   // per location
    QStringList HourlyUt;       // first hourly period per location
    QStringList ExtendedUt;     // first extended period per location
    QStringList SunRise;
    QString ModelLocal;
    QString Catalogue;
    QString Sectors;
    QStringList RadarFrames;    // nexr.*.png in the temp folder

    static HeldWeather Now()
    {
        const WeatherState &s = State();
        HeldWeather held;
        for (int slot = 0; slot <= s.lastSlot(); ++slot) {
            held.ConditionsLt << s.CurrentObservations[slot].Lt;
            held.HourlyUt << s.HourlyForecasts[slot][0].Ut;
            held.ExtendedUt << s.ExtendedForecasts[slot][0].Ut;
            held.SunRise << s.AlmanacRecords[slot].SunRise;
        }
        held.ModelLocal = s.ModelLocal;
        held.Catalogue = s.ProductCatalogueText;
        held.Sectors = s.SectorListText;
        held.RadarFrames = QDir(s.AppPath + QStringLiteral("/temp")).entryList({QStringLiteral("nexr.*.png")});
        return held;
    }

    // Empty when every location has conditions, forecasts and an almanac, and the catalogue,
    // the sector list and radar frames are there; else what is missing.
    QString Missing() const
    {
        QStringList missing;
        const auto each = [&](const QStringList &values, const char *what) {
            if (values.isEmpty() || values.contains(QString()))
                missing << QLatin1String(what);
        };
        each(ConditionsLt, "conditions");
        each(HourlyUt, "hourly forecast");
        each(ExtendedUt, "extended forecast");
        each(SunRise, "almanac");
        if (ModelLocal.isEmpty())
            missing << QStringLiteral("model run");
        if (Catalogue.isEmpty())
            missing << QStringLiteral("catalogue");
        if (Sectors.isEmpty())
            missing << QStringLiteral("sectors");
        if (RadarFrames.isEmpty())
            missing << QStringLiteral("radar");
        return missing.join(QStringLiteral(", "));
    }
};

class FaultTestBed
{
public:
    // The HTTP clients' time limit here, and a delay that outlasts it.
    static constexpr std::chrono::milliseconds TimeLimit{1500};
    static constexpr int SlowReplyMs = 4000;

    LocalServer Server;
    QTemporaryDir Home;
    QTemporaryDir Kept;     // the files of the good start
    QStringList Messages;   // message boxes shown, in order
    bool Ended = false;
    qint64 LongestStallMs = 0;

    bool setUp(const QList<Place> &places = {Chicago, Phoenix})
    {
        if (!Server.start({QStringLiteral("--clock"), QLatin1String(GoodStartClock)}))
            return false;
        for (const char *folder : {"config", "data", "run"})
            QDir().mkpath(Home.filePath(QLatin1String(folder)));
        QFile::setPermissions(Home.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_CONFIG_HOME", Home.filePath("config").toLocal8Bit());
        qputenv("XDG_DATA_HOME", Home.filePath("data").toLocal8Bit());
        qputenv("XDG_RUNTIME_DIR", Home.filePath("run").toLocal8Bit());
        HostsAddress() = Server.hostsUrl();
        Hooks().MsgBox = [this](const QString &prompt, MsgBoxButtons, MsgBoxIcon) {
            Messages << prompt;
            return MsgBoxResult::OK;
        };
        Hooks().EndProgram = [this] {
            Ended = true;
            throw ProgramEnded{};
        };
        m_instance = std::make_unique<SingleInstance>();
        m_services = std::make_unique<MainFormServices>(*m_instance);
        ProgramServices() = m_services.get();
        StoreLocations(places, Server.baseUrl() + QStringLiteral("/nexrad"));
        MainForm &form = MainForm::Instance();
        for (HttpClient *client : {form.Http, form.HttpData, form.HttpRadar})
            client->setTransferTimeout(TimeLimit);
        return true;
    }

    void tearDown()
    {
        StopTimers();
        ProgramServices() = nullptr;
        Hooks().MsgBox = nullptr;
        Hooks().EndProgram = nullptr;
    }

    MainLoopServices &services() { return *m_services; }

    // A start with every reply good; its files are kept for the cases.
    bool goodStart()
    {
        if (!run([this] { Form_Load(*m_services); }) || !Messages.isEmpty())
            return false;
        StopTimers();
        return CopyFolder(Home.filePath("config"), Kept.filePath("config"))
            && CopyFolder(Home.filePath("data"), Kept.filePath("data"));
    }

    // The server's clock at the good start, and six hours and a minute later (a new model run
    // and new observations).
    static constexpr const char *GoodStartClock = "2025-01-15T12:00:00Z";
    static constexpr const char *LaterClock = "2025-01-15T18:01:00Z";

    // The files of the good start back in place, nothing held in memory, the server's clock at
    // `clock` and no fault, as a program started anew would find them.
    bool startAgainFromGoodStart(const char *clock = LaterClock)
    {
        StopTimers();
        // The last start's saves reach the disk before its home is set back, as they would
        // before that program ended.
        FinishBackgroundWrites();
        ForgetProgramState();
        Messages.clear();
        Ended = false;
        return RestoreFolder(Kept.filePath("config"), Home.filePath("config"))
            && RestoreFolder(Kept.filePath("data"), Home.filePath("data"))
            && Server.control(QStringLiteral("/_control/fault?clear=1"))
            && setClock(clock);
    }

    // Nothing held in memory, as in a program started anew; the windows, made once, stay bound
    // to the location list and the options they show.
    static void ForgetProgramState()
    {
        WeatherState &state = State();
        const SelectionList locations = state.LocationSelection;
        const std::function<void()> optionsShown = state.SystemOptions.Changed;
        state.reset();
        state.LocationSelection.Click = locations.Click;
        state.LocationSelection.Changed = locations.Changed;
        state.SystemOptions.Changed = optionsShown;
    }

    // Runs a step of the program, recording whether it ended and the event loop's longest
    // stall meanwhile. False when the program ended.
    template <typename Step>
    bool run(Step &&step)
    {
        QElapsedTimer sinceTick;
        LongestStallMs = 0;
        QTimer ticks;
        ticks.setInterval(20);
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            LongestStallMs = qMax(LongestStallMs, sinceTick.restart());
        });
        sinceTick.start();
        ticks.start();
        try {
            step();
        } catch (const ProgramEnded &) {
        }
        LongestStallMs = qMax(LongestStallMs, sinceTick.elapsed());
        return !Ended;
    }

    bool setClock(const char *clock)
    {
        return Server.control(QStringLiteral("/_control/clock?set=") + QLatin1String(clock));
    }

    bool setFaults(const QStringList &paths, const QString &query, const QString &fault)
    {
        for (const QString &path : paths)
            if (!setFault(path, query, fault))
                return false;
        return true;
    }

    // The fault switch for one kind of reply; empty `fault` leaves all replies good.
    bool setFault(const QString &path, const QString &query, const QString &fault)
    {
        if (fault.isEmpty())
            return true;
        QString control = QStringLiteral("/_control/fault?path=") + path + QLatin1Char('&') + fault;
        if (!query.isEmpty())
            control += QStringLiteral("&query=") + QString::fromLatin1(QUrl::toPercentEncoding(query));
        return Server.control(control);
    }

    static void StopTimers()
    {
        MainForm &form = MainForm::Instance();
        form.UpdateTimer->stop();
        form.Clock->stop();
        form.ImageForwardTimer->stop();
    }

    // Copies the folder `from` into `to`, replacing the files there; what lies in the `skipped`
    // folders one level down (the application's own folder's) is copied only where `to` lacks it.
    static bool CopyFolder(const QString &from, const QString &to, const QStringList &skipped = {})
    {
        QDir().mkpath(to);
        QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString target = to + path.mid(from.size());
            if (InFolders(from, path, skipped) && QFileInfo::exists(target))
                continue;
            if (it.fileInfo().isDir()) {
                if (!QDir().mkpath(target))
                    return false;
            } else if (it.fileInfo().isFile()) {
                QFile::remove(target);
                if (!QFile::copy(path, target))
                    return false;
            }
        }
        return true;
    }

private:
    // Whether `path` lies in one of `folders`, one level down from `root`
    // (root/skyvane/icons/...).
    static bool InFolders(const QString &root, const QString &path, const QStringList &folders)
    {
        const QStringList parts = path.mid(root.size() + 1).split(QLatin1Char('/'));
        return parts.size() >= 2 && folders.contains(parts.at(1));
    }

    // The folder `to` as `from` holds it. The resources laid out in the data folder (pictures,
    // styles, sounds) stay: the program never changes them, and copying them again is slow.
    static bool RestoreFolder(const QString &from, const QString &to)
    {
        static const QStringList laidOut = {"icons", "backgrounds", "styles", "wav"};
        QDirIterator top(to, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
                         QDirIterator::Subdirectories);
        QStringList gone;
        while (top.hasNext()) {
            const QString path = top.next();
            if (InFolders(to, path, laidOut))
                continue;
            if (top.fileInfo().isFile() || top.fileInfo().isSymLink())
                gone << path;
        }
        for (const QString &path : gone)
            QFile::remove(path);
        return CopyFolder(from, to, laidOut);
    }

    std::unique_ptr<SingleInstance> m_instance;
    std::unique_ptr<MainFormServices> m_services;
};

// One kind of reply: the paths it is served under (a trailing "*" matches by prefix), and
// the text its query holds when the path serves other kinds too.
struct ReplyKind
{
    const char *name;
    QStringList paths;
    QString query;
};

inline const QList<ReplyKind> &Kinds()
{
    static const QList<ReplyKind> kinds = {
        {"meta", {"/skyvane/data/forecast.asp"}, "d=meta"},
        {"current", {"/skyvane/data/forecast.asp"}, "d=current"},
        {"hourly", {"/skyvane/data/forecast.asp"}, "st="},
        {"extended", {"/skyvane/data/forecast.asp"}, "fcsttype=extended"},
        {"catalogue", {"/skyvane/products/products*"}, {}},
        {"sectors", {"/skyvane/products/sectors*"}, {}},
        {"radar", {"/nexrad/*"}, {}},
        {"profile", {"/skyvane/user/*"}, {}},
        {"every data reply", {"/skyvane/data/*", "/skyvane/products/*", "/nexrad/*", "/skyvane/user/*"}, {}},
    };
    return kinds;
}

inline const QList<QPair<const char *, QString>> &Faults()
{
    static const QList<QPair<const char *, QString>> faults = {
        {"slow", QStringLiteral("delay=%1").arg(FaultTestBed::SlowReplyMs)},
        {"failing", QStringLiteral("status=500")},
        {"empty", QStringLiteral("body=empty")},
        {"truncated", QStringLiteral("body=truncated")},
        {"garbled", QStringLiteral("body=garbled")},
    };
    return faults;
}

// The columns of a table of faulted replies (paths, query, fault), and a row for each fault
// of each kind of reply, tagged "<fault> <kind>".
inline void AddFaultyReplyRows()
{
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("fault");
    for (const ReplyKind &kind : Kinds())
        for (const auto &fault : Faults())
            QTest::addRow("%s %s", fault.first, kind.name) << kind.paths << kind.query << fault.second;
}
