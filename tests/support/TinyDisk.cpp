/*
 * Gives a test a small tmpfs that it can fill, empty and make read-only. The constructor creates a
 * folder, enters a private mount namespace and mounts the disk there; a step that fails leaves its
 * reason in m_failure and the object unmounted. fill() and setReadOnly() then return false, while
 * the destructor still removes the folder.
 */
#include "tests/support/TinyDisk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

// Once per process: a mount namespace of our own whose mounts do not spread to the host.
bool OwnMountNamespace(QString &failure)
{
    // -1 is untried, 0 failed, 1 done. The outcome and its reason are kept, so later disks reuse
    // the namespace or report the same failure.
    static int done = -1;
    static QString why;
    if (done < 0) {
        done = 0;
        if (::unshare(CLONE_NEWNS) != 0)
            why = QStringLiteral("unshare: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        else if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            why = QStringLiteral("private mounts: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        else
            done = 1;
    }
    failure = why;
    return done == 1;
}

} // namespace

TinyDisk::TinyDisk(int kilobytes) : m_kilobytes(kilobytes)
{
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/tinydisk-XXXXXX"));
    // `folder` goes out of scope with the constructor and would otherwise delete the folder while
    // m_path still names it.
    folder.setAutoRemove(false);
    m_path = folder.path();
    if (::geteuid() != 0) {
        m_failure = QStringLiteral("not root");
        return;
    }
    if (!OwnMountNamespace(m_failure))
        return;
    if (::mount("tmpfs", QFile::encodeName(m_path).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                options().constData()) != 0) {
        m_failure = QStringLiteral("mount: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    m_mounted = true;
}

TinyDisk::~TinyDisk()
{
    // The unmount comes first, because rmdir cannot remove a mount point. MNT_DETACH lets it
    // succeed even with files still open on the disk.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
    QDir().rmdir(m_path);
}

bool TinyDisk::fill()
{
    if (!m_mounted)
        return false;
    const QByteArray name = QFile::encodeName(m_path + QStringLiteral("/filler"));
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const QByteArray block(4096, 'f');
    bool full = false;
    // The count bounds the loop at 2^20 blocks of 4096 bytes, 4 GiB.
    for (int i = 0; i < 1 << 20 && !full; ++i) {
        // Whole pages first, then single bytes, until the disk takes nothing more.
        if (::write(fd, block.constData(), static_cast<size_t>(block.size())) < 0)
            full = errno == ENOSPC;
    }
    while (full && ::write(fd, "f", 1) == 1) {
    }
    ::close(fd);
    return full;
}

void TinyDisk::release()
{
    QFile::remove(m_path + QStringLiteral("/filler"));
}

bool TinyDisk::setReadOnly(bool readOnly)
{
    if (!m_mounted)
        return false;
    // A remount sets the flags anew, so nosuid and nodev are repeated to keep them.
    const unsigned long flags = MS_REMOUNT | MS_NOSUID | MS_NODEV | (readOnly ? MS_RDONLY : 0);
    return ::mount("tmpfs", QFile::encodeName(m_path).constData(), "tmpfs", flags, options().constData()) == 0;
}

QByteArray TinyDisk::options() const
{
    // 64 kilobytes give "size=64k,mode=0755".
    return "size=" + QByteArray::number(m_kilobytes) + "k,mode=0755";
}
