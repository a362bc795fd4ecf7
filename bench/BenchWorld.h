#pragma once
// What the benchmarks that run the real program stand on: a private X display, and
// skyvane-server on the port the program's server table was built for.

#include "tests/support/LocalServer.h"
#include "tests/support/XvfbDisplay.h"

#include <QStringList>
#include <cstdio>

// Starts both, the server with `arguments` besides its port; false, with the reason on the
// standard error, when one of them does not start.
inline bool StartDisplayAndServer(XvfbDisplay &x, LocalServer &server, const QStringList &arguments = {})
{
    if (!x.start()) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return false;
    }
    if (!server.startOnPort(SKYVANE_SERVER_PORT, arguments, 300000)) {
        std::fprintf(stderr, "skyvane-server did not start on port %d (is it taken?)\n", SKYVANE_SERVER_PORT);
        return false;
    }
    return true;
}
