// skyv.dat holds the weather of a list of locations slot by slot, with no word of which: a
// start reads it for the locations the settings list. A save whose list differs from the one
// skyv.dat holds (a removal in the middle or at the end, the setup wizard's Done adding a
// location, and any save after an earlier one could not write one of the files: Done's edit,
// a new run's save, Exit) writes the two files one after the other, and the program can be
// killed, or a write can fail, between them. At every moment that can leave the files, the
// next start shows each location's own weather or downloads it again; never one location's
// weather under another's name.

#include "core/AllSettings.h"
#include "core/CacheDataFile.h"
#include "core/CurrentConditions.h"
#include "core/LocationRemoval.h"
#include "core/ProgramHooks.h"
#include "core/WeatherState.h"
#include "platform/BackgroundWrites.h"
#include "platform/XmlDocument.h"
#include "tests/support/RenameWatch.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace {

// Observations are made on the hour: every place's newest one has the same stamp, so a stamp
// read out of place still looks current.
const QString ObservedAt = QStringLiteral("7/15/2025 5:53:00 PM");
const QString FirstRun = QStringLiteral("7/15/2025 6:00:00 PM");
const QString SecondRun = QStringLiteral("7/15/2025 9:00:00 PM");

const QStringList ZipCodes{QStringLiteral("60601"), QStringLiteral("85004"), QStringLiteral("02134"),
                           QStringLiteral("98101")};

// The weather of the place with this zip code in `slot`: every value names the place.
void GiveWeather(int slot, const QString &zip)
{
    WeatherState &s = State();
    CurrentObservation &o = s.CurrentObservations[slot];
    o = CurrentObservation{};
    o.ObsTimeLocal = o.ObsTimeServer = ObservedAt;
    o.City = QStringLiteral("city of ") + zip;
    o.Tf = QStringLiteral("temperature of ") + zip;
    for (HourlyForecastSlot &h : s.HourlyForecasts[slot]) {
        h = HourlyForecastSlot{};
        h.Ut = s.ModelLocal;
        h.Tf = QStringLiteral("hourly of ") + zip;
    }
    for (ExtendedForecastSlot &x : s.ExtendedForecasts[slot]) {
        x = ExtendedForecastSlot{};
        x.Desc = QStringLiteral("extended of ") + zip;
    }
    s.AlmanacRecords[slot] = AlmanacRecord{};
    s.AlmanacRecords[slot].AverageHigh = QStringLiteral("average of ") + zip;
}

// Sets up the place of this zip code in `slot`, as the setup wizard's Done leaves it.
void SetUpPlace(int slot, const QString &zip)
{
    WeatherState &s = State();
    s.LocationProfiles[slot].clear();
    s.LocationProfiles[slot][Profile::ZipCode] = zip;
    s.LocationProfiles[slot][Profile::Title] = QStringLiteral("Place ") + zip;
    s.LocationIndexMax = QString::number(slot);
    s.LocationSelection.addItem(s.LocationProfiles[slot][Profile::Title]);
    GiveWeather(slot, zip);
}

QStringList PlacesInMemory()
{
    QStringList zips;
    for (int slot = 0; slot <= State().lastSlot(); ++slot)
        zips << State().LocationProfiles[slot][Profile::ZipCode];
    return zips;
}

QByteArray Contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The two files as a kill at one moment leaves them.
struct Moment
{
    QString after;
    QByteArray settings;
    std::optional<QByteArray> cache;
};

// What went before the save under test: nothing, or a save that could not write one file (a
// full disk), leaving the files holding the list of places before it.
enum class Before { Nothing, RemovalCacheFailed, RemovalSettingsFailed, AddSettingsFailed };
// The change saved: a removal in place, the setup wizard's Done for an add or an edit, a new
// model run's save, or a save in place that changes nothing (Exit, the options' OK).
enum class Change { Remove, Add, Edit, NewRun, Exit };

// The file the save before could not write.
QString FailedBefore(Before before)
{
    switch (before) {
    case Before::Nothing: return QString();
    case Before::RemovalCacheFailed: return QStringLiteral("skyv.dat");
    case Before::RemovalSettingsFailed:
    case Before::AddSettingsFailed: return QStringLiteral("HKCU.ini");
    }
    return QString();
}

} // namespace

Q_DECLARE_METATYPE(Before)
Q_DECLARE_METATYPE(Change)

class TestCachedPlaces : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<QTemporaryDir> m_app;
    QStringList m_boxes;
    // The renames of the change when nothing fails, in order.
    QStringList m_plannedRenames;

    QString settingsPath() const { return m_home->path() + QStringLiteral("/skyvane/HKCU.ini"); }
    QString cachePath() const { return m_app->path() + QStringLiteral("/skyv.dat"); }

    Moment now(const QString &after) const
    {
        Moment moment{after, Contents(settingsPath()), std::nullopt};
        if (QFile::exists(cachePath()))
            moment.cache = Contents(cachePath());
        return moment;
    }

    // A running program with the first three places, their weather of the first run saved, as
    // a start that read both files leaves it.
    void runWithThreePlaces()
    {
        m_home = std::make_unique<QTemporaryDir>();
        m_app = std::make_unique<QTemporaryDir>();
        qputenv("XDG_CONFIG_HOME", m_home->path().toUtf8());
        State().reset();
        State().AppPath = m_app->path();
        State().ModelLocal = State().ModelServer = FirstRun;
        for (int slot = 0; slot < 3; ++slot)
            SetUpPlace(slot, ZipCodes[slot]);
        QVERIFY(SaveAllSettings());
        State().reset();
        State().AppPath = m_app->path();
        LoadAllSettings();
        QCOMPARE(PlacesInMemory(), ZipCodes.mid(0, 3));
        QCOMPARE(State().ModelLocal, FirstRun);
    }

    // `index` -1 is the last location.
    static int Slot(int index) { return index < 0 ? State().lastSlot() : index; }

    void change(Change what, int index)
    {
        WeatherState &s = State();
        switch (what) {
        case Change::Remove:
            DeleteLocationTitle_Click(Slot(index));
            return;
        case Change::Add:
            SetUpPlace(s.lastSlot() + 1, ZipCodes[3]);
            SaveLocationsInBackground();
            break;
        case Change::Edit:
            s.LocationProfiles[Slot(index)][Profile::Title] += QStringLiteral(" (edited)");
            SaveLocationsInBackground();
            break;
        case Change::NewRun:
            s.ModelLocal = s.ModelServer = SecondRun;
            for (int slot = 0; slot <= s.lastSlot(); ++slot)
                GiveWeather(slot, s.LocationProfiles[slot][Profile::ZipCode]);
            SaveAllSettingsInBackground();
            break;
        case Change::Exit:
            SaveAllSettingsTellingFailure();
            return;
        }
        FinishBackgroundWrites();
    }

    // Runs the change, with the files as they stand before it and after each of its renames in
    // `moments`, the files renamed in `renamed`, and the lists of places the files can hold
    // (the first three, the list after the save before, the list after the change) in `lists`. With `failing` > 0, that rename of m_plannedRenames (counted from 1) fails,
    // and so does every later one onto the same file, as on a full disk. The message boxes the
    // change shows go to m_boxes.
    void runChange(Before before, Change what, int index, int failing, QList<Moment> &moments,
                   QStringList &renamed, QList<QStringList> &lists)
    {
        runWithThreePlaces();
        if (QTest::currentTestFailed())
            return;
        lists = {PlacesInMemory()};
        if (before != Before::Nothing) {
            FailRenamesOnto(FailedBefore(before));
            change(before == Before::AddSettingsFailed ? Change::Add : Change::Remove, 1);
            FinishBackgroundWrites();
            FailRenamesOnto(QString());
            QCoreApplication::processEvents();
            lists << PlacesInMemory();
        }
        m_boxes.clear();

        std::mutex mutex;
        moments = {now(QStringLiteral("before the save"))};
        renamed.clear();
        WatchRenames([&](const QString &target) {
            const QString name = QFileInfo(target).fileName();
            if (name != QLatin1String("HKCU.ini") && name != QLatin1String("skyv.dat"))
                return;
            std::lock_guard lock(mutex);
            renamed << name;
            moments << now(QStringLiteral("after rename %1, of %2").arg(renamed.size()).arg(name));
            if (failing > 1 && renamed.size() == failing - 1)
                FailRenamesOnto(m_plannedRenames.value(failing - 1));
        });
        if (failing == 1)
            FailRenamesOnto(m_plannedRenames.value(0));
        change(what, index);
        QCoreApplication::processEvents();
        StopWatchingRenames();
        lists << PlacesInMemory();
    }

    // A start from the files of `moment`: it loads one of `lists`, then asks the server, whose
    // newest observation of every place is ObservedAt and whose run is `serverRun`, what it
    // must download, by the program's own rules; every place shows its own weather or
    // downloads it again. Returns whether the start downloads nothing at all.
    bool startFrom(const Moment &moment, const QList<QStringList> &lists, const QString &serverRun)
    {
        QTemporaryDir home;
        QTemporaryDir app;
        QDir().mkpath(home.path() + QStringLiteral("/skyvane"));
        const auto write = [](const QString &path, const QByteArray &bytes) {
            QFile file(path);
            return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
        };
        const QByteArray where = moment.after.toUtf8();
        [&] {
            QVERIFY2(write(home.path() + QStringLiteral("/skyvane/HKCU.ini"), moment.settings), where.constData());
            if (moment.cache)
                QVERIFY2(write(app.path() + QStringLiteral("/skyv.dat"), *moment.cache), where.constData());
        }();
        qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
        State().reset();
        State().AppPath = app.path();
        LoadAllSettings();
        qputenv("XDG_CONFIG_HOME", m_home->path().toUtf8());

        const QStringList places = PlacesInMemory();
        const QByteArray loaded = where + " loads " + places.join(QLatin1Char(',')).toUtf8();
        bool nothingToDownload = false;
        [&] {
            QVERIFY2(lists.contains(places), loaded.constData());
            QString meta = QStringLiteral("<Meta>");
            for (int slot = 0; slot < places.size(); ++slot)
                meta += QStringLiteral("<Obs_TS_UTC>%1</Obs_TS_UTC>").arg(ObservedAt);
            meta += QStringLiteral("<Model_TS_UTC>%1</Model_TS_UTC></Meta>").arg(serverRun);
            ApplyServerMeta(XmlDocument(meta));
            const std::vector<int> due = SlotsDueForConditions();
            // The forecasts are downloaded when the run held is not the server's.
            const bool forecastsDue = State().ModelLocal != State().ModelServer;
            const WeatherState &s = State();
            for (int slot = 0; slot < places.size(); ++slot) {
                const QString &zip = places[slot];
                const QByteArray which = loaded + ", slot " + QByteArray::number(slot);
                if (std::find(due.begin(), due.end(), slot) == due.end()) {
                    QVERIFY2(s.CurrentObservations[slot].City == QStringLiteral("city of ") + zip, which.constData());
                    QVERIFY2(s.CurrentObservations[slot].Tf == QStringLiteral("temperature of ") + zip, which.constData());
                    QVERIFY2(s.AlmanacRecords[slot].AverageHigh == QStringLiteral("average of ") + zip, which.constData());
                }
                if (!forecastsDue) {
                    for (int hour : {0, HourlySlots - 1})
                        QVERIFY2(s.HourlyForecasts[slot][hour].Tf == QStringLiteral("hourly of ") + zip, which.constData());
                    for (int period : {0, ExtendedSlots - 1})
                        QVERIFY2(s.ExtendedForecasts[slot][period].Desc == QStringLiteral("extended of ") + zip,
                                 which.constData());
                }
            }
            nothingToDownload = due.empty() && !forecastsDue;
        }();
        return nothingToDownload;
    }

private slots:
    void init()
    {
        Hooks().MsgBox = [this](const QString &prompt, MsgBoxButtons buttons, MsgBoxIcon) {
            if (buttons == MsgBoxButtons::YesNo)
                return MsgBoxResult::Yes;
            m_boxes << prompt;
            return MsgBoxResult::OK;
        };
    }
    void cleanup()
    {
        StopWatchingRenames();
        FinishBackgroundWrites();
        Hooks().MsgBox = nullptr;
    }

    void everyMomentOfTheSaveShowsEachPlacesOwnWeather_data()
    {
        QTest::addColumn<Before>("before");
        QTest::addColumn<Change>("what");
        QTest::addColumn<int>("index");
        QTest::newRow("remove the middle") << Before::Nothing << Change::Remove << 1;
        QTest::newRow("remove the last") << Before::Nothing << Change::Remove << -1;
        QTest::newRow("add") << Before::Nothing << Change::Add << -1;
        QTest::newRow("edit the middle") << Before::Nothing << Change::Edit << 1;
        QTest::newRow("new run") << Before::Nothing << Change::NewRun << -1;
        QTest::newRow("exit") << Before::Nothing << Change::Exit << -1;
        // A removal whose skyv.dat could not be written leaves the file holding the old list.
        QTest::newRow("add after a removal") << Before::RemovalCacheFailed << Change::Add << -1;
        QTest::newRow("edit the first after a removal") << Before::RemovalCacheFailed << Change::Edit << 0;
        QTest::newRow("edit the last after a removal") << Before::RemovalCacheFailed << Change::Edit << -1;
        QTest::newRow("remove the last after a removal") << Before::RemovalCacheFailed << Change::Remove << -1;
        QTest::newRow("new run after a removal") << Before::RemovalCacheFailed << Change::NewRun << -1;
        QTest::newRow("exit after a removal") << Before::RemovalCacheFailed << Change::Exit << -1;
        // A save whose settings could not be stored leaves both files holding the old list.
        QTest::newRow("new run after an unsaved removal") << Before::RemovalSettingsFailed << Change::NewRun << -1;
        QTest::newRow("edit the last after an unsaved removal") << Before::RemovalSettingsFailed << Change::Edit << -1;
        QTest::newRow("exit after an unsaved add") << Before::AddSettingsFailed << Change::Exit << -1;
        QTest::newRow("new run after an unsaved add") << Before::AddSettingsFailed << Change::NewRun << -1;
    }
    void everyMomentOfTheSaveShowsEachPlacesOwnWeather()
    {
        QFETCH(Before, before);
        QFETCH(Change, what);
        QFETCH(int, index);
        const QString serverRun = what == Change::NewRun ? SecondRun : FirstRun;

        // Killed at any moment: before the save, or right after any of its renames.
        QList<Moment> moments;
        QStringList renamed;
        QList<QStringList> lists;
        m_plannedRenames.clear();
        runChange(before, what, index, 0, moments, renamed, lists);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(m_boxes, QStringList{});
        QVERIFY(!renamed.isEmpty());
        for (const Moment &moment : moments) {
            startFrom(moment, lists, serverRun);
            if (QTest::currentTestFailed())
                return;
        }
        // Once the save is whole, the next start has everything it needs.
        QVERIFY2(startFrom(moments.last(), {lists.last()}, serverRun), "a whole save leaves something to download");

        // Or one of the renames fails, as on a full disk: the save is told of once, and the
        // files it leaves are as safe.
        m_plannedRenames = renamed;
        for (int failing = 1; failing <= m_plannedRenames.size(); ++failing) {
            QList<Moment> left;
            QStringList done;
            runChange(before, what, index, failing, left, done, lists);
            if (QTest::currentTestFailed())
                return;
            const QByteArray which = QByteArray("rename ") + QByteArray::number(failing) + " of "
                + m_plannedRenames.join(QLatin1Char(',')).toUtf8() + " failing";
            // Told once, as the failure of that file; one told already after the save before
            // need not be told again.
            const QString file = m_plannedRenames[failing - 1];
            const QString message = file == QLatin1String("skyv.dat") ? CacheNotSavedMessage() : SettingsNotSavedMessage();
            QVERIFY2(m_boxes == QStringList{message} || (file == FailedBefore(before) && m_boxes.isEmpty()),
                     (which + ": told " + m_boxes.join(QLatin1String(" / ")).toUtf8()).constData());
            for (Moment &moment : left) {
                moment.after = QString::fromUtf8(which) + QStringLiteral(", ") + moment.after;
                startFrom(moment, lists, serverRun);
                if (QTest::currentTestFailed())
                    return;
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestCachedPlaces)
#include "tst_cachedplaces.moc"
