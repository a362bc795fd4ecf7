#include "core/TempPurge.h"

#include "core/TempFolder.h"
#include "platform/Clock.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Whole minutes since the epoch, seconds dropped.
qint64 WholeMinute(const QDateTime &moment)
{
    const qint64 seconds = moment.toSecsSinceEpoch();
    return seconds >= 0 ? seconds / 60 : (seconds - 59) / 60;
}

} // namespace

void PurgeTempFiles()
{
    const qint64 now = WholeMinute(Clock::now());
    for (const QString &name : ListTempFiles()) {
        const QString path = TempFilePath(name);
        const QDateTime changed = QFileInfo(path).lastModified();
        if (!changed.isValid())
            continue;
        if (now - WholeMinute(changed) > TempFileExpiryMinutes)
            QFile::remove(path);
    }
}
