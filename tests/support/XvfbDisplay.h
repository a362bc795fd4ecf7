#pragma once
// A private X display for tests and benchmarks that run the real program: Xvfb on the first
// free display number (it picks the number itself), 1280 x 1024, no TCP, no reset when the
// last client leaves. Stopped when the object goes out of scope. Also finds the program's
// windows by name and takes screenshots of them through the X tools.

#include <QImage>
#include <QList>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QString>

struct XWindow
{
    QString Id;      // "0x1a00007"
    QString Name;
    QRect Geometry;  // on the screen
    bool Viewable = false;
};

class XvfbDisplay
{
public:
    XvfbDisplay() = default;
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay &) = delete;
    XvfbDisplay &operator=(const XvfbDisplay &) = delete;

    // Starts Xvfb and waits until it accepts clients (at most 10 s).
    bool start();
    void stop();

    // ":N"
    QString display() const { return m_display; }

    // Every top-level window of the display named `name`, with its state.
    QList<XWindow> windowsNamed(const QString &name) const;
    // Every mapped top-level window.
    QList<XWindow> viewableWindows() const;
    // A picture of a window's area of the screen; null when it cannot be taken.
    QImage screenshot(const QRect &area) const;
    // Sends key presses (xdotool names, e.g. "Return") to whichever window has the focus.
    bool pressKey(const QString &key) const;
    // Clicks the left mouse button at a point of a window (window coordinates).
    bool clickAt(const XWindow &window, const QPoint &at) const;
    // Types text into whichever control has the focus.
    bool typeText(const QString &text) const;

private:
    bool startOnce();

    QString run(const QString &program, const QStringList &arguments) const;
    bool xdotool(const QStringList &arguments) const;
    // The top-level windows, only those named *name when it is given.
    QList<XWindow> topLevelWindows(const QString *name) const;

    QProcess m_xvfb;
    QString m_display;
};
