/*
 * Checks where the program keeps its data folder and that only the user can enter it. Each test
 * works in a temporary directory of its own, and modes are read back through stat, so the tests
 * see what the file system holds.
 */
#include "player/AppFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

int ModeOf(const QString &path)
{
    struct stat info;
    // The mask keeps the permission, set-id and sticky bits and drops the file type. A failed stat
    // gives -1, which no expected mode equals.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

} // namespace

class TestAppFolder : public QObject
{
    Q_OBJECT

private slots:
    void followsTheDataHome()
    {
        QTemporaryDir home;
        qputenv("XDG_DATA_HOME", home.path().toUtf8());
        QCOMPARE(DefaultAppPath(), home.filePath("skyvane"));
    }

    // The folder holds the user's places, e-mail address and downloads: only the user may
    // enter it, also when an earlier version made it readable for everyone.
    void foldersArePrivate()
    {
        QTemporaryDir home;
        // The parent "share" does not exist yet, so PrepareAppFolder has to create it as well.
        const QString app = home.filePath("share/skyvane");
        QVERIFY(PrepareAppFolder(app));
        QCOMPARE(ModeOf(app), 0700);
        QCOMPARE(ModeOf(app + "/temp"), 0700);

        QVERIFY(::chmod(QFile::encodeName(app).constData(), 0755) == 0);
        QVERIFY(::chmod(QFile::encodeName(app + "/temp").constData(), 0777) == 0);
        QVERIFY(PrepareAppFolder(app));
        QCOMPARE(ModeOf(app), 0700);
        QCOMPARE(ModeOf(app + "/temp"), 0700);
    }

    void aFileInTheWayIsReported()
    {
        QTemporaryDir home;
        QFile blocker(home.filePath("skyvane"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QVERIFY(!PrepareAppFolder(blocker.fileName()));
    }
};

QTEST_GUILESS_MAIN(TestAppFolder)
#include "tst_appfolder.moc"
