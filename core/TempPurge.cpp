#include "core/TempPurge.h"

#include "core/TempFolder.h"
#include "platform/Clock.h"

#include <QFile>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Whole minutes since the epoch, seconds dropped.
qint64 WholeMinute(qint64 seconds)
{
    return seconds >= 0 ? seconds / 60 : (seconds - 59) / 60;
}

} // namespace

// Runs on every scheduler tick, so it reads the folder with one stat per entry and no
// date conversions: the same files as ListTempFiles (plain files, hidden ones left out).
void PurgeTempFiles()
{
    const qint64 now = WholeMinute(Clock::now().toSecsSinceEpoch());
    const QByteArray folder = QFile::encodeName(TempFolderPath());
    DIR *dir = opendir(folder.constData());
    if (!dir)
        return;
    const int fd = dirfd(dir);
    std::vector<std::string> expired;
    while (const dirent *entry = readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        struct stat info;
        if (fstatat(fd, entry->d_name, &info, 0) != 0 || !S_ISREG(info.st_mode))
            continue;
        if (now - WholeMinute(info.st_mtim.tv_sec) > TempFileExpiryMinutes)
            expired.emplace_back(entry->d_name);
    }
    for (const std::string &name : expired)
        unlinkat(fd, name.c_str(), 0);
    closedir(dir);
}
