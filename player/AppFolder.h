#pragma once
// The install folder AppPath: the per-user data folder $XDG_DATA_HOME/skyvane
// (~/.local/share/skyvane when XDG_DATA_HOME is not set), with its temp folder.

#include <QString>

QString DefaultAppPath();

// Creates the folder and its temp folder when missing, both 0700 (tightened when they exist
// with a looser mode); false when either cannot be made.
bool PrepareAppFolder(const QString &appPath);

// What the user is told when the folder cannot be made.
QString DataFolderMessage(const QString &appPath);
