// The helper other tests use: it starts the skyvane-server executable on a free port, drives
// its switches and reads its log, and stops it.

#include "tests/support/LocalServer.h"

#include <QTest>
#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// A loopback port held by a plain listening socket, as another process would hold it; 0 on
// failure.
int HoldPort(int &socketFd)
{
    socketFd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (socketFd < 0 || ::bind(socketFd, reinterpret_cast<sockaddr *>(&address), size) != 0
        || ::listen(socketFd, 1) != 0 || ::getsockname(socketFd, reinterpret_cast<sockaddr *>(&address), &size) != 0)
        return 0;
    return ntohs(address.sin_port);
}

} // namespace

class TestLocalServer : public QObject
{
    Q_OBJECT

private slots:
    void startsAnswersAndStops()
    {
        LocalServer server;
        QVERIFY(server.start({"--clock", "2025-01-15T12:30:00Z"}));
        QVERIFY(server.port() > 0);
        QVERIFY(server.hostsUrl().startsWith(server.baseUrl()));
        int status = 0;
        const QByteArray hosts = server.get("/skyvane/config/hosts.xml", &status);
        QCOMPARE(status, 200);
        QVERIFY(hosts.contains("<version>1.20.00</version>"));
        QVERIFY(hosts.contains(server.baseUrl().toUtf8() + "/skyvane/data/"));

        QVERIFY(server.control("/_control/version?set=1.10.00"));
        QVERIFY(server.get("/skyvane/config/hosts.xml").contains("<version>1.10.00</version>"));
        QVERIFY(server.get("/skyvane/data/forecast.asp?pc=10001&t=xml&d=meta").contains("1/15/2025 12:00:00 PM"));
        QCOMPARE(server.requestLog(), (QStringList{"/skyvane/config/hosts.xml", "/skyvane/config/hosts.xml",
                                                   "/skyvane/data/forecast.asp?pc=10001&t=xml&d=meta"}));
        server.clearLog();
        QCOMPARE(server.requestLog(), QStringList());
        QVERIFY(!server.control("/_control/fault?path=nowhere"));

        const int port = server.port();
        server.stop();
        QVERIFY(!server.isRunning());
        LocalServer again;
        QVERIFY(again.start({"--port", QString::number(port)})); // the later --port wins: the freed port
        QCOMPARE(again.port(), port);
    }

    void twoServersDoNotShareAPort()
    {
        LocalServer first;
        QVERIFY(first.start());
        LocalServer second;
        QVERIFY(!second.start({"--port", QString::number(first.port())}));
        QVERIFY(first.control("/_control/reset"));
    }

    // The program's port held by another process: the start waits until it is free and then
    // starts there with the extra arguments; it gives up when the port stays taken.
    void startOnPortWaitsForThePort()
    {
        int held = -1;
        const int port = HoldPort(held);
        QVERIFY(port > 0);
        LocalServer server;
        QVERIFY(!server.startOnPort(port, {}, 1500));
        QVERIFY(!server.isRunning());

        std::thread release([held] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            ::close(held);
        });
        const bool started = server.startOnPort(port, {"--clock", "2025-01-15T12:30:00Z"}, 30000);
        release.join();
        QVERIFY(started);
        QCOMPARE(server.port(), port);
        QVERIFY(server.get("/skyvane/data/forecast.asp?pc=10001&t=xml&d=meta").contains("1/15/2025 12:00:00 PM"));
    }
};

QTEST_GUILESS_MAIN(TestLocalServer)
#include "tst_localserver.moc"
