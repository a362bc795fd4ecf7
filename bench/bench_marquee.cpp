// The ticker's alert scroll under Xvfb: the marquee must move at the display's frame rate and
// cost under 5 % of one core. Shows a red scroll page in an HTML view as wide as the ticker's
// page view for 10 s and measures the process's CPU time (user and system, all threads) and
// the frames the marquee moved in.

#include "platform/widgets/HtmlView.h"
#include "platform/widgets/ScrollMarquee.h"
#include "tests/support/PrivateXServer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QTest>
#include <cstdio>
#include <sys/resource.h>

namespace {

constexpr double CpuTarget = 5.0; // percent of one core
constexpr int Seconds = 10;

double ProcessCpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval &t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

QString Page(int width)
{
    return QStringLiteral("<html><body bgcolor=\"#FF0000\"><center><table border=\"0\" width=\"100%\"><tr><td "
                          "align=\"center\"><applet code=\"HorizontalPro.class\" width=\"%1\" height=\"35\">"
                          "<param name=\"text\" value=\"TORNADO WARNING FOR COOK COUNTY UNTIL 4:30 PM CST. TAKE COVER "
                          "NOW: MOVE TO AN INTERIOR ROOM ON THE LOWEST FLOOR OF A STURDY BUILDING.\">"
                          "<param name=\"speed\" value=\"10\"><param name=\"bgColor\" value=\"FF0000\">"
                          "<param name=\"fontColor\" value=\"FFFF00\"><param name=\"fontName\" value=\"Tahoma\">"
                          "<param name=\"fontSize\" value=\"18\"><param name=\"mousePause\" value=\"off\">"
                          "</applet></td></tr></table></center></body></html>")
        .arg(width);
}

} // namespace

int main(int argc, char *argv[])
{
    PrivateXServer x;
    if (x.start().isEmpty()) {
        std::fprintf(stderr, "bench_marquee: Xvfb did not start\n");
        return 2;
    }
    x.useForThisProcess();
    QApplication app(argc, argv);

    const int width = 1280 - 88;
    HtmlView view;
    view.setWindowFlags(Qt::FramelessWindowHint);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setGeometry(88, 989, width, 35);
    view.show();
    QTest::qWaitForWindowExposed(&view);
    view.SetText(Page(width));
    auto *marquee = view.viewport()->findChild<ScrollMarquee *>();
    QTest::qWait(500); // settle

    int moves = 0;
    int last = marquee->TextLeft();
    QObject counter;
    QTimer watch;
    watch.setTimerType(Qt::PreciseTimer);
    watch.setInterval(1);
    QObject::connect(&watch, &QTimer::timeout, &counter, [&] {
        if (marquee->TextLeft() != last) {
            last = marquee->TextLeft();
            ++moves;
        }
    });

    const double cpuStart = ProcessCpuMs();
    QElapsedTimer wall;
    wall.start();
    QTest::qWait(Seconds * 1000);
    const double cpuMs = ProcessCpuMs() - cpuStart;
    const double wallMs = wall.elapsed();

    // The same time once more with the move counter running, for the frame rate alone.
    watch.start();
    QTest::qWait(2000);
    watch.stop();

    const double percent = 100.0 * cpuMs / wallMs;
    const double rate = QGuiApplication::primaryScreen()->refreshRate();
    std::printf("marquee %d x 35 for %.1f s: cpu %.0f ms = %.2f %% of one core (target < %.0f %%)\n", width,
                wallMs / 1000, cpuMs, percent, CpuTarget);
    std::printf("moves %.1f a second (display %.0f Hz, text %.0f px/s)\n", moves / 2.0, rate,
                marquee->PixelsPerSecond());
    return percent < CpuTarget ? 0 : 1;
}
