#pragma once
// What an end-to-end test sees of the real program on its private X display: its windows by
// name and size, the icons it docked in the tray host, and measures of a screenshot (how many
// colours, what share of one colour), plus waiting for a condition while the test's own event
// loop runs.

#include "tests/support/XvfbDisplay.h"

#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <functional>
#include <optional>

// The first viewable top-level window named `name` whose size passes `fits`.
std::optional<XWindow> ShownWindow(const XvfbDisplay &x, const QString &name,
                                   const std::function<bool(QSize)> &fits = {});
// The 824 x 590 main window named Skyvane, shown or not.
std::optional<XWindow> MainWindow(const XvfbDisplay &x);
bool MainWindowShown(const XvfbDisplay &x);
// The setup wizard, the ticker strip and a message box (no title: a blank one on this
// platform) while they are shown.
std::optional<XWindow> ShownWizard(const XvfbDisplay &x);
std::optional<XWindow> TickerStrip(const XvfbDisplay &x);
std::optional<XWindow> ShownMessageBox(const XvfbDisplay &x);

// Publishes the desktop's work area (_NET_WORKAREA) as a window manager would, e.g. to keep
// a tray panel's strip free: the program docks its ticker inside it.
bool SetWorkArea(const XvfbDisplay &x, const QRect &area);

// The program's icons docked in the tray host (trayer), on screen, left to right.
QList<QRect> TrayIcons(const XvfbDisplay &x);

// Clicks a point of the screen with a mouse button (1 left, 3 right).
void ClickScreen(const XvfbDisplay &x, const QPoint &at, int button = 1);

// Which of a picture button's pictures a screenshot shows at `button`: the name (e.g.
// "tornados") of the icon file in `iconFolder` it differs least from; "" when none has the
// button's size.
QString ButtonPicture(const QImage &shot, const QRect &button, const QString &iconFolder, const QStringList &names);

// Different colours among every second pixel of every second row.
int ColoursIn(const QImage &image);
// How many of an image's pixels are exactly `colour` (alpha ignored), and what share.
int ColourCount(const QImage &image, QRgb colour);
double ColourShare(const QImage &image, QRgb colour);

// Polls `condition` every 200 ms while the test's event loop runs, at most `ms`.
bool WaitFor(const std::function<bool()> &condition, int ms);
