/*
 * Runs the server as a child process, learns its port from what it prints and talks to it over
 * blocking HTTP. Both ways to start go through launch(), which sets m_port; the URLs and get() are
 * built on that port, and control() and the logs on get(). stop() sets the port back to 0, and
 * from then on get() returns empty without trying to connect.
 */
#include "tests/support/LocalServer.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QThread>
#include <httplib.h>

#ifndef SKYVANE_SERVER_EXECUTABLE
#define SKYVANE_SERVER_EXECUTABLE "skyvane-server"
#endif

LocalServer::~LocalServer() { stop(); }

bool LocalServer::start(const QStringList &arguments) { return launch(0, arguments); }

bool LocalServer::startOnPort(int port, const QStringList &arguments, int waitMs)
{
    // One deadline covers all the rounds: each wait for the port gets only the time that is left.
    QDeadlineTimer deadline(waitMs);
    while (!deadline.hasExpired()) {
        if (!WaitForFreePort(port, int(deadline.remainingTime())))
            return false;
        if (launch(port, arguments))
            return true;
        QThread::msleep(500);
    }
    return false;
}

bool LocalServer::launch(int port, const QStringList &arguments)
{
    // m_process holds one child at a time, so a server from an earlier start is ended first.
    stop();
    QString program = qEnvironmentVariable("SKYVANE_SERVER");
    if (program.isEmpty())
        program = QStringLiteral(SKYVANE_SERVER_EXECUTABLE);
    m_process.setProgram(program);
    m_process.setArguments(QStringList{QStringLiteral("--port"), QString::number(port)} + arguments);
    // Only standard output is read below; what the server writes to standard error cannot mix into
    // the line searched for.
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start();
    if (!m_process.waitForStarted(10000))
        return false;

    // The server prints "skyvane-server listening on http://127.0.0.1:PORT" once it listens.
    static const QRegularExpression listening(QStringLiteral("listening on http://[^\\s]+:(\\d+)"));
    QByteArray output;
    QDeadlineTimer deadline(10000);
    // A child that exits ends the wait at once instead of using up the 10 s.
    while (!deadline.hasExpired() && m_process.state() == QProcess::Running) {
        if (m_process.canReadLine() || m_process.waitForReadyRead(int(deadline.remainingTime()))) {
            output += m_process.readLine();
            const QRegularExpressionMatch m = listening.match(QString::fromUtf8(output));
            if (m.hasMatch()) {
                m_port = m.captured(1).toInt();
                return true;
            }
        }
    }
    stop();
    return false;
}

void LocalServer::stop()
{
    // Asks first and kills after 10 s. Without a child only the port is reset, so launch() and the
    // destructor call this without checking.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(10000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    m_port = 0;
}

bool LocalServer::isRunning() const { return m_process.state() == QProcess::Running && m_port > 0; }

QString LocalServer::baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }

QString LocalServer::hostsUrl() const { return baseUrl() + QStringLiteral("/skyvane/config/hosts.xml"); }

QByteArray LocalServer::get(const QString &pathAndQuery, int *status)
{
    // 0 stands for no reply at all, which control() counts as a failure like any status outside
    // 200 to 299.
    if (status)
        *status = 0;
    if (!isRunning())
        return {};
    httplib::Client client("127.0.0.1", m_port);
    client.set_connection_timeout(10);
    client.set_read_timeout(60);
    client.set_url_encode(false); // the query goes out exactly as written
    const httplib::Result result = client.Get(pathAndQuery.toStdString());
    if (!result)
        return {};
    if (status)
        *status = result->status;
    return QByteArray::fromStdString(result->body);
}

bool LocalServer::control(const QString &pathAndQuery)
{
    int status = 0;
    get(pathAndQuery, &status);
    return status >= 200 && status < 300;
}

QStringList LocalServer::requestLog()
{
    // A failed GET gives an empty body and so an empty list, the same as a log without requests.
    return QString::fromUtf8(get(QStringLiteral("/_control/log"))).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QList<LocalServer::TimedRequest> LocalServer::timedRequestLog()
{
    QList<TimedRequest> log;
    const QStringList lines =
        QString::fromUtf8(get(QStringLiteral("/_control/log?times=1"))).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        // Only the first blank divides: "123456 /a?b=1" gives 123456 and "/a?b=1". A line with no
        // blank, or with nothing before it, is left out.
        const qsizetype blank = line.indexOf(QLatin1Char(' '));
        if (blank > 0)
            log.append({line.left(blank).toLongLong(), line.mid(blank + 1)});
    }
    return log;
}

void LocalServer::clearLog() { control(QStringLiteral("/_control/log?clear=1")); }
