/*
 * Finds the program's windows on an X display by name, visibility and size, and acts on that
 * display through child processes: xprop, xwininfo and xdotool, started with DISPLAY pointing at
 * it. The picture functions need no display; they compare or count pixels of a QImage the caller
 * already has. No result is kept between calls, so a test that expects a change asks again,
 * typically from the condition it hands to WaitFor.
 */
#include "tests/support/ProgramScreen.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <algorithm>
#include <cstdlib>

std::optional<XWindow> ShownWindow(const XvfbDisplay &x, const QString &name, const std::function<bool(QSize)> &fits)
{
    // An empty `fits` accepts any size, so the name and viewability alone decide. The order of
    // windowsNamed() settles which of several matches is returned.
    for (const XWindow &w : x.windowsNamed(name))
        if (w.Viewable && (!fits || fits(w.Geometry.size())))
            return w;
    return std::nullopt;
}

std::optional<XWindow> MainWindow(const XvfbDisplay &x)
{
    // Viewable is left unchecked here, unlike in ShownWindow, so a hidden main window is found
    // too. The exact size tells it from other windows of the same name.
    for (const XWindow &w : x.windowsNamed(QStringLiteral("Skyvane")))
        if (w.Geometry.size() == QSize(824, 590))
            return w;
    return std::nullopt;
}

bool MainWindowShown(const XvfbDisplay &x)
{
    const auto window = MainWindow(x);
    return window && window->Viewable;
}

std::optional<XWindow> ShownWizard(const XvfbDisplay &x)
{
    return ShownWindow(x, QStringLiteral("Skyvane Setup Wizard"));
}

std::optional<XWindow> TickerStrip(const XvfbDisplay &x)
{
    // Only the height is tested, so the strip is found whatever its width.
    return ShownWindow(x, QStringLiteral("Skyvane Ticker"), [](QSize s) { return s.height() == 35; });
}

std::optional<XWindow> ShownMessageBox(const XvfbDisplay &x)
{
    return ShownWindow(x, QStringLiteral(" "));
}

namespace {
// Returns what the tool printed, whatever its exit code. A tool that cannot be started yields an
// empty string, which TrayIcons turns into an empty list.
QString RunX(const XvfbDisplay &x, const QString &tool, const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), x.display());
    process.setProcessEnvironment(env);
    process.start(tool, arguments);
    process.waitForFinished(10000);
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}
} // namespace

bool SetWorkArea(const XvfbDisplay &x, const QRect &area)
{
    // The value lists x, y, width and height: QRect(0, 25, 1280, 775) becomes "0,25,1280,775".
    const QString value = QStringLiteral("%1,%2,%3,%4").arg(area.x()).arg(area.y()).arg(area.width()).arg(area.height());
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), x.display());
    process.setProcessEnvironment(env);
    // The format 32c has to be given before -set, since it tells xprop to store the numbers as
    // 32-bit cardinals.
    process.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("-f"), QStringLiteral("_NET_WORKAREA"),
                                            QStringLiteral("32c"), QStringLiteral("-set"), QStringLiteral("_NET_WORKAREA"), value});
    // waitForFinished is also false when xprop could not be started, so that counts as failure as
    // well.
    return process.waitForFinished(10000) && process.exitCode() == 0;
}

QList<QRect> TrayIcons(const XvfbDisplay &x)
{
    // Lines such as:  0x400017 "skyvane": ("skyvane" "skyvane")  22x22+0+0  +1235+1
    static const QRegularExpression icon(
        QStringLiteral(R"("skyvane": \("skyvane" "skyvane"\)\s+(\d+)x(\d+)\+-?\d+\+-?\d+\s+\+(-?\d+)\+(-?\d+))"));
    QList<QRect> icons;
    const QString tree = RunX(x, QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")});
    // Icons count only below the line naming "panel". The flag holds while lines are indented by
    // eight spaces or more, and is updated before the match, so the line that ends the panel is
    // not taken for an icon.
    bool inPanel = false;
    for (const QString &line : tree.split(QLatin1Char('\n'))) {
        if (line.contains(QStringLiteral("\"panel\"")))
            inPanel = true;
        else if (inPanel && !line.startsWith(QStringLiteral("        ")))
            inPanel = false;
        // Captures 1 and 2 are the size, 3 and 4 the position on the screen; the offset within the
        // parent is matched but not captured. The sample line above gives QRect(1235, 1, 22, 22).
        const QRegularExpressionMatch m = icon.match(line);
        if (inPanel && m.hasMatch())
            icons << QRect(m.captured(3).toInt(), m.captured(4).toInt(), m.captured(1).toInt(), m.captured(2).toInt());
    }
    std::sort(icons.begin(), icons.end(), [](const QRect &a, const QRect &b) { return a.x() < b.x(); });
    return icons;
}

void ClickScreen(const XvfbDisplay &x, const QPoint &at, int button)
{
    // One xdotool run does both steps in order, so the pointer is at the point before the button
    // is pressed.
    RunX(x, QStringLiteral("xdotool"),
         {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()), QStringLiteral("click"),
          QString::number(button)});
}

QString ButtonPicture(const QImage &shot, const QRect &button, const QString &iconFolder, const QStringList &names)
{
    const QImage shown = shot.copy(button).convertToFormat(QImage::Format_RGB32);
    QString best;
    // -1 stands for no candidate yet. The strict comparison below keeps the earlier name when two
    // pictures differ equally.
    qint64 bestDifference = -1;
    for (const QString &name : names) {
        const QImage picture = QImage(iconFolder + QLatin1Char('/') + name + QStringLiteral(".gif")).convertToFormat(QImage::Format_RGB32);
        // An icon file that cannot be loaded gives a null image of size 0 x 0, so it drops out
        // here for any non-empty button.
        if (picture.size() != shown.size())
            continue;
        qint64 difference = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const QRgb a = shown.pixel(x, y), b = picture.pixel(x, y);
                // Pixels (10, 20, 30) and (13, 18, 30) add 3 + 2 + 0 = 5.
                difference += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
            }
        if (bestDifference < 0 || difference < bestDifference) {
            bestDifference = difference;
            best = name;
        }
    }
    return best;
}

int ColoursIn(const QImage &image)
{
    QSet<QRgb> colours;
    // A 100 x 50 image is read at 50 x 25 = 1250 points; a colour found only in odd rows or
    // columns is not counted.
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            colours.insert(image.pixel(x, y));
    return static_cast<int>(colours.size());
}

int ColourCount(const QImage &image, QRgb colour)
{
    int same = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            same += (image.pixel(x, y) & 0xffffff) == (colour & 0xffffff);
    return same;
}

double ColourShare(const QImage &image, QRgb colour)
{
    // A null image has no pixels, and the division below would be 0 by 0.
    if (image.isNull())
        return 0;
    // The product is taken in 64 bits so that a large image cannot overflow int. 25 matches in a
    // 10 x 10 image give 0.25.
    return double(ColourCount(image, colour)) / (qint64(image.width()) * image.height());
}

bool WaitFor(const std::function<bool()> &condition, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        if (condition())
            return true;
        QTest::qWait(200);
    }
    // A last look catches a condition that came true during the final wait, and gives `ms` = 0 one
    // check.
    return condition();
}
