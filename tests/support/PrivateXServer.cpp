#include "tests/support/PrivateXServer.h"

#include <csignal>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

PrivateXServer::~PrivateXServer()
{
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
}

QString PrivateXServer::start()
{
    // Two Xvfb started at the same moment can both pick the same free number; the loser exits
    // without writing it. Another try then finds the next free number.
    for (int attempt = 0; attempt < 5 && m_display.isEmpty(); ++attempt)
        startOnce();
    return m_display;
}

void PrivateXServer::startOnce()
{
    int fds[2];
    if (pipe(fds) != 0)
        return;
    m_pid = fork();
    if (m_pid == 0) {
        close(fds[0]);
        // -displayfd: Xvfb picks the number and writes it here once it accepts clients.
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
               "-noreset", static_cast<char *>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    // Read up to the newline: Xvfb may write the number and the newline apart, and ends with
    // "Cannot write display number" when the pipe is closed between the two.
    std::string number;
    char c = 0;
    while (m_pid > 0 && number.size() < 16 && read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(fds[0]);
    m_display = c == '\n' && !number.empty() ? QStringLiteral(":") + QString::fromStdString(number).trimmed() : QString();
    if (m_display.isEmpty() && m_pid > 0) {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
        m_pid = 0;
    }
}

void PrivateXServer::useForThisProcess() const
{
    qputenv("DISPLAY", m_display.toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
}
