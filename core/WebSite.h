#pragma once
// The maker's web site, whose style sheet the generated pages link to. A build setting: it is
// the site that serves the server table (scheme, host and port of SKYVANE_HOSTS_URL), which
// by default is the local stand-in server.

#include <QString>

// The site's address without a trailing slash, e.g. "http://127.0.0.1:8990".
QString MakerWebSite();
