#include "core/AllSettings.h"
#include "core/CacheDataFile.h"
#include "core/LocationKeys.h"
#include "core/ProgramHooks.h"
#include "core/Registry.h"
#include "core/RuntimeError.h"
#include "core/SettingsKeys.h"
#include "core/WeatherState.h"
#include "platform/BackgroundWrites.h"
#include "platform/HiveFile.h"
#include "platform/SettingsStore.h"
#include "tests/support/RenameWatch.h"
#include "tests/support/SyncCounter.h"
#include "tests/support/TinyDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <mutex>

// The three ways the program saves everything.
enum class Save { InPlace, InBackground, LocationsInBackground };
Q_DECLARE_METATYPE(Save)

class TestAllSettings : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<QTemporaryDir> m_app;

    static void setUpLocations(int count)
    {
        WeatherState &s = State();
        s.LocationIndexMax = QString::number(count - 1);
        // Locations come with the forecasts of a model run, as the setup wizard's Done downloads
        // them: a start takes skyv.dat only beside settings that name a run.
        s.ModelLocal = s.ModelServer = QStringLiteral("0");
        for (int slot = 0; slot < count; ++slot) {
            s.LocationProfiles[slot][Profile::Title] = QStringLiteral("Place %1").arg(slot);
            s.LocationProfiles[slot][Profile::ZipCode] = QStringLiteral("0213%1").arg(slot);
            s.CurrentObservations[slot].ObsTimeLocal = QStringLiteral("stamp %1").arg(slot);
            s.CurrentObservations[slot].ObsTimeServer = QStringLiteral("stamp %1").arg(slot);
            s.HourlyForecasts[slot][5].Tf = QStringLiteral("7%1").arg(slot);
            s.AlmanacRecords[slot].SunSet = QStringLiteral("5:1%1 PM").arg(slot);
        }
    }

    // Marks every menu item so that a test can see which ones were touched.
    static void markMenus()
    {
        LocationMenus &m = State().LocationMenuItems;
        for (LocationMenuItems *items : {&m.DeleteLocationTitle, &m.EditLocationTitle, &m.TrayLocationTitle})
            for (MenuItemState &item : *items)
                item = MenuItemState{QStringLiteral("untouched"), true, false};
    }

    static QString StoredLocationValue(int slot, const QString &name)
    {
        QVariant result;
        ReadRegistryValue("HKCU", LocationKeyPath(slot), name, "S", QString(), result);
        return result.toString();
    }
    static QString StoredZipCode(int slot) { return StoredLocationValue(slot, "ZipCode"); }

    // A new model run: its stamps and every hourly slot's time name it.
    static void NewRun(int run)
    {
        WeatherState &s = State();
        s.ModelLocal = s.ModelServer = QString::number(run);
        for (auto &location : s.HourlyForecasts)
            for (HourlyForecastSlot &h : location)
                h.Ut = QString::number(run);
    }

    // The run the stored settings name, and the run skyv.dat holds (-1: none), read from the
    // files as a new start would find them.
    static int StoredRun()
    {
        QString run;
        ReadRegistryValueText("ModelLocal", run);
        bool ok = false;
        const int n = run.toInt(&ok);
        return ok ? n : -1;
    }
    static int CachedRun()
    {
        QFile file(CacheDataFilePath());
        if (!file.open(QIODevice::ReadOnly))
            return -1;
        // 1143 lines a slot, the current conditions of every slot (16 lines each) first, then
        // slot 0's first hourly time.
        const QList<QByteArray> lines = file.readAll().split('\n');
        const qsizetype first = (lines.size() - 1) / 1143 * 16;
        bool ok = false;
        const int n = lines.size() > first ? lines[first].trimmed().toInt(&ok) : 0;
        return ok ? n : -1;
    }
    static void ReadRegistryValueText(const QString &name, QString &text)
    {
        // Straight from the file, as a new process reads it.
        QFile file(SettingsStore::hiveFile(SettingsHive::CurrentUser));
        if (!file.open(QIODevice::ReadOnly))
            return;
        const QString key = QString(SettingsKeyPath).replace(QLatin1Char('\\'), QLatin1Char('/'));
        HiveValues::parse(file.readAll()).value(key + QLatin1Char('/') + name, text);
    }

    // Each message box's text goes to `boxes`, followed by a remark when it is not a critical
    // box with OK alone, as the errors of a save are.
    static void RecordErrorBoxes(QStringList &boxes)
    {
        Hooks().MsgBox = [&boxes](const QString &prompt, MsgBoxButtons buttons, MsgBoxIcon icon) {
            boxes << prompt;
            if (buttons != MsgBoxButtons::OKOnly || icon != MsgBoxIcon::Critical)
                boxes << "not a critical OK box";
            return MsgBoxResult::OK;
        };
    }

    static void restart()
    {
        // A new run: memory is empty, the store and the cache file remain.
        const QString appPath = State().AppPath;
        State().reset();
        State().AppPath = appPath;
    }

private slots:
    void cleanup()
    {
        StopWatchingRenames();
        Hooks().MsgBox = nullptr;
    }

    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        m_app = std::make_unique<QTemporaryDir>();
        qputenv("XDG_CONFIG_HOME", m_home->path().toUtf8());
        State().reset();
        State().AppPath = m_app->path();
    }

    void firstStartChangesNoListOrMenu()
    {
        markMenus();
        int clicks = 0;
        State().LocationSelection.Click = [&] { ++clicks; };
        State().LocationSelection.addItem("earlier entry");
        LoadAllSettings();
        QCOMPARE(State().LocationIndexMax, "");
        QCOMPARE(State().LocationSelection.items(), QStringList{"earlier entry"});
        for (int slot = 0; slot < LocationSlots; ++slot) {
            QCOMPARE(State().LocationMenuItems.DeleteLocationTitle[slot].Caption, "untouched");
            QCOMPARE(State().LocationMenuItems.TrayLocationTitle[slot].Checked, false);
        }
        QCOMPARE(clicks, 0);
        // Options were still read into the store.
        QCOMPARE(State().SystemOptions.listIndex(OptionList::ForecastIndexMax), 11);
    }

    void loadFillsListAndMenus()
    {
        setUpLocations(3);
        State().TrayLocationIndex = 1;
        SaveAllSettings();

        restart();
        markMenus();
        int clicks = 0;
        State().LocationSelection.Click = [&] { ++clicks; };
        LoadAllSettings();
        const WeatherState &s = State();
        QCOMPARE(s.LocationSelection.items(), (QStringList{"Place 0", "Place 1", "Place 2"}));
        QCOMPARE(s.LocationSelection.listIndex(), -1);
        QCOMPARE(clicks, 0);
        for (int slot = 0; slot < 3; ++slot) {
            for (const LocationMenuItems *items : {&s.LocationMenuItems.DeleteLocationTitle,
                                                   &s.LocationMenuItems.EditLocationTitle,
                                                   &s.LocationMenuItems.TrayLocationTitle}) {
                QCOMPARE((*items)[slot].Caption, QStringLiteral("Place %1").arg(slot));
                QVERIFY((*items)[slot].Visible);
            }
        }
        // Slots past the last keep their items; only the tray location is checked.
        QCOMPARE(s.LocationMenuItems.EditLocationTitle[3].Caption, "untouched");
        QCOMPARE(s.LocationMenuItems.TrayLocationTitle[0].Checked, false);
        QCOMPARE(s.LocationMenuItems.TrayLocationTitle[1].Checked, true);

        // Profiles, settings and cached weather all came back.
        QCOMPARE(s.LocationProfiles[2][Profile::ZipCode], "02132");
        QCOMPARE(s.TrayLocationIndex, 1);
        QCOMPARE(s.CurrentObservations[1].ObsTimeLocal, "stamp 1");
        QCOMPARE(s.HourlyForecasts[2][5].Tf, "72");
        QCOMPARE(s.AlmanacRecords[0].SunSet, "5:10 PM");
    }

    // A stored current location the list does not hold (a hand edit, an interrupted removal):
    // loading makes the first location current, so start-up can select it and go on.
    void currentLocationPastTheListBecomesTheFirst_data()
    {
        QTest::addColumn<QString>("location");
        QTest::newRow("past the last in use") << "3";
        QTest::newRow("past the table") << "7";
        QTest::newRow("negative") << "-1";
        QTest::newRow("huge") << "1e300";
    }
    void currentLocationPastTheListBecomesTheFirst()
    {
        QFETCH(QString, location);
        setUpLocations(2);
        SaveAllSettings();
        QCOMPARE(WriteRegistryValue("HKCU", SettingsKeyPath, "Location", "S", location), 0);

        restart();
        LoadAllSettings();
        QCOMPARE(State().LocationIndex, 0);
        QCOMPARE(State().LocationSelection.items(), (QStringList{"Place 0", "Place 1"}));
        QVERIFY(EndsSilently([] { State().LocationSelection.setListIndex(State().LocationIndex); }));
        QCOMPARE(State().CurrentObservations[1].ObsTimeLocal, "stamp 1");
        QVERIFY(QFile::exists(CacheDataFilePath()));
    }

    void saveShowsMenusOfTitledSlotsOnly()
    {
        setUpLocations(1);
        markMenus();
        State().LocationMenuItems.TrayLocationTitle[3].Checked = true;
        SaveAllSettings();
        const LocationMenus &m = State().LocationMenuItems;
        for (const LocationMenuItems *items : {&m.DeleteLocationTitle, &m.EditLocationTitle, &m.TrayLocationTitle}) {
            QCOMPARE((*items)[0].Caption, "Place 0");
            QVERIFY((*items)[0].Visible);
            for (int slot = 1; slot < LocationSlots; ++slot) {
                QCOMPARE((*items)[slot].Caption, "");
                QVERIFY(!(*items)[slot].Visible);
            }
        }
        QVERIFY(m.TrayLocationTitle[0].Checked);
        QVERIFY(m.TrayLocationTitle[3].Checked); // other check marks are left as they are
    }

    void saveBeforeAnyLocationKeepsFirstRun()
    {
        SaveAllSettings();
        restart();
        LoadAllSettings();
        QVERIFY(!State().hasLocations());
    }

    void badWindowPositionDoesNotLoseLocations()
    {
        setUpLocations(2);
        SaveAllSettings();
        WriteRegistryValue("HKCU", SettingsKeyPath, "Top", "S", "1,5e");
        WriteRegistryValue("HKCU", SettingsKeyPath, "Left", "S", "left");
        restart();
        LoadAllSettings();
        QVERIFY(State().MainWindowPlacement.Centred);
        QCOMPARE(State().LocationSelection.items(), (QStringList{"Place 0", "Place 1"}));
    }

    // A location count that cannot be read (a hand edit, a damaged file) beside two stored
    // locations loads both, with their weather: the start is no first run.
    void unreadableCountLoadsTheStoredLocations()
    {
        setUpLocations(2);
        SaveAllSettings();
        WriteRegistryValue("HKCU", SettingsKeyPath, "LocationIndexMax", "S", "1e300");
        restart();
        LoadAllSettings();
        QVERIFY(State().hasLocations());
        QCOMPARE(State().LocationSelection.items(), (QStringList{"Place 0", "Place 1"}));
        QCOMPARE(State().HourlyForecasts[1][5].Tf, "71");
    }

    void damagedCacheStillLoadsTheLists()
    {
        setUpLocations(2);
        SaveAllSettings();
        QFile::resize(CacheDataFilePath(), 100);
        restart();
        LoadAllSettings();
        QCOMPARE(State().LocationSelection.items(), (QStringList{"Place 0", "Place 1"}));
        QCOMPARE(State().CurrentObservations[0].ObsTimeLocal, "");
        QVERIFY(!QFile::exists(CacheDataFilePath()));
    }

    // A save says whether the settings reached the disk. A settings folder that cannot be
    // written (read-only on a first run, a full disk) or a settings file that cannot be read
    // (never replaced) keeps the old settings, and the save says it failed.
    void saveSaysWhetherTheSettingsWereStored_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("none") << "";
        QTest::newRow("read-only folder") << "read-only";
        QTest::newRow("full disk") << "full";
        QTest::newRow("settings file unreadable") << "unreadable";
    }
    void saveSaysWhetherTheSettingsWereStored()
    {
        QFETCH(QString, fault);
        TinyDisk disk(64);
        if (fault == "read-only" || fault == "full") {
            if (!disk.mounted())
                QSKIP(qPrintable("no tiny disk: " + disk.failure()));
            qputenv("XDG_CONFIG_HOME", disk.path().toUtf8());
        }
        if (fault == "read-only")
            QVERIFY(disk.setReadOnly(true));
        if (fault == "full")
            QVERIFY(disk.fill());
        if (fault == "unreadable")
            QVERIFY(QDir().mkpath(SettingsStore::hiveFile(SettingsHive::CurrentUser)));
        setUpLocations(2);
        QCOMPARE(SaveAllSettings(), fault.isEmpty());
        // The menus follow the titles whatever the disk did.
        QCOMPARE(State().LocationMenuItems.EditLocationTitle[1].Caption, "Place 1");
    }

    // The program's saves tell the user when the settings could not be stored, once: saves
    // that keep failing (the update timer's at every new model run) say nothing more, until
    // one has succeeded; a later failure is told again.
    void failedSaveIsToldOnce()
    {
        TinyDisk disk(64);
        if (!disk.mounted())
            QSKIP(qPrintable("no tiny disk: " + disk.failure()));
        qputenv("XDG_CONFIG_HOME", disk.path().toUtf8());
        QStringList boxes;
        RecordErrorBoxes(boxes);
        setUpLocations(2);
        const QString told = SettingsNotSavedMessage();
        QVERIFY(told.startsWith("ERROR: "));
        QVERIFY(told.contains(QDir::toNativeSeparators(SettingsStore::folder())));

        QVERIFY(disk.setReadOnly(true));
        SaveAllSettingsTellingFailure();
        QCOMPARE(boxes, QStringList{told});
        SaveAllSettingsTellingFailure();
        SaveAllSettingsTellingFailure();
        QCOMPARE(boxes, QStringList{told});

        QVERIFY(disk.setReadOnly(false));
        SaveAllSettingsTellingFailure();
        QCOMPARE(boxes, QStringList{told});
        QCOMPARE(StoredZipCode(1), "02131");

        QVERIFY(disk.setReadOnly(true));
        SaveAllSettingsTellingFailure();
        QCOMPARE(boxes, (QStringList{told, told}));
        Hooks().MsgBox = nullptr;
    }

    // The settings name the model run of the forecasts skyv.dat holds, and a start trusts them:
    // at every moment a kill could leave (after each rename of either file), through saves in
    // place and in the background, each with a new run, they never name a newer run than the
    // file holds. The worst a kill can cost is one download too many.
    void storedRunNeverNewerThanTheCache()
    {
        setUpLocations(2);
        struct Moment
        {
            QString target;
            int stored;
            int cached;
        };
        std::mutex mutex;
        QList<Moment> moments;
        WatchRenames([&](const QString &target) {
            const QString name = QFileInfo(target).fileName();
            if (name != "HKCU.ini" && name != "skyv.dat")
                return;
            std::lock_guard lock(mutex);
            moments << Moment{name, StoredRun(), CachedRun()};
        });
        NewRun(1);
        QVERIFY(SaveAllSettings());
        NewRun(2);
        SaveAllSettingsInBackground();
        FinishBackgroundWrites();
        NewRun(3);
        QVERIFY(SaveAllSettings());
        NewRun(4);
        SaveAllSettingsInBackground();
        FinishBackgroundWrites();
        // A save with no new run in between.
        QVERIFY(SaveAllSettings());
        // The setup wizard's Done, adding a location, with a new run.
        setUpLocations(3);
        NewRun(5);
        SaveLocationsInBackground();
        FinishBackgroundWrites();
        StopWatchingRenames();

        QVERIFY(moments.size() >= 11);
        for (const Moment &m : moments)
            QVERIFY2(m.stored <= m.cached, qPrintable(QString("after the rename of %1 the settings name run %2, skyv.dat holds %3")
                                                          .arg(m.target).arg(m.stored).arg(m.cached)));
        QCOMPARE(StoredRun(), 5);
        QCOMPARE(CachedRun(), 5);
    }

    // A skyv.dat that cannot be written (a full data folder) keeps its run, and so do the stored
    // stamps, so the next start downloads the forecasts again; the user is told once, as for
    // the settings, and again after a save that succeeded. Saves in place still store the rest
    // of the settings.
    void failedCacheSaveKeepsTheStoredRun_data()
    {
        QTest::addColumn<Save>("how");
        QTest::newRow("in place") << Save::InPlace;
        QTest::newRow("in the background") << Save::InBackground;
        QTest::newRow("locations in the background") << Save::LocationsInBackground;
    }
    void failedCacheSaveKeepsTheStoredRun()
    {
        QFETCH(Save, how);
        QStringList boxes;
        RecordErrorBoxes(boxes);
        const auto save = [how] {
            if (how == Save::InPlace) {
                SaveAllSettingsTellingFailure();
                return;
            }
            if (how == Save::InBackground)
                SaveAllSettingsInBackground();
            else
                SaveLocationsInBackground();
            FinishBackgroundWrites();
            QCoreApplication::processEvents();
        };
        setUpLocations(2);
        NewRun(1);
        save();
        QCOMPARE(boxes, QStringList{});

        FailRenamesOnto("skyv.dat");
        NewRun(2);
        // A change of the locations that keeps their places (a new title): skyv.dat still holds
        // their weather.
        State().LocationProfiles[1][Profile::Title] = "Place 1, renamed";
        save();
        const QString told = CacheNotSavedMessage();
        QVERIFY(told.startsWith("ERROR: "));
        QVERIFY(told.contains(QDir::toNativeSeparators(State().AppPath)));
        QCOMPARE(boxes, QStringList{told});
        QCOMPARE(StoredRun(), 1);
        QCOMPARE(CachedRun(), 1);
        NewRun(3);
        save();
        QCOMPARE(boxes, QStringList{told});
        QCOMPARE(StoredRun(), 1);
        // Only the saves that may change a location carry it, and store it all the same.
        QCOMPARE(StoredLocationValue(1, "Title"), how == Save::InBackground ? "Place 1" : "Place 1, renamed");

        // The next start finds the first run and asks for the forecasts again.
        FailRenamesOnto("");
        restart();
        LoadAllSettings();
        QCOMPARE(State().ModelLocal, "1");
        QCOMPARE(State().HourlyForecasts[0][0].Ut, "1");

        NewRun(4);
        save();
        QCOMPARE(StoredRun(), 4);
        QCOMPARE(CachedRun(), 4);
        QCOMPARE(boxes, QStringList{told});
        FailRenamesOnto("skyv.dat");
        NewRun(5);
        save();
        StopWatchingRenames();
        QCOMPARE(boxes, (QStringList{told, told}));
        QCOMPARE(StoredRun(), 4);
        Hooks().MsgBox = nullptr;
    }

    // The program's own saves (the start-up's, a new model run's, the setup wizard's Done)
    // leave the wait for the disk to the writer thread: the calling thread never syncs, a read
    // meanwhile answers with what was saved, and once written the settings and the cache file
    // hold it.
    void saveInBackgroundLeavesTheDiskToTheWriter_data()
    {
        QTest::addColumn<bool>("locations");
        QTest::newRow("a new run's save") << false;
        QTest::newRow("the wizard's save") << true;
    }
    void saveInBackgroundLeavesTheDiskToTheWriter()
    {
        QFETCH(bool, locations);
        setUpLocations(2);
        const int all = SyncCalls();
        const int here = SyncCallsOnThisThread();
        if (locations)
            SaveLocationsInBackground();
        else
            SaveAllSettingsInBackground();
        QCOMPARE(SyncCallsOnThisThread(), here);
        QCOMPARE(State().LocationMenuItems.EditLocationTitle[1].Caption, "Place 1");
        QCOMPARE(StoredZipCode(1), "02131");
        FinishBackgroundWrites();
        QVERIFY(SyncCalls() > all);
        QCOMPARE(SyncCallsOnThisThread(), here);
        restart();
        LoadAllSettings();
        QCOMPARE(State().LocationProfiles[1][Profile::Title], "Place 1");
        QCOMPARE(State().HourlyForecasts[1][5].Tf, "71");
    }

    // A save in the background that fails is told once it is known, and once only, as the
    // other saves are; the settings file keeps what it had.
    void failedSaveInBackgroundIsToldOnce()
    {
        TinyDisk disk(64);
        if (!disk.mounted())
            QSKIP(qPrintable("no tiny disk: " + disk.failure()));
        qputenv("XDG_CONFIG_HOME", disk.path().toUtf8());
        QStringList boxes;
        RecordErrorBoxes(boxes);
        setUpLocations(1);
        QVERIFY(SaveAllSettings());
        setUpLocations(2);
        QVERIFY(disk.fill());
        SaveAllSettingsInBackground();
        FinishBackgroundWrites();
        QTRY_COMPARE(boxes, QStringList{SettingsNotSavedMessage()});
        SaveAllSettingsInBackground();
        FinishBackgroundWrites();
        QCoreApplication::processEvents();
        QCOMPARE(boxes, QStringList{SettingsNotSavedMessage()});
        QCOMPARE(StoredZipCode(1), "");
        QCOMPARE(StoredZipCode(0), "02130");
        Hooks().MsgBox = nullptr;
    }
};

QTEST_GUILESS_MAIN(TestAllSettings)
#include "tst_allsettings.moc"
