// Playing a 67-frame radar loop must keep the program's resident memory within 40 MB of what
// it was before Play: the loop reads each frame from its file as it comes up and never holds
// them all decoded (67 frames of 800 x 600 would take about 130 MB).
//
// The frames are the current location's radar frames in the temp folder; Play runs the loop
// timer at its radar pace (200 ms) through one whole pass and a little more, while the
// resident size is read from /proc/self/status every 50 ms.
//
// Measure in a build without sanitizers. AddressSanitizer keeps freed memory in quarantine,
// which looks like growth; under it the bench runs only with ASAN_OPTIONS holding
// quarantine_size_mb=0.

#include "core/RadarFrames.h"
#include "core/TempFolder.h"
#include "core/WeatherState.h"
#include "data/Resources.h"
#include "platform/widgets/DropDownList.h"
#include "platform/widgets/ImageView.h"
#include "player/MainForm.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>

namespace {

constexpr int FrameCount = 67;
constexpr int FrameWidth = 800;
constexpr int FrameHeight = 600;
constexpr double LimitMiB = 40.0;

// Resident set size in KiB, from /proc/self/status; -1 when it cannot be read.
long ResidentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    // Files under /proc report no size, so read until the end rather than testing atEnd().
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// A frame that differs from its neighbours in every pixel row, as radar frames do, but
// compresses well enough to write quickly.
QImage Frame(int i)
{
    QImage image(FrameWidth, FrameHeight, QImage::Format_RGB32);
    image.fill(qRgb(10, 20, 30));
    QPainter p(&image);
    for (int band = 0; band < 12; ++band)
        p.fillRect(QRect((i * 11 + band * 67) % FrameWidth, band * 50, 120, 50), QColor::fromHsv((i * 5 + band * 29) % 360, 200, 230));
    return image;
}

} // namespace

int main(int argc, char **argv)
{
#if defined(__SANITIZE_ADDRESS__)
    if (!qgetenv("ASAN_OPTIONS").contains("quarantine_size_mb=0")) {
        std::fprintf(stderr, "built with AddressSanitizer: run with ASAN_OPTIONS=quarantine_size_mb=0, or from a "
                             "build without sanitizers, so that freed frames count as freed\n");
        return 2;
    }
#endif
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QTemporaryDir appPath;
    if (!appPath.isValid() || !LayOutResources(appPath.path()) || !QDir().mkpath(appPath.filePath(QStringLiteral("temp")))) {
        std::fprintf(stderr, "cannot lay out the program folder\n");
        return 2;
    }
    State().reset();
    State().AppPath = appPath.path();
    LocationProfile &location = State().LocationProfiles[0];
    location[Profile::NEXRADLocation] = QStringLiteral("KMKX");
    location[Profile::TimeZone] = QStringLiteral("0");
    location[Profile::Dst] = QStringLiteral("0");

    // One frame every two minutes up to now, oldest first: all within the three hours listed.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (int i = 0; i < FrameCount; ++i) {
        const QDateTime taken = now.addSecs(-120 * (FrameCount - i));
        const QString name = RadarFrameName(QStringLiteral("kmkx"), taken.toString(QStringLiteral("MMddyyyyHHmm")), QStringLiteral("png"));
        if (!Frame(i).save(TempFilePath(name), "PNG")) {
            std::fprintf(stderr, "cannot write the radar frames\n");
            return 2;
        }
    }

    MainForm &form = MainForm::Instance();
    form.show();
    State().Player.ProductName = QStringLiteral("Reflectivity");
    form.NexradLoad(QStringLiteral("nexr"), QStringLiteral("kmkx"));
    const int frames = form.TimeSelection->ListCount();
    if (frames != FrameCount) {
        std::fprintf(stderr, "the loop lists %d frames, not %d\n", frames, FrameCount);
        return 2;
    }
    State().Player.TimeIndexMax = frames - 1;

    // Let the window settle, then take the size before Play.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 500)
        app.processEvents(QEventLoop::AllEvents, 50);
    const long before = ResidentKiB();
    if (before < 0) {
        std::fprintf(stderr, "cannot read VmRSS from /proc/self/status\n");
        return 2;
    }

    long peak = before;
    int steps = 0;
    QObject::connect(form.TimeSelection, &DropDownList::Click, [&] { ++steps; });
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] { peak = std::max(peak, ResidentKiB()); });
    sampler.start(50);

    QElapsedTimer played;
    played.start();
    form.PlayButton_Click();
    if (!form.ImageForwardTimer->isActive()) {
        std::fprintf(stderr, "Play did not start the loop\n");
        return 2;
    }
    // One whole pass and ten frames more, so that every frame has been shown at least once.
    const int wanted = frames + 10;
    while (steps < wanted && played.elapsed() < 120000)
        app.processEvents(QEventLoop::WaitForMoreEvents, 50);
    const qint64 elapsed = played.elapsed();
    form.StopButton_Click();
    peak = std::max(peak, ResidentKiB());

    const double growthMiB = (peak - before) / 1024.0;
    std::printf("loop of %d frames (%d x %d): %d steps in %lld ms at %d ms per step\n", frames, FrameWidth,
                FrameHeight, steps, static_cast<long long>(elapsed), form.ImageForwardTimer->interval());
    std::printf("resident before Play %.1f MiB, peak while playing %.1f MiB, growth %.1f MiB (limit %.0f MiB)\n",
                before / 1024.0, peak / 1024.0, growthMiB, LimitMiB);
    if (steps < wanted) {
        std::printf("FAIL: the loop made only %d of %d steps\n", steps, wanted);
        return 1;
    }
    if (growthMiB > LimitMiB) {
        std::printf("FAIL: resident memory grew by more than %.0f MiB\n", LimitMiB);
        return 1;
    }
    std::printf("PASS\n");
    return 0;
}
