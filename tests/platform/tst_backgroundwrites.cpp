// Synced writes handed to the writer thread: made in the order given, each `done` run on the
// thread that gave the write once its file is on disk (or the write failed), and a write given
// in place afterwards never overtaken by one given before.

#include "platform/BackgroundWrites.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

namespace {

QByteArray Content(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

} // namespace

class TestBackgroundWrites : public QObject
{
    Q_OBJECT
private slots:
    void writesLandInTheOrderGiven()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("settings.ini");
        QStringList outcomes;
        for (const char *bytes : {"first", "second", "third"}) {
            WriteFileInBackground(path, bytes, FileAccess::Private, [&, bytes, path](QFileDevice::FileError error) {
                QCOMPARE(QThread::currentThread(), QCoreApplication::instance()->thread());
                QCOMPARE(error, QFileDevice::NoError);
                outcomes << QString::fromLatin1(bytes) + "=" + QString::fromLatin1(Content(path));
            });
        }
        QVERIFY(BackgroundWritesPending());
        FinishBackgroundWrites();
        QVERIFY(!BackgroundWritesPending());
        // Each done sees at least its own write on disk, and the last one the file as it stays.
        QCOMPARE(outcomes.size(), 3);
        QCOMPARE(outcomes.last(), "third=third");
        QCOMPARE(Content(path), "third");
        QCOMPARE(QFile::permissions(path) & (QFile::ReadGroup | QFile::ReadOther), QFileDevice::Permissions());
    }

    // The `done` calls come by themselves through the event loop, without a wait.
    void doneArrivesThroughTheEventLoop()
    {
        QTemporaryDir dir;
        bool done = false;
        WriteFileInBackground(dir.filePath("skyv.dat"), "data", FileAccess::Private,
                              [&](QFileDevice::FileError) { done = true; });
        QTRY_VERIFY(done);
        QVERIFY(!BackgroundWritesPending());
    }

    void failureIsReported()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("missing/settings.ini");
        QFileDevice::FileError outcome = QFileDevice::NoError;
        WriteFileInBackground(path, "x", FileAccess::Private, [&](QFileDevice::FileError error) { outcome = error; });
        FinishBackgroundWrites();
        QCOMPARE(outcome, QFileDevice::OpenError);
        QVERIFY(!QFile::exists(path));
    }

    // A write given to follow another is made only when that one succeeded; otherwise its file
    // keeps what it held and its `done` hears AbortError.
    void writeAfterAFailedOneIsSkipped_data()
    {
        QTest::addColumn<bool>("firstFails");
        QTest::newRow("first written") << false;
        QTest::newRow("first failed") << true;
    }
    void writeAfterAFailedOneIsSkipped()
    {
        QFETCH(bool, firstFails);
        QTemporaryDir dir;
        const QString settings = dir.filePath("settings.ini");
        QVERIFY(WriteFileAtomically(settings, "old", FileAccess::Private) == QFileDevice::NoError);
        const QString cache = firstFails ? dir.filePath("missing/skyv.dat") : dir.filePath("skyv.dat");
        const BackgroundWrite first = WriteFileInBackground(cache, "new data", FileAccess::Private);
        QFileDevice::FileError outcome = QFileDevice::UnspecifiedError;
        WriteFileInBackground(settings, "new", FileAccess::Private,
                              [&](QFileDevice::FileError error) { outcome = error; }, first);
        FinishBackgroundWrites();
        QCOMPARE(outcome, firstFails ? QFileDevice::AbortError : QFileDevice::NoError);
        QCOMPARE(Content(settings), firstFails ? "old" : "new");
    }
};

QTEST_GUILESS_MAIN(TestBackgroundWrites)
#include "tst_backgroundwrites.moc"
