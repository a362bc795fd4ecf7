#pragma once
// Weather icons live in the install folder's "icons" folder.

#include <QString>

// AppPath + "/icons/" + fileName. The name must already be known to be a plain file name.
QString IconPath(const QString &fileName);

// IconPath of a name taken from a server reply, or the empty text (no icon) when the name is
// not a plain file name.
QString ServerIconPath(const QString &name);
