#pragma once
// Pictures in the generated pages are the program's own icon files, referenced as "file:" URLs.

#include <QString>

// The "file:" URL of an icon path that names a plain file in AppPath's icons folder (as the
// readers of the server replies store them); the empty text for anything else, so that a page
// never refers to another file, a folder or a remote address.
QString IconPictureUrl(const QString &iconPath);
