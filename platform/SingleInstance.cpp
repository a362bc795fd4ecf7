#include "platform/SingleInstance.h"

#include "platform/AtomicFile.h"
#include "platform/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QSysInfo>
#include <QThread>

namespace {
const QByteArray ActivateRequest = QByteArrayLiteral("activate\n");
constexpr int ConnectWaitMs = 2000;
// How long a later copy waits for one of this machine that holds the lock but does not listen.
constexpr int StartingCopyTries = 10;
constexpr int StartingCopyPauseMs = 200;

// Takes `lock` when it is free or stale. LockFailedError when a live copy holds it.
QLockFile::LockError TakeLock(QLockFile &lock)
{
    // The lock of a dead copy of this machine is stale at once; a live copy holds it for its
    // whole run, and one of another machine cannot be checked, so it never goes stale here.
    lock.setStaleLockTime(0);
    if (lock.tryLock(0))
        return QLockFile::NoError;
    return lock.error();
}
} // namespace

SingleInstance::SingleInstance(const QString &name, const QString &lockFolder, const QString &socketFolder,
                               QObject *parent)
    : QObject(parent)
{
    const QString locks = lockFolder.isEmpty() ? SettingsStore::folder() : lockFolder;
    const QString sockets = socketFolder.isEmpty() ? runtimeFolder() : socketFolder;
    m_socketPath = QDir(sockets).filePath(name + QStringLiteral(".instance"));
    m_lockPath = QDir(locks).filePath(name + QStringLiteral(".lock"));
    m_fallbackLockPath = QDir(sockets).filePath(name + QStringLiteral(".lock"));
}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close();
}

QString SingleInstance::runtimeFolder()
{
    // Qt makes the folder (0700) when XDG_RUNTIME_DIR is not set.
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    QDir().mkpath(dir);
    return dir;
}

SingleInstance::Claim SingleInstance::claim()
{
    // The lock lies beside the settings, in their private folder.
    MakePrivateFolder(QFileInfo(m_lockPath).absolutePath());
    m_lock = std::make_unique<QLockFile>(m_lockPath);
    QLockFile::LockError error = TakeLock(*m_lock);
    if (error != QLockFile::NoError && error != QLockFile::LockFailedError) {
        // Settings that cannot hold a lock (a read-only folder) still allow one copy per
        // machine: the lock goes beside the socket.
        m_lock = std::make_unique<QLockFile>(m_fallbackLockPath);
        error = TakeLock(*m_lock);
    }
    if (error == QLockFile::LockFailedError) {
        qint64 pid = 0;
        QString application;
        m_lock->getLockInfo(&pid, &m_runningHost, &application);
        m_lock.reset();
        // A copy of this machine that has just taken the lock may not listen yet.
        const int tries = m_runningHost == QSysInfo::machineHostName() ? StartingCopyTries : 1;
        for (int attempt = 0; attempt < tries; ++attempt) {
            if (askRunningCopyToActivate())
                return Claim::HandedOver;
            if (attempt + 1 < tries)
                QThread::msleep(StartingCopyPauseMs);
        }
        return Claim::RunningElsewhere;
    }
    if (error == QLockFile::NoError)
        QFile::setPermissions(m_lock->fileName(), QFile::ReadOwner | QFile::WriteOwner);
    // A folder that can hold no lock at all: run rather than refuse to start.

    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(m_socketPath); // left behind by a copy that died
    if (m_server->listen(m_socketPath))
        connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
    return Claim::Runs;
}

bool SingleInstance::askRunningCopyToActivate()
{
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(ConnectWaitMs))
        return false;
    socket.write(ActivateRequest);
    const bool sent = socket.waitForBytesWritten(ConnectWaitMs);
    socket.disconnectFromServer();
    return sent;
}

void SingleInstance::onNewConnection()
{
    while (QLocalSocket *peer = m_server->nextPendingConnection()) {
        connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
        connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
            // Only the one request is understood; other lines are read and dropped, and a
            // peer that never ends its line is cut off by its size.
            while (peer->canReadLine()) {
                if (peer->readLine(64) == ActivateRequest)
                    emit activationRequested();
            }
            if (peer->bytesAvailable() > 64)
                peer->abort();
        });
    }
}
