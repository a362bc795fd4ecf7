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

QString DataFolderMessage(const QString &appPath)
{
    return QStringLiteral("ERROR: Skyvane cannot create its data folder %1. Check that this folder can be "
                          "created and written, then start Skyvane again.")
        .arg(QDir::toNativeSeparators(appPath));
}
