#include "platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr mode_t PrivateFileMode = 0600;
constexpr mode_t PrivateFolderMode = 0700;

QFileDevice::FileError ErrorOf(int error, QFileDevice::FileError otherwise)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return QFileDevice::ResourceError;
    default:
        return otherwise;
    }
}

bool WriteAll(int fd, const char *data, qsizetype size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (written == 0) {
            errno = EIO;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

// The mode the new file gets.
mode_t ModeFor(const QByteArray &target, FileAccess access)
{
    struct stat existing;
    if (access == FileAccess::KeepExisting && ::stat(target.constData(), &existing) == 0)
        return existing.st_mode & 07777;
    return PrivateFileMode;
}

// Makes the rename itself durable; a failure here loses nothing that is not on disk already.
void SyncFolder(const QByteArray &folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The new files of earlier writes of the same target that never got renamed: a program
// killed while it saved leaves one, a copy of the user's data that nothing would ever remove.
// Only this program writes its files, one write at a time, so none of them is in use.
void RemoveUnfinishedCopies(const QFileInfo &target)
{
    const QString prefix = QLatin1Char('.') + target.fileName() + QLatin1Char('.');
    const QStringList copies = QDir(target.absolutePath())
                                   .entryList({prefix + QStringLiteral("??????")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &copy : copies)
        QFile::remove(target.absolutePath() + QLatin1Char('/') + copy);
}

// Writes the bytes into the new file `fd` (named `temporary`) and renames it over `target`,
// synced to disk first when asked; on any failure the new file is removed.
QFileDevice::FileError FinishWrite(int fd, const QByteArray &temporary, const QByteArray &target,
                                   const QByteArray &bytes, mode_t mode, bool synced)
{
    QFileDevice::FileError result = QFileDevice::NoError;
    if (::fchmod(fd, mode) != 0 || !WriteAll(fd, bytes.constData(), bytes.size()) || (synced && ::fsync(fd) != 0))
        result = ErrorOf(errno, QFileDevice::WriteError);
    if (::close(fd) != 0 && result == QFileDevice::NoError)
        result = ErrorOf(errno, QFileDevice::WriteError);
    if (result == QFileDevice::NoError && ::rename(temporary.constData(), target.constData()) != 0)
        result = ErrorOf(errno, QFileDevice::RenameError);
    if (result != QFileDevice::NoError)
        ::unlink(temporary.constData());
    return result;
}

} // namespace

QFileDevice::FileError WriteFileAtomically(const QString &path, const QByteArray &bytes,
                                           FileAccess access)
{
    if (path.isEmpty())
        return QFileDevice::OpenError;
    const QFileInfo info(path);
    const QByteArray target = QFile::encodeName(info.absoluteFilePath());
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    RemoveUnfinishedCopies(info);
    // A hidden name beside the target: the same file system, so the rename is atomic.
    QByteArray temporary = folder + "/." + QFile::encodeName(info.fileName()) + ".XXXXXX";

    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return ErrorOf(errno, QFileDevice::OpenError);
    const QFileDevice::FileError result = FinishWrite(fd, temporary, target, bytes, ModeFor(target, access), true);
    if (result == QFileDevice::NoError)
        SyncFolder(folder);
    return result;
}

QFileDevice::FileError WriteWholeFile(const QString &path, const QByteArray &bytes, FileAccess access)
{
    if (path.isEmpty())
        return QFileDevice::OpenError;
    const QFileInfo info(path);
    const QByteArray target = QFile::encodeName(info.absoluteFilePath());
    const QByteArray temporary = QFile::encodeName(info.absolutePath()) + "/." + QFile::encodeName(info.fileName()) + ".part";
    // What a cut write left goes; a new file is made, never one found there opened.
    ::unlink(temporary.constData());
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, PrivateFileMode);
    if (fd < 0)
        return ErrorOf(errno, QFileDevice::OpenError);
    return FinishWrite(fd, temporary, target, bytes, ModeFor(target, access), false);
}

bool MakePrivateFolder(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // The parents that are missing now are ours too once made.
    QStringList missing;
    for (QString folder = absolute; !QFileInfo::exists(folder);) {
        missing.prepend(folder);
        const QString parent = QFileInfo(folder).absolutePath();
        if (parent == folder)
            break;
        folder = parent;
    }
    for (const QString &folder : missing) {
        if (::mkdir(QFile::encodeName(folder).constData(), PrivateFolderMode) != 0 && errno != EEXIST)
            return false;
    }
    struct stat made;
    const QByteArray name = QFile::encodeName(absolute);
    if (::stat(name.constData(), &made) != 0 || !S_ISDIR(made.st_mode))
        return false;
    if ((made.st_mode & 07777) != PrivateFolderMode && made.st_uid == ::geteuid())
        ::chmod(name.constData(), PrivateFolderMode);
    return true;
}
