/*
 * Derives the temp paths from the shared AppPath at each call, caching nothing.
 */
#include "core/TempFolder.h"

#include "core/WeatherState.h"

#include <QDir>
#include <algorithm>

QString TempFolderPath()
{
    return State().AppPath + QStringLiteral("/temp");
}

QString TempFilePath(const QString &name)
{
    return TempFolderPath() + QLatin1Char('/') + name;
}

QStringList ListTempFiles()
{
    QStringList names = QDir(TempFolderPath()).entryList(QDir::Files, QDir::Unsorted);
    // QString compares character codes, so "B.htm" comes before "a.htm".
    std::sort(names.begin(), names.end());
    return names;
}
