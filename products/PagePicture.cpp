/*
 * Accepts a path only if it starts with the icons folder and the remainder is a plain file name.
 */
#include "products/PagePicture.h"

#include "core/IconPath.h"
#include "core/PlainFileName.h"

#include <QUrl>

QString IconPictureUrl(const QString &iconPath)
{
    const QString folder = IconPath(QString());
    if (!iconPath.startsWith(folder))
        return QString();
    const QString name = iconPath.mid(folder.size());
    if (!IsPlainFileName(name))
        return QString();
    return QUrl::fromLocalFile(iconPath).toString();
}
