#pragma once
// Starts the real skyvane-server executable on a free loopback port for a networked test, and
// stops it when the object goes out of scope. Use:
//
//     LocalServer server;
//     QVERIFY(server.start());                       // optionally start({"--clock", "2025-01-15T12:00:00Z"})
//     QString hosts = server.hostsUrl();             // http://127.0.0.1:PORT/skyvane/config/hosts.xml
//     server.control("/_control/fault?path=/skyvane/data/forecast.asp&status=500&times=1");
//     ... run the code under test against server.baseUrl() ...
//     QCOMPARE(server.requestLog(), QStringList{"/skyvane/data/forecast.asp?pc=10001&t=xml&d=meta"});
//
// The switches and the log are documented in server/StandInServer.h (clock, version,
// bulletin, fault, log, reset). control() and requestLog() are plain blocking requests: they
// run no Qt event loop, so they never fire the test's timers. The executable comes from the
// build (SKYVANE_SERVER_EXECUTABLE) unless the environment variable SKYVANE_SERVER names
// another one.
//
// A run of the real program needs the server on the one port the program was built for:
//
//     QVERIFY(server.startOnPort(SKYVANE_SERVER_PORT, {"--clock", "2025-01-15T12:00:00Z"}));

#include "tests/support/PortWait.h"

#include <QProcess>
#include <QString>
#include <QStringList>

class LocalServer
{
public:
    LocalServer() = default;
    ~LocalServer();
    LocalServer(const LocalServer &) = delete;
    LocalServer &operator=(const LocalServer &) = delete;

    // Starts the server with --port 0 and the extra arguments, and waits until it listens
    // (at most 10 s). False when it could not be started.
    bool start(const QStringList &arguments = {});
    // Starts the server on `port` with the extra arguments. Another run on the machine may
    // hold the port for a while, and may take it again between the wait and the start: then
    // it waits again, at most `waitMs` in all. False when the port stayed taken.
    bool startOnPort(int port, const QStringList &arguments = {}, int waitMs = PortWaitMs);
    void stop();
    bool isRunning() const;

    int port() const { return m_port; }
    QString baseUrl() const;   // "http://127.0.0.1:PORT", no trailing "/"
    QString hostsUrl() const;  // the server table's address

    // One GET of a /_control/... path (with its query); true on a 2xx reply.
    bool control(const QString &pathAndQuery);
    // The body of a GET of any path on the server, empty on failure; the status goes to *status.
    QByteArray get(const QString &pathAndQuery, int *status = nullptr);

    // Requests received since the start or the last clear, "path?query" each, in order.
    QStringList requestLog();
    // The same requests, each with the moment it arrived: microseconds of the machine's
    // monotonic clock (CLOCK_MONOTONIC), comparable with other processes' readings of it.
    struct TimedRequest
    {
        qint64 atUs = 0;
        QString request;
    };
    QList<TimedRequest> timedRequestLog();
    void clearLog();

private:
    bool launch(int port, const QStringList &arguments);

    QProcess m_process;
    int m_port = 0;
};
