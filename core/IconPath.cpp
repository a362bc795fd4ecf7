/*
 * Joins icon names to the install folder, accepting server names only when they are plain.
 */
#include "core/IconPath.h"

#include "core/PlainFileName.h"
#include "core/WeatherState.h"

QString IconPath(const QString &fileName)
{
    return State().AppPath + QStringLiteral("/icons/") + fileName;
}

QString ServerIconPath(const QString &name)
{
    return IsPlainFileName(name) ? IconPath(name) : QString();
}
