/*
 * Checks which files the temp folder purge deletes and how the folder is listed, using real files
 * in a temporary directory. init() points the shared State() at that directory, empties it and
 * fixes the clock; the tests then create files with chosen ages, purge, and compare what is left.
 * cleanup() gives the clock back after each test, even a failed one.
 */
#include "core/TempFolder.h"
#include "core/TempPurge.h"
#include "core/WeatherState.h"
#include "platform/Clock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Just past midnight, so the 720 minute limit falls on the previous day and year.
const QDateTime Now(QDate(2024, 1, 1), QTime(0, 10, 30), Qt::UTC);

// Needs the temp folder to exist. A positive extraSeconds makes the file younger, a negative one
// older. A failed QVERIFY leaves only this helper, and the calling test runs on.
void MakeFile(const QString &name, qint64 minutesOld, int extraSeconds = 0)
{
    QFile file(TempFilePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x");
    // Written out before the time is set; otherwise the write at closing would replace the
    // modification time with the present.
    file.flush();
    QVERIFY(file.setFileTime(Now.addSecs(-minutesOld * 60 + extraSeconds), QFileDevice::FileModificationTime));
}

// Makes a file undeletable even for root, for as long as it lives.
class ImmutableFile
{
public:
    explicit ImmutableFile(const QString &path) : m_path(path)
    {
        // Success of chattr is not enough, so a real delete is tried too. If that delete works,
        // the file is gone and isSet() is false; if chattr fails or can't start, no delete is
        // tried.
        m_set = QProcess::execute("chattr", {"+i", m_path}) == 0 && !QFile(m_path).remove();
    }
    // Lifts the flag at the end of the test, also after a failed check, since init() and
    // QTemporaryDir could not remove the file otherwise.
    ~ImmutableFile() { QProcess::execute("chattr", {"-i", m_path}); }
    bool isSet() const { return m_set; }

private:
    QString m_path;
    bool m_set = false;
};

} // namespace

class TestTempPurge : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(m_root.isValid());
        State().reset();
        State().AppPath = m_root.path();
        // This removes the root directory as well; mkpath() below creates it again along with the
        // temp folder.
        QDir(m_root.path()).removeRecursively();
        QVERIFY(QDir().mkpath(TempFolderPath()));
        Clock::set(Now);
    }
    void cleanup() { Clock::useSystemClock(); }

    void deletesFilesOlderThan720Minutes()
    {
        MakeFile("a.png", 720);
        MakeFile("b.htm", 721);
        MakeFile("c.gif", 10);
        // Both times are taken to the minute (now is 00:10:30): 12:10:10 the day before is 720
        // minutes old, 12:09:59 is 721.
        MakeFile("d.xml", 720, -20);
        MakeFile("e.txt", 2000);
        MakeFile("f.xml", 720, -31);
        QVERIFY(QDir().mkpath(TempFilePath("folder")));
        PurgeTempFiles();
        // 720 minutes is still kept and 721 is deleted. The subfolder does not appear in the
        // listing, so it is checked separately.
        QCOMPARE(ListTempFiles(), (QStringList{"a.png", "c.gif", "d.xml"}));
        QVERIFY(QDir(TempFilePath("folder")).exists());
    }

    void goesOnPastAFileItCannotDelete()
    {
        MakeFile("a.png", 800);
        MakeFile("b.png", 800);
        MakeFile("c.png", 800);
        // The file that sorts first is the stuck one, so a purge working in name order meets it
        // before the two it must still delete.
        ImmutableFile stuck(TempFilePath("a.png"));
        if (!stuck.isSet())
            QSKIP("cannot make a file undeletable here");
        PurgeTempFiles();
        QCOMPARE(ListTempFiles(), QStringList{"a.png"});
    }

    // Without a temp folder the purge does nothing: it neither makes the folder nor deletes
    // the old files beside it in AppPath.
    void missingFolderIsQuiet()
    {
        QDir(TempFolderPath()).removeRecursively();
        QFile cache(m_root.filePath("skyv.dat"));
        QVERIFY(cache.open(QIODevice::WriteOnly));
        cache.write("x");
        cache.flush();
        // Well past the limit, so the file would go if the purge worked on the wrong folder.
        QVERIFY(cache.setFileTime(Now.addSecs(-2000 * 60), QFileDevice::FileModificationTime));
        cache.close();
        PurgeTempFiles();
        QVERIFY(!QFileInfo::exists(TempFolderPath()));
        QVERIFY(cache.exists());

        // A plain file where the folder should be is left alone too.
        QFile blocker(TempFolderPath());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        QVERIFY(blocker.setFileTime(Now.addSecs(-2000 * 60), QFileDevice::FileModificationTime));
        blocker.close();
        PurgeTempFiles();
        QVERIFY(blocker.exists());
        QVERIFY(cache.exists());
    }

    void listingIsSortedByName()
    {
        for (const char *name : {"nexr.klot.123120232350.png", "B.txt", "a.txt", "nexr.klot.010120240010.png"})
            MakeFile(name, 0);
        // Order is by character code: capital "B" comes before "a", and "0101..." before
        // "1231...", though the files were created in another order.
        QCOMPARE(ListTempFiles(), (QStringList{"B.txt", "a.txt", "nexr.klot.010120240010.png",
                                               "nexr.klot.123120232350.png"}));
    }

private:
    QTemporaryDir m_root;
};

QTEST_GUILESS_MAIN(TestTempPurge)
#include "tst_temppurge.moc"
