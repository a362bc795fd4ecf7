/*
 * Drives the settings store against a throwaway config folder and checks both what it reads back
 * and what lands on disk. Before each test, and each data row, init points XDG_CONFIG_HOME at a
 * new folder; a test that needs a fault swaps that variable again, puts a folder where a hive file
 * belongs or makes renames fail. A single write is stored when it returns, while writes inside a
 * SettingsBatch are held until the batch commits or ends. Background commits are let finish with
 * FinishBackgroundWrites before their outcome is looked at.
 */
#include "platform/SettingsStore.h"
#include "platform/BackgroundWrites.h"
#include "tests/support/RenameWatch.h"
#include "tests/support/SyncCounter.h"
#include "tests/support/TinyDisk.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <memory>
#include <sys/stat.h>

namespace {

const QString SettingsPath = QStringLiteral("Software\\Quarrow\\Skyvane\\Settings");

// Keeps the permission bits and drops the file type: 0100600 becomes 0600. A path that cannot be
// examined gives -1, which matches no mode.
int ModeOf(const QString &path)
{
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

bool PutFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

} // namespace

class TestSettingsStore : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_home;

    // A missing file and an empty one both give an empty array, so a test that compares two
    // contents must first make sure that one of them holds something.
    static QByteArray fileContent(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    void init()
    {
        // The new folder is made before the old one is deleted, along with the files in it.
        // Settings from an earlier test or row are therefore out of reach.
        m_home = std::make_unique<QTemporaryDir>();
        qputenv("XDG_CONFIG_HOME", m_home->path().toUtf8());
    }

    void hiveFilesLiveInTheConfigFolder()
    {
        QCOMPARE(SettingsStore::folder(), m_home->path() + "/skyvane");
        QCOMPARE(SettingsStore::write(SettingsHive::CurrentUser, "Software\\A", "V", "1"), StoreStatus::Done);
        QCOMPARE(SettingsStore::write(SettingsHive::LocalMachine, "Software\\A", "V", "2"), StoreStatus::Done);
        QVERIFY(QFile::exists(m_home->path() + "/skyvane/HKCU.ini"));
        QVERIFY(QFile::exists(m_home->path() + "/skyvane/HKLM.ini"));
        QString text;
        QCOMPARE(SettingsStore::read(SettingsHive::CurrentUser, "Software\\A", "V", text), StoreStatus::Done);
        QCOMPARE(text, "1");
    }

    // filesStayCompatible_data takes these rows as well, so a text added here must also pass
    // through QSettings unchanged.
    void textsRoundTrip_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("plain") << "1200";
        QTest::newRow("empty") << "";
        QTest::newRow("line feed") << "first\nsecond";
        QTest::newRow("CR LF") << "first\r\nsecond\r\n";
        QTest::newRow("lone CR") << "a\rb";
        QTest::newRow("equals") << "a=b=c";
        // Written raw, the line break would end the value and open a section Other with an entry
        // Top.
        QTest::newRow("section-like") << "\n[Other]\nTop=1";
        QTest::newRow("comment marks") << "; not # a comment";
        QTest::newRow("commas") << "a, b,c";
        QTest::newRow("quotes") << "\"quoted\" 'single'";
        // QSettings marks typed values with a leading @, so a text that starts this way has to be
        // escaped.
        QTest::newRow("leading at") << "@ByteArray(x)";
        QTest::newRow("surrounding blanks") << " 90 ";
        // The \n and \t in this path would turn into a line break and a tab if the backslashes
        // were stored unescaped.
        QTest::newRow("backslashes") << "C:\\new\\table";
        QTest::newRow("boolean word") << "true";
        QTest::newRow("non-ASCII") << QString::fromUtf8("Zürich ☀");
        QTest::newRow("long") << QString(5000, QLatin1Char('x'));
    }
    void textsRoundTrip()
    {
        QFETCH(QString, value);
        QCOMPARE(SettingsStore::write(SettingsHive::CurrentUser, "Software\\Quarrow\\Skyvane\\Options", "EmailAddress", value),
                 StoreStatus::Done);
        QString text = "untouched";
        QCOMPARE(SettingsStore::read(SettingsHive::CurrentUser, "Software\\Quarrow\\Skyvane\\Options", "EmailAddress", text),
                 StoreStatus::Done);
        QCOMPARE(text, value);
    }

    void namesStayApart()
    {
        // A '/' inside a key part or a value name must not open a deeper key.
        const SettingsHive hive = SettingsHive::CurrentUser;
        // All seven values are stored before the first is read: two names that fell together would
        // show as one overwritten by the other. Success is compared with 0 here, the same outcome
        // as StoreStatus::Done.
        QCOMPARE(SettingsStore::write(hive, "K", "A/B", "slash name"), 0);
        QCOMPARE(SettingsStore::write(hive, "K\\A", "B", "sub key"), 0);
        // Only a backslash parts keys, so K/A is one key beside K and not the A below K written
        // above.
        QCOMPARE(SettingsStore::write(hive, "K/A", "B", "slash key"), 0);
        QCOMPARE(SettingsStore::write(hive, "K", "A\\B", "backslash name"), 0);
        QCOMPARE(SettingsStore::write(hive, "K", "%2F", "percent name"), 0);
        QCOMPARE(SettingsStore::write(hive, "K", "", "unnamed"), 0);
        QCOMPARE(SettingsStore::write(hive, "K", "General", "general"), 0);
        const QList<std::tuple<QString, QString, QString>> expected{
            {"K", "A/B", "slash name"}, {"K\\A", "B", "sub key"}, {"K/A", "B", "slash key"},
            {"K", "A\\B", "backslash name"}, {"K", "%2F", "percent name"}, {"K", "", "unnamed"},
            {"K", "General", "general"}};
        for (const auto &[key, name, value] : expected) {
            QString text;
            QCOMPARE(SettingsStore::read(hive, key, name, text), 0);
            QCOMPARE(text, value);
        }
    }

    void missingKeyOrValueIsNotFound()
    {
        QString text = "kept";
        // text must keep what it held when nothing is found, which lets a caller put its default
        // there before reading.
        QCOMPARE(SettingsStore::read(SettingsHive::CurrentUser, "Software\\Nothing", "V", text), StoreStatus::NotFound);
        QCOMPARE(SettingsStore::write(SettingsHive::CurrentUser, "Software\\Some", "V", "1"), 0);
        QCOMPARE(SettingsStore::read(SettingsHive::CurrentUser, "Software\\Some", "W", text), StoreStatus::NotFound);
        QCOMPARE(text, "kept");
        QVERIFY(SettingsStore::keyExists(SettingsHive::CurrentUser, "Software\\Some"));
        QVERIFY(SettingsStore::keyExists(SettingsHive::CurrentUser, "Software"));
        QVERIFY(!SettingsStore::keyExists(SettingsHive::CurrentUser, "Software\\Nothing"));
    }

    // What the user set is on the disk once the write returns.
    void writeWaitsForTheDisk()
    {
        const int syncs = SyncCalls();
        QCOMPARE(SettingsStore::write(SettingsHive::CurrentUser, "Software\\A", "V", "1"), StoreStatus::Done);
        QVERIFY(SyncCalls() > syncs);
    }

    // While a save is on its way to the disk, the values handed to the writer answer at once:
    // a read does not wait for the disk. A failed save leaves the file's values to be read.
    void readAnswersWhileTheSaveIsOnItsWay()
    {
        QCOMPARE(SettingsStore::write(SettingsHive::CurrentUser, SettingsPath, "Id", "old"), StoreStatus::Done);
        std::atomic<int> renamed = 0;
        // The count is atomic because the rename may come from the writer's thread. The callback
        // refers to this local, so watching has to stop before the test returns.
        WatchRenames([&](const QString &) { ++renamed; });
        // Holds the rename back long enough for the read below to come first; the count of 0 after
        // it proves that it did.
        DelayRenames(300);
        int status = -1;
        {
            SettingsBatch batch;
            SettingsStore::write(SettingsHive::CurrentUser, SettingsPath, "Id", "new");
            batch.commitInBackground([&](int stored) { status = stored; });
        }
        QString text;
        QCOMPARE(SettingsStore::read(SettingsHive::CurrentUser, SettingsPath, "Id", text), StoreStatus::Done);
        QCOMPARE(text, "new");
        QCOMPARE(renamed.load(), 0);
        FinishBackgroundWrites();
        QCOMPARE(renamed.load(), 1);
        QCOMPARE(status, int(StoreStatus::Done));

        FailRenamesOnto("HKCU.ini");
        {
            SettingsBatch batch;
            SettingsStore::write(SettingsHive::CurrentUser, SettingsPath, "Id", "lost");
            batch.commitInBackground([](int) {});
        }
        FinishBackgroundWrites();
        StopWatchingRenames();
        // The value "lost" was handed over but never stored: answering with it now would show a
        // setting that is gone at the next start.
        QCOMPARE(SettingsStore::read(SettingsHive::CurrentUser, SettingsPath, "Id", text), StoreStatus::Done);
        QCOMPARE(text, "new");
    }

    void failedWriteIsReported()
    {
        // The config folder cannot be created below a plain file.
        const QString blocker = m_home->filePath("plainfile");
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // A folder cannot be made below a plain file whoever runs the test, root included, which
        // permission bits would not ensure.
        qputenv("XDG_CONFIG_HOME", blocker.toUtf8());
        QVERIFY(SettingsStore::write(SettingsHive::CurrentUser, "Software\\A", "V", "1") != StoreStatus::Done);
        QString text;
        QCOMPARE(SettingsStore::read(SettingsHive::CurrentUser, "Software\\A", "V", text), StoreStatus::NotFound);

        SettingsBatch batch;
        // Inside a batch a write only takes the value, so it reports Done even here; the fault
        // comes out at commit.
        QCOMPARE(SettingsStore::write(SettingsHive::CurrentUser, "Software\\A", "V", "1"), StoreStatus::Done);
        QVERIFY(batch.commit() != StoreStatus::Done);
    }

    // A hive file that cannot be read is never replaced; a batch whose writes were dropped for
    // it says so when it ends, like one whose file write failed.
    void batchReportsWritesItCouldNotTake()
    {
        QVERIFY(QDir().mkpath(SettingsStore::hiveFile(SettingsHive::CurrentUser))); // a folder, not a file
        {
            SettingsBatch batch;
            // This value is dropped, and the batch has to remember that until commit, even though
            // the other hive's write after it succeeds.
            SettingsStore::write(SettingsHive::CurrentUser, "Software\\A", "V", "1");
            QCOMPARE(SettingsStore::write(SettingsHive::LocalMachine, "Software\\A", "V", "2"), StoreStatus::Done);
            QCOMPARE(batch.commit(), StoreStatus::AccessDenied);
        }
        // The next batch starts afresh.
        SettingsBatch batch;
        // The other hive's file is still unreadable, but this batch writes nothing to it and must
        // not inherit the earlier refusal.
        QCOMPARE(SettingsStore::write(SettingsHive::LocalMachine, "Software\\A", "V", "3"), StoreStatus::Done);
        QCOMPARE(batch.commit(), StoreStatus::Done);
    }

    // A write given to follow a batch stored in the background is made only once all of the
    // batch's values are on disk: not when one of its files could not be written, nor when it
    // could not take a value or make the settings folder.
    void writeAfterABatchInTheBackground_data()
    {
        // A fault ending in .ini names the file whose rename fails; the other words pick a setup
        // in the test, and an empty one means no fault.
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("written");
        QTest::newRow("stored") << "" << true;
        QTest::newRow("its file not renamed") << "HKCU.ini" << false;
        QTest::newRow("its second file not renamed") << "HKLM.ini" << false;
        QTest::newRow("a value refused") << "unreadable" << false;
        QTest::newRow("no settings folder") << "no folder" << false;
    }
    void writeAfterABatchInTheBackground()
    {
        QFETCH(QString, fault);
        QFETCH(bool, written);
        QTemporaryDir data;
        const QString after = data.filePath("skyv.dat");
        QVERIFY(WriteFileAtomically(after, "old", FileAccess::Private) == QFileDevice::NoError);
        if (fault == "unreadable")
            QVERIFY(QDir().mkpath(SettingsStore::hiveFile(SettingsHive::CurrentUser)));
        if (fault == "no folder") {
            QVERIFY(PutFile(m_home->filePath("plainfile"), "x"));
            qputenv("XDG_CONFIG_HOME", m_home->filePath("plainfile").toUtf8());
        }
        if (fault.endsWith(".ini"))
            FailRenamesOnto(fault);
        int status = -1;
        // Declared outside the block because the batch is gone by the time the write that follows
        // it is queued.
        BackgroundWrite batchWrite;
        {
            SettingsBatch batch;
            SettingsStore::write(SettingsHive::CurrentUser, SettingsPath, "V", "1");
            SettingsStore::write(SettingsHive::LocalMachine, SettingsPath, "V", "2");
            batchWrite = batch.commitInBackground([&](int stored) { status = stored; });
        }
        // Starts as neither of the two results expected below, so a callback that never ran is
        // noticed.
        QFileDevice::FileError outcome = QFileDevice::UnspecifiedError;
        // batchWrite as the last argument ties this write to the batch: if the batch fails, the
        // callback gets AbortError and the file keeps its old text.
        WriteFileInBackground(after, "new", FileAccess::Private, [&](QFileDevice::FileError error) { outcome = error; },
                              batchWrite);
        FinishBackgroundWrites();
        StopWatchingRenames();
        QCOMPARE(status == StoreStatus::Done, written);
        QCOMPARE(outcome, written ? QFileDevice::NoError : QFileDevice::AbortError);
        QCOMPARE(fileContent(after), written ? "new" : "old");
    }

    // Files written by earlier versions (through QSettings) read the same, and what the store
    // writes reads the same in QSettings.
    void filesStayCompatible_data()
    {
        textsRoundTrip_data();
        QTest::newRow("semicolon") << "a;b";
        QTest::newRow("tab and bell") << "a\tb\a";
        // The literal is split in two because \x takes in every hex digit after it. In the file
        // the same trap waits: the control character as \x1 followed by 7f would be read as one
        // character, 17f.
        QTest::newRow("hex digit after control") << QString("\x01" "7f");
        QTest::newRow("NUL") << QString::fromUtf16(u"a\0b", 3);
        QTest::newRow("@String") << "@String(x)";
        QTest::newRow("at only") << "@";
    }
    void filesStayCompatible()
    {
        QFETCH(QString, value);
        const QString path = SettingsStore::hiveFile(SettingsHive::CurrentUser);
        {
            // QSettings writes its changes out when it is destroyed, so the block must end before
            // the store reads the file.
            QSettings old(path, QSettings::IniFormat);
            old.setValue("Software/Quarrow/Skyvane/Options/EmailAddress", value);
            old.setValue("Software/Quarrow/Skyvane/Location0/Title", "Home");
            old.setValue("TopLevel", "general");
        }
        QString text;
        QCOMPARE(SettingsStore::read(SettingsHive::CurrentUser, "Software\\Quarrow\\Skyvane\\Options", "EmailAddress", text), 0);
        QCOMPARE(text, value);
        // Entries without a group sit in the General section of an INI file; the store finds them
        // under the empty key.
        QCOMPARE(SettingsStore::read(SettingsHive::CurrentUser, "", "TopLevel", text), 0);
        QCOMPARE(text, "general");

        QCOMPARE(SettingsStore::write(SettingsHive::CurrentUser, "Software\\Quarrow\\Skyvane\\Options", "EmailAddress", value), 0);
        QCOMPARE(SettingsStore::write(SettingsHive::CurrentUser, "Software\\Quarrow\\Skyvane\\Settings", "Top", value), 0);
        QSettings now(path, QSettings::IniFormat);
        QCOMPARE(now.value("Software/Quarrow/Skyvane/Options/EmailAddress").toString(), value);
        QCOMPARE(now.value("Software/Quarrow/Skyvane/Settings/Top").toString(), value);
        // The store never set this value; its writes must carry over entries it only found in the
        // file.
        QCOMPARE(now.value("Software/Quarrow/Skyvane/Location0/Title").toString(), "Home");
        QCOMPARE(now.value("TopLevel").toString(), "general");
    }

    // A hand-edited file: a stray quote, a line without '=', comments and section spellings.
    void handEditsReadPastMistakes()
    {
        const QString path = SettingsStore::hiveFile(SettingsHive::CurrentUser);
        QVERIFY(PutFile(path,
            "[Software\\Quarrow\\Skyvane\\Settings]\n"
            "Hosts=\"http://example.org/hosts.xml\n"
            "\"\n"
            "not an entry\n"
            "; Location=9\n"
            "  Location = 3 ; moved by hand\n"
            "LocationIndexMax=1\n"
            "[Software]\n"
            "Quarrow\\Skyvane\\Options\\EmailAddress=\"me@example.org\"\n"));
        QString text;
        QCOMPARE(SettingsStore::read(SettingsHive::CurrentUser, SettingsPath, "Location", text), 0);
        QCOMPARE(text, "3");
        QCOMPARE(SettingsStore::read(SettingsHive::CurrentUser, SettingsPath, "LocationIndexMax", text), 0);
        QCOMPARE(text, "1");
        // Section and entry name join into one path: [Software] with the rest of the key in the
        // name equals a section that spells the key in full.
        QCOMPARE(SettingsStore::read(SettingsHive::CurrentUser, "Software\\Quarrow\\Skyvane\\Options", "EmailAddress", text), 0);
        QCOMPARE(text, "me@example.org");
        // The quote opened before this value is not closed on its line, and the next line holds
        // only a quote; neither that nor the line break ends up in the value.
        QCOMPARE(SettingsStore::read(SettingsHive::CurrentUser, SettingsPath, "Hosts", text), 0);
        QCOMPARE(text, "http://example.org/hosts.xml");

        // A write keeps the hand-edited keys where they are.
        QCOMPARE(SettingsStore::write(SettingsHive::CurrentUser, SettingsPath, "Location", "0"), 0);
        QCOMPARE(SettingsStore::read(SettingsHive::CurrentUser, SettingsPath, "LocationIndexMax", text), 0);
        QCOMPARE(text, "1");
        // The section keeps its hand-typed backslashes and Hosts stays its first entry; a section
        // written out in QSettings' own spelling would fail here.
        QVERIFY(fileContent(path).contains("[Software\\Quarrow\\Skyvane\\Settings]\nHosts="));
    }

    // The file is parsed once and kept while it does not change; a change on disk is seen.
    void fileIsParsedOnceUntilItChanges()
    {
        const QString path = SettingsStore::hiveFile(SettingsHive::CurrentUser);
        // Over 1 MB of entries the test never asks for, in 97 sections that each come up again and
        // again, with the wanted one last: parsing it for each of the 500 reads would be slow.
        QByteArray foreign;
        for (int i = 0; foreign.size() < 1024 * 1024; ++i)
            foreign += "[Software\\Other" + QByteArray::number(i % 97) + "]\nValue" + QByteArray::number(i)
                       + "=some text nobody reads\n";
        QVERIFY(PutFile(path, foreign + "[Software]\nQuarrow\\Skyvane\\Settings\\Location=2\n"));

        const int before = SettingsStore::fileReads();
        QString text;
        for (int i = 0; i < 500; ++i)
            QCOMPARE(SettingsStore::read(SettingsHive::CurrentUser, SettingsPath, "Location", text), 0);
        QCOMPARE(text, "2");
        QCOMPARE(SettingsStore::fileReads() - before, 1);

        // Our own write does not make it read again; someone else's does.
        QCOMPARE(SettingsStore::write(SettingsHive::CurrentUser, SettingsPath, "Location", "1"), 0);
        QCOMPARE(SettingsStore::read(SettingsHive::CurrentUser, SettingsPath, "Location", text), 0);
        QCOMPARE(SettingsStore::fileReads() - before, 1);
        // Writes past the store, straight to the file; the next read has to notice and parse once
        // more, which brings the count to 2.
        QVERIFY(PutFile(path, "[Software]\nQuarrow\\Skyvane\\Settings\\Location=4\n"));
        QCOMPARE(SettingsStore::read(SettingsHive::CurrentUser, SettingsPath, "Location", text), 0);
        QCOMPARE(text, "4");
        QCOMPARE(SettingsStore::fileReads() - before, 2);
    }

    void filesArePrivateToTheUser()
    {
        const QString path = SettingsStore::hiveFile(SettingsHive::CurrentUser);
        QCOMPARE(SettingsStore::write(SettingsHive::CurrentUser, "Software\\Quarrow\\Skyvane\\Options", "EmailAddress", "me@example.org"), 0);
        QCOMPARE(ModeOf(path), 0600);
        QCOMPARE(ModeOf(SettingsStore::folder()), 0700);

        // A file left readable by an earlier version is tightened at the next write.
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0644) == 0);
        QVERIFY(::chmod(QFile::encodeName(SettingsStore::folder()).constData(), 0755) == 0);
        // One write, of another setting, has to bring both modes back, the folder's as well as the
        // file's.
        QCOMPARE(SettingsStore::write(SettingsHive::CurrentUser, SettingsPath, "Location", "0"), 0);
        QCOMPARE(ModeOf(path), 0600);
        QCOMPARE(ModeOf(SettingsStore::folder()), 0700);
    }

    // The disk is full when the settings are saved: every setting stays as it was on disk, and
    // the save says that it failed.
    void fullDiskKeepsTheSettings()
    {
        TinyDisk disk(64);
        if (!disk.mounted())
            QSKIP(qPrintable("no tiny disk: " + disk.failure()));
        qputenv("XDG_CONFIG_HOME", disk.path().toUtf8());
        const QString path = SettingsStore::hiveFile(SettingsHive::CurrentUser);
        {
            // No commit is called: the batch stores its 200 values when the block ends.
            SettingsBatch batch;
            for (int i = 0; i < 200; ++i)
                SettingsStore::write(SettingsHive::CurrentUser, SettingsPath, QStringLiteral("Value%1").arg(i), "kept");
        }
        const QByteArray saved = fileContent(path);
        // Makes sure that a real file was saved, as two empty contents would also compare equal
        // below.
        QVERIFY(saved.size() > 4096);
        QVERIFY(disk.fill());

        {
            SettingsBatch batch;
            for (int i = 0; i < 200; ++i)
                SettingsStore::write(SettingsHive::CurrentUser, SettingsPath, QStringLiteral("Value%1").arg(i), "changed");
            QCOMPARE(batch.commit(), StoreStatus::DiskFull);
        }
        // Byte for byte the same, so the failed save cannot have emptied or half written the file
        // in place.
        QCOMPARE(fileContent(path), saved);
        QVERIFY(SettingsStore::write(SettingsHive::CurrentUser, SettingsPath, "Value0", "changed") != StoreStatus::Done);
        QCOMPARE(fileContent(path), saved);
        QString text;
        QCOMPARE(SettingsStore::read(SettingsHive::CurrentUser, SettingsPath, "Value0", text), 0);
        QCOMPARE(text, "kept");
    }

    void batchWritesOnceAndStoresTheSame()
    {
        const auto writeAll = [] {
            for (int slot = 0; slot < 3; ++slot)
                for (int field = 0; field < 20; ++field)
                    SettingsStore::write(SettingsHive::CurrentUser,
                                         QStringLiteral("Software\\Quarrow\\Skyvane\\Location%1").arg(slot),
                                         QStringLiteral("Field%1").arg(field),
                                         QStringLiteral("value %1\n%2=").arg(slot).arg(field));
        };
        writeAll();
        // Read before init runs again, because that deletes the folder this file is in.
        const QByteArray oneByOne = fileContent(SettingsStore::hiveFile(SettingsHive::CurrentUser));
        QVERIFY(!oneByOne.isEmpty());

        // Called by hand for an empty folder, so that the batch below starts from nothing, as the
        // single writes did. The path is then asked for anew.
        init();
        const QString path = SettingsStore::hiveFile(SettingsHive::CurrentUser);
        {
            SettingsBatch outer;
            {
                SettingsBatch inner;
                // Ending the inner batch leaves its values with the outer one, which stores them
                // when it ends.
                writeAll();
            }
            QVERIFY2(!QFile::exists(path), "an inner batch must not write");
            QString text;
            QCOMPARE(SettingsStore::read(SettingsHive::CurrentUser, "Software\\Quarrow\\Skyvane\\Location2", "Field19", text), 0);
            QCOMPARE(text, "value 2\n19=");
        }
        QCOMPARE(fileContent(path), oneByOne);
    }
};

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
