// A banner page of many pictures from the program's own server, each small on the wire but
// large once decoded (a 4096 x 4096 PNG of about 65 KB, inside the picture bounds), shown at
// 4 x 4 pixels: the program's peak memory must stay under 300 MB and no step of its event loop
// may take over 100 ms, while the pictures are fetched and land, and when the page is shown
// again (as the banner rotation does). A loopback server in this process serves the pictures.
// Prints the peak and the longest hold of each phase; exits 1 when a target is missed.
//
// Measure in a build without sanitizers.

#include "bench/LoopHolds.h"
#include "bench/ResidentMemory.h"
#include "platform/LaidOutFiles.h"
#include "platform/widgets/HtmlView.h"
#include "platform/widgets/ServerPictures.h"
#include "tests/support/CannedHttpServer.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr double PeakTargetMb = 300.0;
constexpr double HoldTargetMs = 100.0;
constexpr int Pictures = 60;
constexpr int Side = 4096;
// Past this the run is stopped: the target is missed many times over, and the machine is shared.
constexpr double StopMb = 4000.0;
// The page has settled when nothing was asked or landed for this long.
constexpr int QuietMs = 3000;
constexpr int LongestPhaseMs = 60'000; // a phase still running then has missed the target long since

QByteArray LargePng()
{
    QImage picture(Side, Side, QImage::Format_ARGB32);
    picture.fill(qRgba(255, 160, 0, 200));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG", 0); // the best compression: about 65 KB
    return buffer.data();
}

QString BannerPage(const QString &server)
{
    QString page = QStringLiteral("<html><body bgcolor='#000000' topmargin='0' leftmargin='0'>");
    for (int i = 0; i < Pictures; ++i)
        page += QStringLiteral("<img src='%1/skyvane/messages/banners/p%2.png' width='4' height='4'>").arg(server).arg(i);
    return page + QStringLiteral(" Sponsor</body></html>");
}

// Watches the event loop's holds and the memory: a run that grows past StopMb is stopped.
struct LoopWatch
{
    bool overMemory = false;
    int ticks = 0;
    LoopHolds holds{[this] {
        if (++ticks % 50 == 0 && ResidentMegabytes(QCoreApplication::applicationPid()) > StopMb)
            overMemory = true;
    }};
};

struct Phase
{
    double longestMs = 0;
    bool stopped = false;
};

// What the page still does: requests the server read and pictures that landed.
struct Activity
{
    int events = 0;
};

// Runs `step` from the event loop, then the loop until the page has settled: nothing asked or
// landed for a while of the loop's own free time (a long hold counts as a short wait, so that
// it does not pass for quiet).
Phase RunPhase(LoopWatch &watch, const std::function<void()> &step, const Activity &activity)
{
    watch.holds.start();
    QEventLoop loop;
    QTimer::singleShot(0, &loop, step);
    QElapsedTimer phase;
    phase.start();
    QElapsedTimer sinceCheck;
    sinceCheck.start();
    int seen = -1;
    qint64 quietMs = 0;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        quietMs = activity.events != seen ? 0 : quietMs + std::min<qint64>(sinceCheck.elapsed(), 150);
        seen = activity.events;
        sinceCheck.start();
        if (watch.overMemory || phase.elapsed() > LongestPhaseMs || quietMs >= QuietMs)
            loop.quit();
    });
    check.start(100);
    loop.exec();
    const double longestMs = watch.holds.stop();
    return {longestMs, watch.overMemory || phase.elapsed() > LongestPhaseMs};
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QTemporaryDir laidOut;
    if (!laidOut.isValid() || !QDir(laidOut.path()).mkdir(QStringLiteral("temp"))) {
        std::printf("no temp folder\n");
        return 2;
    }
    SetLaidOutFolder(laidOut.path());

    const QByteArray png = LargePng();
    CannedHttpServer server;
    if (!server.listen()) {
        std::printf("no loopback server\n");
        return 2;
    }
    Activity activity;
    server.setReply(200, png);
    server.OnRequest = [&] { ++activity.events; };
    SetServerPictureHosts([&] { return QStringList{server.baseUrl() + QStringLiteral("/skyvane/messages/messages")}; });
    int landed = 0;
    QObject::connect(&ServerPictures::Instance(), &ServerPictures::Landed, [&] {
        ++landed;
        ++activity.events;
    });

    HtmlView view;
    view.AllowServerPictures();
    view.resize(468, 60);
    view.show();
    view.SetText(QStringLiteral("<html><body>before</body></html>"));
    QCoreApplication::processEvents();
    const QString page = BannerPage(server.baseUrl());
    if (!ResetPeakResident()) {
        std::printf("cannot reset the peak memory\n");
        return 2;
    }
    const double startMb = ResidentMegabytes(QCoreApplication::applicationPid());

    LoopWatch watch;
    const auto show = [&] {
        view.SetText(page);
        view.document()->size();
        view.repaint();
    };
    const Phase first = RunPhase(watch, show, activity);
    const int asked = server.requests().size();
    Phase again;
    if (!first.stopped)
        again = RunPhase(watch, show, activity);
    const double peakMb = PeakResidentMegabytes();

    const bool stopped = first.stopped || again.stopped;
    const bool met = !stopped && peakMb < PeakTargetMb && first.longestMs < HoldTargetMs && again.longestMs < HoldTargetMs;
    std::printf("%d pictures of %d x %d (%lld bytes each) shown at 4 x 4: %d asked, %d landed\n", Pictures, Side, Side,
                static_cast<long long>(png.size()), asked, landed);
    std::printf("memory: %.0f MB before the page, peak %.0f MB%s\n", startMb, peakMb,
                stopped ? "  (stopped early: over the limit of the run)" : "");
    std::printf("longest hold of the event loop: %.1f ms while the pictures came, %.1f ms when shown again\n",
                first.longestMs, again.longestMs);
    std::printf("target: peak under %.0f MB, no hold over %.0f ms: %s\n", PeakTargetMb, HoldTargetMs,
                met ? "met" : "MISSED");
    return met ? 0 : 1;
}
