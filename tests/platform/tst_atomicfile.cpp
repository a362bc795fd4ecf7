/*
 * Checks that a write leaves either the whole new content or the old file, with no stray copy
 * beside it, and that files and folders get the modes they should. The tests write to a temporary
 * folder or a tiny disk, then compare what Content, ModeOf and the folder's listing report. Cases
 * that hold for both writers take the function from a data column filled by AddWriters. Several
 * tests share m_dir, and Qt Test runs them in the order declared: writesTheWholeFile compares the
 * full listing, so it has to stay ahead of tests that leave files there.
 */
#include "platform/AtomicFile.h"
#include "tests/support/SyncCounter.h"
#include "tests/support/TinyDisk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// The text for a file that cannot be opened keeps it apart from an empty one: comparing with an
// empty array passes only when the file is there and holds nothing.
QByteArray Content(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Sets up a starting state without the writers under test. The file is closed on return, so its
// bytes are visible to whatever opens it next.
bool Put(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The mask drops the file type bits and keeps the permission, setuid, setgid and sticky bits. A
// failed stat gives -1, which equals no mode.
int ModeOf(const QString &path)
{
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

using Writer = QFileDevice::FileError (*)(const QString &, const QByteArray &, FileAccess);

// Default arguments are not part of a function pointer's type, so tests calling through this
// column pass the FileAccess themselves.
void AddWriters()
{
    QTest::addColumn<Writer>("write");
    QTest::newRow("synced") << Writer(&WriteFileAtomically);
    QTest::newRow("whole, not synced") << Writer(&WriteWholeFile);
}

} // namespace

// Lets Qt's metatype system carry the function pointer through the data table to QFETCH. The macro
// has to stand outside any namespace.
Q_DECLARE_METATYPE(Writer)

class TestAtomicFile : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void writesTheWholeFile()
    {
        const QString path = m_dir.filePath("whole.dat");
        const QByteArray big(300 * 1024, 'x');
        QCOMPARE(WriteFileAtomically(path, big), QFileDevice::NoError);
        QCOMPARE(Content(path), big);
        // Five bytes over 307200: a write that reused the old file without cutting it would leave
        // the old tail behind.
        QCOMPARE(WriteFileAtomically(path, "short"), QFileDevice::NoError);
        QCOMPARE(Content(path), QByteArray("short"));
        QCOMPARE(WriteFileAtomically(path, QByteArray()), QFileDevice::NoError);
        QCOMPARE(Content(path), QByteArray());
        // Nothing is left beside it.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"whole.dat"});
    }

    // A program killed while it saved left its new file beside the target: the next write
    // of that target removes it, and leaves other files' alone.
    void unfinishedCopiesOfAKilledSaveAreRemoved()
    {
        const QString path = m_dir.filePath("killed.dat");
        QVERIFY(Put(path, "old"));
        // Six characters after the target's name mark this as an unfinished copy. The seven of
        // "notmine" below do not, so that file stays although it has the same prefix.
        QVERIFY(Put(m_dir.filePath(".killed.dat.Ab12Cd"), "half of a sav"));
        QVERIFY(Put(m_dir.filePath(".other.dat.Ab12Cd"), "another file's"));
        QVERIFY(Put(m_dir.filePath(".killed.dat.notmine"), "not a copy"));
        QCOMPARE(WriteFileAtomically(path, "new"), QFileDevice::NoError);
        QCOMPARE(Content(path), QByteArray("new"));
        QDir dir(m_dir.path());
        // The name filters keep out files that other tests left in the shared folder. QDir::Hidden
        // is needed to see names that begin with a dot.
        QCOMPARE(dir.entryList({"*killed*", "*other*"}, QDir::Files | QDir::Hidden),
                 (QStringList{".killed.dat.notmine", ".other.dat.Ab12Cd", "killed.dat"}));
    }

    void theProgramsFilesArePrivate()
    {
        const QString path = m_dir.filePath("private.dat");
        QVERIFY(Put(path, "old"));
        // The old file is 0644 here, so finding 0600 afterwards shows that its mode was not
        // carried over to the new one.
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                                | QFile::ReadOther));
        QCOMPARE(WriteFileAtomically(path, "new"), QFileDevice::NoError);
        QCOMPARE(ModeOf(path), 0600);
        QCOMPARE(WriteFileAtomically(m_dir.filePath("fresh.dat"), "new"), QFileDevice::NoError);
        QCOMPARE(ModeOf(m_dir.filePath("fresh.dat")), 0600);

        // A file the program does not own keeps its mode.
        const QString foreign = m_dir.filePath("foreign.ini");
        QVERIFY(Put(foreign, "old"));
        // 0640 differs from the 0600 of a private write and from the usual 0644 of a new file, so
        // only a mode really kept passes.
        QVERIFY(::chmod(QFile::encodeName(foreign).constData(), 0640) == 0);
        QCOMPARE(WriteFileAtomically(foreign, "new", FileAccess::KeepExisting), QFileDevice::NoError);
        QCOMPARE(ModeOf(foreign), 0640);
    }

    // The writer reports an error and does not make the folder, so a caller has to make it first.
    void missingFolderWritesNothing()
    {
        const QString path = m_dir.filePath("nothere/file.dat");
        QCOMPARE(WriteFileAtomically(path, "x"), QFileDevice::OpenError);
        QVERIFY(!QFileInfo::exists(m_dir.filePath("nothere")));
    }

    // The disk fills up while the new file is written: the old file stays whole.
    void fullDiskKeepsTheOldFile_data()
    {
        // The lack of room can show at different moments: a few bytes may sit in a buffer until it
        // is flushed, while larger contents may fail during the write itself.
        QTest::addColumn<int>("size");
        QTest::newRow("a few bytes") << 10;
        QTest::newRow("a few pages") << 20 * 1024;
        QTest::newRow("more than the disk") << 200 * 1024;
    }
    void fullDiskKeepsTheOldFile()
    {
        QFETCH(int, size);
        TinyDisk disk(64);
        // Where the disk cannot be mounted the test is skipped, not failed.
        if (!disk.mounted())
            QSKIP(qPrintable("no tiny disk: " + disk.failure()));
        const QString path = disk.path() + "/skyv.dat";
        const QByteArray old(6000, 'o');
        QCOMPARE(WriteFileAtomically(path, old), QFileDevice::NoError);
        // The old file has to be written before this, while there is still room for it.
        QVERIFY(disk.fill());

        QCOMPARE(WriteFileAtomically(path, QByteArray(size, 'n')), QFileDevice::ResourceError);
        QCOMPARE(Content(path), old);
        // Only the filler and the old file remain: a part copy left behind would go on using up
        // the full disk.
        QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"filler", "skyv.dat"}));

        // With room again the same path takes a write, so the failed one left nothing that blocks
        // the next.
        disk.release();
        QCOMPARE(WriteFileAtomically(path, "room again"), QFileDevice::NoError);
        QCOMPARE(Content(path), QByteArray("room again"));
    }

    // Both writes leave the whole new file or the old one, and nothing beside it.
    void eitherWriteIsWhole_data() { AddWriters(); }
    // Uses a folder of its own, so the full listing can be compared whatever the other tests leave
    // in m_dir.
    void eitherWriteIsWhole()
    {
        QFETCH(Writer, write);
        QTemporaryDir dir;
        const QString path = dir.filePath("frame.gif");
        const QByteArray big(300 * 1024, 'x');
        QCOMPARE(write(path, big, FileAccess::Private), QFileDevice::NoError);
        QCOMPARE(Content(path), big);
        QCOMPARE(ModeOf(path), 0600);
        QCOMPARE(write(path, "short", FileAccess::Private), QFileDevice::NoError);
        QCOMPARE(Content(path), QByteArray("short"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"frame.gif"});
        QCOMPARE(write(dir.filePath("nothere/frame.gif"), "x", FileAccess::Private), QFileDevice::OpenError);
        QVERIFY(!QFileInfo::exists(dir.filePath("nothere")));
    }

    void eitherWriteKeepsTheOldFileOnAFullDisk_data() { AddWriters(); }
    void eitherWriteKeepsTheOldFileOnAFullDisk()
    {
        QFETCH(Writer, write);
        TinyDisk disk(64);
        if (!disk.mounted())
            QSKIP(qPrintable("no tiny disk: " + disk.failure()));
        const QString path = disk.path() + "/latest.gif";
        const QByteArray old(6000, 'o');
        QCOMPARE(write(path, old, FileAccess::Private), QFileDevice::NoError);
        QVERIFY(disk.fill());
        QCOMPARE(write(path, QByteArray(20 * 1024, 'n'), FileAccess::Private), QFileDevice::ResourceError);
        QCOMPARE(Content(path), old);
        QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"filler", "latest.gif"}));
    }

    // The settings and the cache file are on the disk before the write returns; a file the
    // program makes or fetches again at need is written whole without waiting for the disk.
    void onlyTheSyncedWriteWaitsForTheDisk()
    {
        QTemporaryDir dir;
        // The count runs on through the whole process, so each check compares it with a value
        // taken just before. The synced write may sync more than once, hence "greater"; the other
        // must not add a single call.
        int before = SyncCalls();
        QCOMPARE(WriteFileAtomically(dir.filePath("HKCU.ini"), "x"), QFileDevice::NoError);
        QVERIFY(SyncCalls() > before);
        before = SyncCalls();
        QCOMPARE(WriteWholeFile(dir.filePath("frame.gif"), "GIF89a"), QFileDevice::NoError);
        QCOMPARE(SyncCalls(), before);
    }

    // A cut write of a file made again at need leaves its new file under one name, which the
    // next write replaces; a link put there is removed, not followed.
    void cutWholeWriteIsReplaced()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("frame.gif");
        QVERIFY(Put(dir.filePath(".frame.gif.part"), "half a fra"));
        QVERIFY(Put(dir.filePath("elsewhere"), "kept"));
        // The link stands exactly where the write of latest.gif puts its new file. Were it
        // followed, "picture" would land in "elsewhere" in place of "kept".
        QVERIFY(QFile::link(dir.filePath("elsewhere"), dir.filePath(".latest.gif.part")));
        QCOMPARE(WriteWholeFile(path, "new"), QFileDevice::NoError);
        QCOMPARE(WriteWholeFile(dir.filePath("latest.gif"), "picture"), QFileDevice::NoError);
        QCOMPARE(Content(path), QByteArray("new"));
        QCOMPARE(Content(dir.filePath("elsewhere")), QByteArray("kept"));
        // QDir::System also lists links whose target is gone, so a leftover link could not hide
        // from this check.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                 (QStringList{"elsewhere", "frame.gif", "latest.gif"}));
    }

    void privateFolders()
    {
        const QString nested = m_dir.filePath("made/app/temp");
        QVERIFY(MakePrivateFolder(nested));
        // Every level that had to be made is private, not just the last one.
        QCOMPARE(ModeOf(nested), 0700);
        QCOMPARE(ModeOf(m_dir.filePath("made/app")), 0700);
        QCOMPARE(ModeOf(m_dir.filePath("made")), 0700);

        // The program's own folder made earlier with a looser mode is tightened.
        const QString loose = m_dir.filePath("loose");
        QVERIFY(QDir().mkdir(loose));
        // The mode is set outright because what mkdir gives depends on the umask.
        QVERIFY(::chmod(QFile::encodeName(loose).constData(), 0755) == 0);
        QVERIFY(MakePrivateFolder(loose));
        QCOMPARE(ModeOf(loose), 0700);

        QVERIFY(Put(m_dir.filePath("plain"), "x"));
        // A plain file in the way makes the call fail, both as the folder itself and as a parent
        // of it.
        QVERIFY(!MakePrivateFolder(m_dir.filePath("plain")));
        QVERIFY(!MakePrivateFolder(m_dir.filePath("plain/below")));
    }
};

QTEST_GUILESS_MAIN(TestAtomicFile)
#include "tst_atomicfile.moc"
