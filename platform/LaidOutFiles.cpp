#include "platform/LaidOutFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qint64 MaxFileBytes = 16 * 1024 * 1024;
constexpr const char *LaidOutSubfolders[] = {"icons", "backgrounds", "legends", "styles", "temp"};

QString &Folder()
{
    static QString folder;
    return folder;
}

// The local path a page's name stands for, empty for anything that is no local file name.
QString LocalPathOf(const QUrl &name, const QString &pageFolder)
{
    if (name.scheme().compare(QLatin1String("file"), Qt::CaseInsensitive) == 0)
        return name.isLocalFile() && name.host().isEmpty() ? name.toLocalFile() : QString();
    if (!name.scheme().isEmpty() || name.isEmpty() || !name.host().isEmpty())
        return {};
    // A plain path: absolute as the program's own pages write their icons, or relative to
    // the page's folder.
    const QString path = name.path();
    if (QDir::isAbsolutePath(path))
        return path;
    if (path.isEmpty() || pageFolder.isEmpty())
        return {};
    return QDir(pageFolder).filePath(path);
}

bool InsideLaidOutFolder(const QString &canonicalPath)
{
    const QString root = QFileInfo(Folder()).canonicalFilePath();
    if (root.isEmpty())
        return false;
    for (const char *subfolder : LaidOutSubfolders) {
        const QString inside = QFileInfo(root + QLatin1Char('/') + QLatin1String(subfolder)).canonicalFilePath();
        if (!inside.isEmpty() && canonicalPath.startsWith(inside + QLatin1Char('/')))
            return true;
    }
    return false;
}

// Reads a regular file without ever blocking on a FIFO or following a link swapped in since
// the check.
std::optional<QByteArray> ReadRegularFile(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat info;
    std::optional<QByteArray> content;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= MaxFileBytes) {
        QByteArray bytes(qsizetype(info.st_size), Qt::Uninitialized);
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t got = ::read(fd, bytes.data() + done, size_t(bytes.size() - done));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            done += got;
        }
        bytes.truncate(done);
        content = bytes;
    }
    ::close(fd);
    return content;
}

} // namespace

void SetLaidOutFolder(const QString &appPath)
{
    Folder() = appPath;
}

QString LaidOutFolder()
{
    return Folder();
}

std::optional<QByteArray> ReadLaidOutFile(const QUrl &name, const QString &pageFolder)
{
    const QString path = LocalPathOf(name, pageFolder);
    if (path.isEmpty())
        return std::nullopt;
    // Every link resolved: a link inside the folders that leads out of them is refused.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty() || !InsideLaidOutFolder(canonical))
        return std::nullopt;
    return ReadRegularFile(canonical);
}
