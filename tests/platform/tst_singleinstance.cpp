#include "platform/SingleInstance.h"

#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class TestSingleInstance : public QObject
{
    Q_OBJECT
private slots:
    void firstCopyRunsAndASecondActivatesIt()
    {
        QTemporaryDir dir;
        SingleInstance first(QStringLiteral("skyvane"), dir.path());
        QVERIFY(first.claim());
        QSignalSpy activated(&first, &SingleInstance::activationRequested);

        SingleInstance second(QStringLiteral("skyvane"), dir.path());
        QVERIFY(!second.claim());
        QTRY_COMPARE(activated.count(), 1);
    }

    void socketIsForTheUserOnly()
    {
        QTemporaryDir dir;
        SingleInstance copy(QStringLiteral("skyvane"), dir.path());
        QVERIFY(copy.claim());
        const QFile::Permissions perms = QFile::permissions(copy.socketPath());
        QVERIFY(perms & QFile::WriteOwner);
        QVERIFY(!(perms & (QFile::WriteGroup | QFile::WriteOther | QFile::ReadGroup | QFile::ReadOther)));
    }

    void copyThatDiedLeavesNoBlock()
    {
        QTemporaryDir dir;
        // A process that has ended: its lock and a leftover socket file stay behind.
        QProcess gone;
        gone.start(QStringLiteral("true"));
        QVERIFY(gone.waitForFinished());
        const qint64 deadPid = gone.processId() ? gone.processId() : 999999;
        SingleInstance probe(QStringLiteral("skyvane"), dir.path());
        QFile lock(probe.lockPath());
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.write(QByteArray::number(deadPid) + "\nskyvane\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        lock.close();
        QFile leftover(probe.socketPath());
        QVERIFY(leftover.open(QIODevice::WriteOnly));
        leftover.close();

        SingleInstance copy(QStringLiteral("skyvane"), dir.path());
        QVERIFY(copy.claim());
        QSignalSpy activated(&copy, &SingleInstance::activationRequested);
        SingleInstance later(QStringLiteral("skyvane"), dir.path());
        QVERIFY(!later.claim());
        QTRY_COMPARE(activated.count(), 1);
    }

    void otherTalkDoesNotActivate()
    {
        QTemporaryDir dir;
        SingleInstance copy(QStringLiteral("skyvane"), dir.path());
        QVERIFY(copy.claim());
        QSignalSpy activated(&copy, &SingleInstance::activationRequested);
        QLocalSocket socket;
        socket.connectToServer(copy.socketPath());
        QVERIFY(socket.waitForConnected(2000));
        socket.write("hello\n" + QByteArray(200, 'x'));
        QVERIFY(socket.waitForBytesWritten(2000));
        QTest::qWait(200);
        QCOMPARE(activated.count(), 0);
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
