/*
 * Checks which files KillFile deletes for a path whose last part may hold * and ?. Each row builds
 * a scratch folder, makes one call and compares the names that are left with the expected ones.
 * Folders and dot files that a plain star would cover have to survive, and so do files outside the
 * named folder.
 */
#include "core/KillFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

class TestKillFile : public QObject
{
    Q_OBJECT

private slots:
    void kill_data()
    {
        QTest::addColumn<QString>("pattern");  // relative to the test folder
        QTest::addColumn<QStringList>("remaining");

        // The folder holds temp/ with these files and one subfolder, plus skyv.dat.
        const QStringList all = {"NEXR.ABC.png", "a+b(1).png", "anexr.png", "nexr.ABC.0612.png",
                                 "nexr.DEF.0613.png", "nexrad.txt", "nexrdir", "x[1].gif"};
        // Lets a row name only the files that must go; the rest of the list is expected to stay.
        auto without = [&](const QStringList &gone) {
            QStringList rest = all;
            for (const QString &name : gone)
                rest.removeAll(name);
            return rest;
        };
        // The match starts at the first letter and minds case, so anexr.png and NEXR.ABC.png stay.
        // nexrdir fits the pattern too but is a folder.
        QTest::newRow("radar frames") << "temp/nexr*"
                                      << without({"nexr.ABC.0612.png", "nexr.DEF.0613.png", "nexrad.txt"});
        QTest::newRow("question marks") << "temp/nexr.???.0612.png" << without({"nexr.ABC.0612.png"});
        QTest::newRow("star in the middle") << "temp/*.png"
                                            << without({"NEXR.ABC.png", "a+b(1).png", "anexr.png",
                                                        "nexr.ABC.0612.png", "nexr.DEF.0613.png"});
        QTest::newRow("every file, not folders or dot files") << "temp/*" << QStringList{"nexrdir"};
        QTest::newRow("regex characters are plain") << "temp/a+b(*" << without({"a+b(1).png"});
        // Read as a character class, x[1] would match "x1" and miss the file that really has the
        // brackets in its name.
        QTest::newRow("brackets are plain") << "temp/x[1]*" << without({"x[1].gif"});
        QTest::newRow("one file") << "temp/nexrad.txt" << without({"nexrad.txt"});
        QTest::newRow("no match") << "temp/radar*" << all;
        QTest::newRow("missing file") << "temp/radar.png" << all;
        QTest::newRow("missing folder") << "nothere/nexr*" << all;
        // The wildcard counts only in the last part of the path; if "tem*" were expanded it would
        // reach temp and delete the radar frames.
        QTest::newRow("wildcard in folder part is plain") << "tem*/nexr*" << all;
        QTest::newRow("a folder by name") << "temp/nexrdir" << all;
    }
    void kill()
    {
        QFETCH(QString, pattern);
        QFETCH(QStringList, remaining);

        QTemporaryDir root;
        QVERIFY(root.isValid());
        QDir dir(root.path());
        QVERIFY(dir.mkpath("temp/nexrdir"));
        for (const char *name : {"NEXR.ABC.png", "a+b(1).png", "anexr.png", "nexr.ABC.0612.png",
                                    "nexr.DEF.0613.png", "nexrad.txt", "x[1].gif", ".nexr.hidden"}) {
            // Opening for writing creates an empty file, and the QFile closes it at the end of
            // each pass, before KillFile runs.
            QFile file(dir.filePath("temp/" + QString(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // This name fits nexr* but lies one folder up, so it shows whether the deletion strays
        // from the folder in the path.
        QFile keep(dir.filePath("nexr.keep"));
        QVERIFY(keep.open(QIODevice::WriteOnly));
        keep.close();

        KillFile(root.path() + "/" + pattern);

        // The listing does not ask for hidden entries, so .nexr.hidden is missing from it and gets
        // its own check below.
        QStringList left = QDir(dir.filePath("temp")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        left.sort();
        remaining.sort();
        QCOMPARE(left, remaining);
        QVERIFY(QFile::exists(dir.filePath("temp/.nexr.hidden")));
        QVERIFY(QFile::exists(dir.filePath("temp/nexrdir")));
        QVERIFY(keep.exists());
    }

    void dotFilesNeedALeadingDot()
    {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        QFile hidden(root.filePath(".nexr.hidden"));
        QVERIFY(hidden.open(QIODevice::WriteOnly));
        hidden.close();
        // With the dot written out in the pattern, hidden files do match.
        KillFile(root.path() + "/.nexr*");
        QVERIFY(!hidden.exists());
    }

    // A path that names no file deletes nothing: not the files of the working folder, not a
    // folder's content.
    void pathNamingNoFileDeletesNothing_data()
    {
        QTest::addColumn<QString>("path");   // "<dir>" stands for the test folder
        QTest::newRow("empty") << "";
        QTest::newRow("root") << "/";
        QTest::newRow("a folder") << "<dir>";
        QTest::newRow("a folder with its slash") << "<dir>/";
        QTest::newRow("working folder") << ".";
    }
    void pathNamingNoFileDeletesNothing()
    {
        QFETCH(QString, path);
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QStringList names{"skyv.dat", "nexr.ABC.0612.png", "a"};
        for (const QString &name : names) {
            QFile file(root.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        const QString working = QDir::currentPath();
        // An empty path and "." would both lead to the working folder, so that folder is made the
        // scratch one, where a wrong deletion would show.
        QVERIFY(QDir::setCurrent(root.path()));
        KillFile(path.replace("<dir>", root.path()));
        // Put back before the checks, because a failing check leaves the function at once.
        QDir::setCurrent(working);
        QStringList left = QDir(root.path()).entryList(QDir::Files);
        left.sort();
        QStringList expected = names;
        expected.sort();
        QCOMPARE(left, expected);
        QVERIFY(QFileInfo(root.path()).isDir());
    }
};

QTEST_GUILESS_MAIN(TestKillFile)
#include "tst_killfile.moc"
