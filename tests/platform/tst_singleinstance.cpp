#include "platform/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using Claim = SingleInstance::Claim;

namespace {

int ModeOf(const QString &path)
{
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

// A lock file as a copy holding it leaves it: its process, its name and its machine.
void WriteLock(const QString &path, qint64 pid, const QString &host)
{
    QFile lock(path);
    QVERIFY(lock.open(QIODevice::WriteOnly));
    lock.write(QByteArray::number(pid) + "\nskyvane\n" + host.toUtf8() + "\n");
}

// The id of a process that has ended.
qint64 DeadProcess()
{
    QProcess gone;
    gone.start(QStringLiteral("true"));
    gone.waitForFinished();
    return gone.processId() ? gone.processId() : 999999;
}

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT

    QByteArray m_config;
    QByteArray m_runtime;

private slots:
    void init()
    {
        m_config = qgetenv("XDG_CONFIG_HOME");
        m_runtime = qgetenv("XDG_RUNTIME_DIR");
    }
    void cleanup()
    {
        qputenv("XDG_CONFIG_HOME", m_config);
        qputenv("XDG_RUNTIME_DIR", m_runtime);
    }

    void firstCopyRunsAndASecondActivatesIt()
    {
        QTemporaryDir dir;
        SingleInstance first(QStringLiteral("skyvane"), dir.path(), dir.path());
        QCOMPARE(first.claim(), Claim::Runs);
        QSignalSpy activated(&first, &SingleInstance::activationRequested);

        SingleInstance second(QStringLiteral("skyvane"), dir.path(), dir.path());
        QCOMPARE(second.claim(), Claim::HandedOver);
        QTRY_COMPARE(activated.count(), 1);
    }

    // Two copies on one home whose runtime folders differ (two sessions, or two machines
    // sharing the home): the lock beside the settings keeps the second from running, and as
    // it cannot reach the first it says where that one runs.
    void lockLiesBesideTheSettings()
    {
        QTemporaryDir home;
        for (const char *folder : {"config", "run1", "run2"})
            QVERIFY(QDir().mkpath(home.filePath(QLatin1String(folder))));
        // Runtime folders are the user's own, or Qt takes another one.
        for (const char *folder : {"run1", "run2"})
            QFile::setPermissions(home.filePath(QLatin1String(folder)), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_CONFIG_HOME", home.filePath("config").toLocal8Bit());
        qputenv("XDG_RUNTIME_DIR", home.filePath("run1").toLocal8Bit());
        SingleInstance first;
        QCOMPARE(first.claim(), Claim::Runs);
        QCOMPARE(first.lockPath(), home.filePath("config/skyvane/skyvane.lock"));
        QVERIFY(QFile::exists(first.lockPath()));
        QCOMPARE(ModeOf(first.lockPath()), 0600);
        QCOMPARE(ModeOf(home.filePath("config/skyvane")), 0700);

        qputenv("XDG_RUNTIME_DIR", home.filePath("run2").toLocal8Bit());
        SingleInstance second;
        QCOMPARE(second.claim(), Claim::RunningElsewhere);
        QCOMPARE(second.runningHost(), QSysInfo::machineHostName());
    }

    // A lock that a copy on another machine holds cannot be checked from here: it stands, and
    // names that machine.
    void lockOfAnotherMachineStands()
    {
        QTemporaryDir dir;
        SingleInstance probe(QStringLiteral("skyvane"), dir.path(), dir.path());
        WriteLock(probe.lockPath(), DeadProcess(), QStringLiteral("other-machine"));
        SingleInstance copy(QStringLiteral("skyvane"), dir.path(), dir.path());
        QCOMPARE(copy.claim(), Claim::RunningElsewhere);
        QCOMPARE(copy.runningHost(), "other-machine");
    }

    // A copy of this machine that died (a crash, kill -9) leaves its lock and socket behind;
    // the next copy takes them over.
    void copyThatDiedLeavesNoBlock_data()
    {
        QTest::addColumn<bool>("killed");
        QTest::newRow("lock of an ended process") << false;
        QTest::newRow("holder killed with SIGKILL") << true;
    }
    void copyThatDiedLeavesNoBlock()
    {
        QFETCH(bool, killed);
        QTemporaryDir dir;
        SingleInstance probe(QStringLiteral("skyvane"), dir.path(), dir.path());
        if (killed) {
            // A process holds the lock file under flock, as a running copy does, and is killed.
            QProcess holder;
            holder.start(QStringLiteral("sh"), {QStringLiteral("-c"),
                                                QStringLiteral("exec 9>>\"$0\"; flock 9 && echo locked; exec sleep 60"),
                                                probe.lockPath()});
            QVERIFY(holder.waitForReadyRead(5000));
            WriteLock(probe.lockPath(), holder.processId(), QSysInfo::machineHostName());
            holder.kill();
            QVERIFY(holder.waitForFinished());
        } else {
            WriteLock(probe.lockPath(), DeadProcess(), QSysInfo::machineHostName());
        }
        QFile leftover(probe.socketPath());
        QVERIFY(leftover.open(QIODevice::WriteOnly));
        leftover.close();

        SingleInstance copy(QStringLiteral("skyvane"), dir.path(), dir.path());
        QCOMPARE(copy.claim(), Claim::Runs);
        QSignalSpy activated(&copy, &SingleInstance::activationRequested);
        SingleInstance later(QStringLiteral("skyvane"), dir.path(), dir.path());
        QCOMPARE(later.claim(), Claim::HandedOver);
        QTRY_COMPARE(activated.count(), 1);
    }

    // Settings that cannot hold a lock (a read-only folder) still leave one copy per machine:
    // the lock goes beside the socket instead.
    void settingsFolderWithoutLockUsesTheRuntimeFolder()
    {
        QTemporaryDir dir;
        QFile blocker(dir.filePath("config"));
        QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
        blocker.close();
        QVERIFY(QDir().mkpath(dir.filePath("run")));
        SingleInstance first(QStringLiteral("skyvane"), dir.filePath("config"), dir.filePath("run"));
        QCOMPARE(first.claim(), Claim::Runs);
        SingleInstance second(QStringLiteral("skyvane"), dir.filePath("config"), dir.filePath("run"));
        QCOMPARE(second.claim(), Claim::HandedOver);
    }

    void socketIsForTheUserOnly()
    {
        QTemporaryDir dir;
        SingleInstance copy(QStringLiteral("skyvane"), dir.path(), dir.path());
        QCOMPARE(copy.claim(), Claim::Runs);
        const QFile::Permissions perms = QFile::permissions(copy.socketPath());
        QVERIFY(perms & QFile::WriteOwner);
        QVERIFY(!(perms & (QFile::WriteGroup | QFile::WriteOther | QFile::ReadGroup | QFile::ReadOther)));
    }

    void otherTalkDoesNotActivate()
    {
        QTemporaryDir dir;
        SingleInstance copy(QStringLiteral("skyvane"), dir.path(), dir.path());
        QCOMPARE(copy.claim(), Claim::Runs);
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