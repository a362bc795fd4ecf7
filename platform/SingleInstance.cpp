#include "platform/SingleInstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace {
const QByteArray ActivateRequest = QByteArrayLiteral("activate\n");
constexpr int ConnectWaitMs = 2000;
}

SingleInstance::SingleInstance(const QString &name, const QString &folder, QObject *parent)
    : QObject(parent)
{
    const QString dir = folder.isEmpty() ? runtimeFolder() : folder;
    m_socketPath = QDir(dir).filePath(name + QStringLiteral(".instance"));
    m_lockPath = QDir(dir).filePath(name + QStringLiteral(".lock"));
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

bool SingleInstance::claim()
{
    m_lock = std::make_unique<QLockFile>(m_lockPath);
    // The lock of a dead copy is stale at once; a live copy holds it for its whole run.
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0)) {
        if (m_lock->error() == QLockFile::LockFailedError) {
            askRunningCopyToActivate();
            m_lock.reset();
            return false;
        }
        // The folder cannot hold a lock (read-only, missing): run rather than refuse to start.
    }

    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(m_socketPath); // left behind by a copy that died
    if (m_server->listen(m_socketPath))
        connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
    return true;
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
