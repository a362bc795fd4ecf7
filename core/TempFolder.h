#pragma once
// The temp folder AppPath/temp holds every download and generated page. It is listed the way
// the main window's file list shows it: the names of the plain files in it, without the
// folder, in ascending order of name.

#include <QString>
#include <QStringList>

// AppPath + "/temp".
QString TempFolderPath();

// AppPath + "/temp/" + name.
QString TempFilePath(const QString &name);

// The names of the files in the temp folder, sorted by name (plain character order, so the
// listing does not depend on the user's locale). Folders and hidden files are left out; a
// missing folder lists nothing.
QStringList ListTempFiles();
