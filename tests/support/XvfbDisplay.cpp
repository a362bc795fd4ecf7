/*
 * Runs a private Xvfb server as a child process and drives the programs shown on it through
 * command-line X tools. start() must succeed first, since it stores the display number that the
 * later tool calls pass on in DISPLAY. Window queries go through topLevelWindows(), which parses
 * xwininfo text; screenshots come from import and input goes through xdotool. Tool calls block
 * until their process ends or a time limit runs out, and report failure by an empty result or
 * false.
 */
#include "tests/support/XvfbDisplay.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QThread>

XvfbDisplay::~XvfbDisplay()
{
    stop();
}

bool XvfbDisplay::start()
{
    // Two Xvfb started at the same moment can both pick the same free number; the loser exits
    // without writing it. Another try then finds the next free number.
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (startOnce())
            return true;
        // The failed server may still be running, and QProcess will not start a second program
        // while one runs.
        stop();
    }
    return false;
}

bool XvfbDisplay::startOnce()
{
    // -displayfd 1: Xvfb takes the first free display number and writes it to its stdout once
    // it accepts clients.
    m_xvfb.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                          QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                                          QStringLiteral("tcp"), QStringLiteral("-noreset")});
    if (!m_xvfb.waitForStarted(5000))
        return false;
    // Reads up to the newline, not just until some output comes: a lone "1" could be the start of
    // "12".
    QDeadlineTimer deadline(10000);
    QByteArray out;
    while (!deadline.hasExpired() && !out.contains('\n')) {
        // A timeout of 200 ms only means no output yet; the attempt ends early only if the server
        // has exited.
        if (!m_xvfb.waitForReadyRead(200) && m_xvfb.state() != QProcess::Running)
            return false;
        out += m_xvfb.readAllStandardOutput();
    }
    bool ok = false;
    // Empty output, as after the deadline, fails the conversion and so the attempt.
    const int number = out.trimmed().toInt(&ok);
    if (!ok)
        return false;
    m_display = QStringLiteral(":%1").arg(number);
    return true;
}

void XvfbDisplay::stop()
{
    // Allows a second call, such as the destructor's after an explicit stop().
    if (m_xvfb.state() == QProcess::NotRunning)
        return;
    m_xvfb.terminate();
    // The server gets 5 s to leave by itself before it is killed.
    if (!m_xvfb.waitForFinished(5000)) {
        m_xvfb.kill();
        m_xvfb.waitForFinished(2000);
    }
}

// Returns only what the program wrote to stdout. A program that cannot start or needs more than 10
// s gives a null string; the exit code is not looked at.
QString XvfbDisplay::run(const QString &program, const QStringList &arguments) const
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    if (!process.waitForFinished(10000))
        return QString();
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

QList<XWindow> XvfbDisplay::topLevelWindows(const QString *name) const
{
    // Lines of "xwininfo -root -children" look like
    //   0x1a00007 "Skyvane": ("skyvane" "skyvane")  824x590+228+217  +228+217
    static const QRegularExpression line(
        QStringLiteral(R"re(^\s*(0x[0-9a-f]+) (?:"([^"]*)"|\(has no name\)).*?\s(\d+)x(\d+)\+-?\d+\+-?\d+\s+\+(-?\d+)\+(-?\d+)\s*$)re"));
    QList<XWindow> windows;
    const QString out = run(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-children")});
    for (const QString &text : out.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = line.match(text);
        if (!m.hasMatch() || (name && m.captured(2) != *name))
            continue;
        XWindow w;
        w.Id = m.captured(1);
        w.Name = m.captured(2);
        // Groups 3 and 4 are the size, 5 and 6 the last offset pair, the position on the screen:
        // the sample line gives QRect(228, 217, 824, 590).
        w.Geometry = QRect(m.captured(5).toInt(), m.captured(6).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
        // The map state of only the windows asked for: one more process each.
        const QString info = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), w.Id});
        // A window that is gone by now yields no such text and counts as not viewable.
        w.Viewable = info.contains(QStringLiteral("Map State: IsViewable"));
        windows << w;
    }
    return windows;
}

QList<XWindow> XvfbDisplay::windowsNamed(const QString &name) const
{
    return topLevelWindows(&name);
}

QList<XWindow> XvfbDisplay::viewableWindows() const
{
    QList<XWindow> shown;
    for (const XWindow &w : topLevelWindows(nullptr))
        if (w.Viewable)
            shown << w;
    return shown;
}

QImage XvfbDisplay::screenshot(const QRect &area) const
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    process.setProcessEnvironment(env);
    // QRect(228, 217, 824, 590) becomes "824x590+228+217".
    const QString crop = QStringLiteral("%1x%2+%3+%4").arg(area.width()).arg(area.height()).arg(area.x()).arg(area.y());
    process.start(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("-crop"),
                                             crop, QStringLiteral("png:-")});
    if (!process.waitForFinished(20000) || process.exitCode() != 0)
        return QImage();
    return QImage::fromData(process.readAllStandardOutput(), "PNG");
}

bool XvfbDisplay::xdotool(const QStringList &arguments) const
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    process.setProcessEnvironment(env);
    process.start(QStringLiteral("xdotool"), arguments);
    return process.waitForFinished(10000) && process.exitCode() == 0;
}

bool XvfbDisplay::pressKey(const QString &key) const
{
    return xdotool({QStringLiteral("key"), key});
}

bool XvfbDisplay::clickAt(const XWindow &window, const QPoint &at) const
{
    // Both commands go in one xdotool call, so the click follows the move directly.
    return xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window.Id, QString::number(at.x()),
                    QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")});
}

bool XvfbDisplay::typeText(const QString &text) const
{
    return xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text});
}
