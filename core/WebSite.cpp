/*
 * Cuts the build's hosts address down to its site, dropping user info so that no login reaches the
 * generated pages.
 */
#include "core/WebSite.h"

#include <QUrl>

QString MakerWebSite()
{
    const QUrl hosts(QStringLiteral(SKYVANE_HOSTS_URL));
    return hosts.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment
                          | QUrl::RemoveUserInfo)
        .toString(QUrl::StripTrailingSlash);
}
