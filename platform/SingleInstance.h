#pragma once
// One running copy of the program per user's settings. The first copy holds a lock file beside
// the settings ($XDG_CONFIG_HOME/skyvane, user-only), so that copies sharing one home folder
// (two sessions, or two machines with the home on a network share) never run at once and
// overwrite each other's saves, and listens on a local socket in the user's runtime folder
// (user-only access). A later copy finds the lock taken and asks the running copy through the
// socket to come to the front; a running copy that the socket cannot reach (another machine,
// another session's runtime folder) is reported, and the later copy ends as well.
//
// A copy that died (a crash, kill -9) leaves a stale lock and socket behind: the lock names a
// dead process of this machine and is taken over, and the socket is removed before listening
// again. A lock from another machine cannot be checked from here and is left to that machine.

#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;

class SingleInstance : public QObject
{
    Q_OBJECT
public:
    enum class Claim {
        Runs,             // this copy holds the lock and listens: it is the one that runs
        HandedOver,       // another copy runs and was asked to come to the front
        RunningElsewhere, // another copy holds the lock but cannot be reached from here
    };

    // `name` names the lock and the socket. The lock lies in `lockFolder` (by default the
    // settings folder), the socket in `socketFolder` (by default the user's runtime folder).
    explicit SingleInstance(const QString &name = QStringLiteral("skyvane"), const QString &lockFolder = QString(),
                            const QString &socketFolder = QString(), QObject *parent = nullptr);
    ~SingleInstance() override;

    Claim claim();

    // The machine the running copy's lock names, once claim() found one; empty when unknown.
    QString runningHost() const { return m_runningHost; }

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
    QString m_fallbackLockPath;
    QString m_runningHost;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
};
