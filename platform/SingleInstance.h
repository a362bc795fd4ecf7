#pragma once
// One running copy of the program per user. The first copy holds a lock file and listens on
// a local socket in the user's runtime folder (user-only access); a later copy finds the
// lock taken, asks the running copy through the socket to come to the front, and ends.
//
// A copy that died leaves a stale lock and socket behind: the lock names a dead process and
// is taken over, and the socket is removed before listening again.

#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;

class SingleInstance : public QObject
{
    Q_OBJECT
public:
    // `name` names the lock and the socket inside `folder`; the folder defaults to the user's
    // runtime folder (XDG_RUNTIME_DIR).
    explicit SingleInstance(const QString &name = QStringLiteral("skyvane"),
                            const QString &folder = QString(), QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when this copy is the one that runs: it now holds the lock and listens. False when
    // another copy runs; it has been asked to come to the front (when it could be reached).
    bool claim();

    QString socketPath() const { return m_socketPath; }
    QString lockPath() const { return m_lockPath; }

    // The user's runtime folder.
    static QString runtimeFolder();

signals:
    // A later copy asked the running one to come to the front.
    void activationRequested();

private:
    bool askRunningCopyToActivate();
    void onNewConnection();

    QString m_socketPath;
    QString m_lockPath;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
};
