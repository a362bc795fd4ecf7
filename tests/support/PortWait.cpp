/*
 * Tests a port by binding a listener that closes on return, so a free port is not reserved.
 */
#include "tests/support/PortWait.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QThread>

int UnusedPort()
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

bool PortIsFree(int port)
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, static_cast<quint16>(port));
}

bool WaitForFreePort(int port, int ms)
{
    QDeadlineTimer deadline(ms);
    // The probe comes before the deadline check, so even 0 ms gets one try.
    while (!PortIsFree(port)) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(500);
    }
    return true;
}
