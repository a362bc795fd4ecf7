/*
 * Works out the per-user data folder, creates it together with its temp folder, and words the
 * error shown when that fails.
 */
#include "player/AppFolder.h"

#include "platform/AtomicFile.h"

#include <QDir>
#include <QStandardPaths>

QString DefaultAppPath()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir(data).filePath(QStringLiteral("skyvane"));
}

// The outer folder comes first because temp lies inside it; when it fails, temp is not tried.
bool PrepareAppFolder(const QString &appPath)
{
    // They hold the user's places and downloads: private to the user.
    return MakePrivateFolder(appPath) && MakePrivateFolder(QDir(appPath).filePath(QStringLiteral("temp")));
}

QString DataFolderMessage(const QString &appPath)
{
    return QStringLiteral("ERROR: Skyvane cannot create its data folder %1. Check that this folder can be "
                          "created and written, then start Skyvane again.")
        .arg(QDir::toNativeSeparators(appPath));
}
