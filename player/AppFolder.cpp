#include "player/AppFolder.h"

#include <QDir>
#include <QStandardPaths>

QString DefaultAppPath()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir(data).filePath(QStringLiteral("skyvane"));
}

bool PrepareAppFolder(const QString &appPath)
{
    return QDir().mkpath(appPath) && QDir().mkpath(QDir(appPath).filePath(QStringLiteral("temp")));
}
