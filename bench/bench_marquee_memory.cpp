// The ticker's alert scroll must cost about the same memory whatever the length of its text:
// a bulletin whose text is a megabyte long may add under 20 MB to the program's resident
// memory, at its peak too, compared with a one-line warning. Shows a red scroll page in an HTML
// view as wide as the ticker's page view under Xvfb, first with a short text, then with a
// 1,000,000-character one, and reads the resident size (VmRSS) and its peak (VmHWM, reset
// between the two) from /proc/self/status.
//
// Measure in a build without sanitizers: AddressSanitizer keeps freed memory in quarantine and
// pads every allocation.

#include "bench/ResidentMemory.h"
#include "platform/widgets/HtmlView.h"
#include "platform/widgets/ProgramFonts.h"
#include "platform/widgets/ScrollMarquee.h"
#include "tests/support/PrivateXServer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>

namespace {

constexpr double TargetMB = 20.0;
constexpr int LongTextCharacters = 1'000'000;
constexpr int ShowMs = 3000;

const QString Warning = QStringLiteral(
    "TORNADO WARNING FOR COOK COUNTY UNTIL 4:30 PM CST. TAKE COVER NOW: MOVE TO AN INTERIOR ROOM ON THE LOWEST "
    "FLOOR OF A STURDY BUILDING. ");

QString Page(int width, const QString &text)
{
    return QStringLiteral("<html><body bgcolor=\"#FF0000\"><center><table border=\"0\" width=\"100%\"><tr><td "
                          "align=\"center\"><applet code=\"HorizontalPro.class\" width=\"%1\" height=\"35\">"
                          "<param name=\"text\" value=\"%2\">"
                          "<param name=\"speed\" value=\"10\"><param name=\"bgColor\" value=\"FF0000\">"
                          "<param name=\"fontColor\" value=\"FFFF00\"><param name=\"fontName\" value=\"Tahoma\">"
                          "<param name=\"fontSize\" value=\"18\"><param name=\"mousePause\" value=\"off\">"
                          "</applet></td></tr></table></center></body></html>")
        .arg(width)
        .arg(text);
}

void Run(int ms)
{
    QElapsedTimer shown;
    shown.start();
    while (shown.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

} // namespace

int main(int argc, char *argv[])
{
#if defined(__SANITIZE_ADDRESS__)
    std::fprintf(stderr, "bench_marquee_memory: built with AddressSanitizer; measure in a build without it\n");
    return 2;
#endif
    PrivateXServer x;
    if (x.start().isEmpty()) {
        std::fprintf(stderr, "bench_marquee_memory: Xvfb did not start\n");
        return 2;
    }
    x.useForThisProcess();
    QApplication app(argc, argv);
    LoadProgramFonts();

    const int width = 1280 - 88;
    HtmlView view;
    view.setWindowFlags(Qt::FramelessWindowHint);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setGeometry(88, 989, width, 35);
    view.show();

    QString longText;
    longText.reserve(LongTextCharacters);
    while (longText.size() < LongTextCharacters)
        longText += Warning;
    longText.truncate(LongTextCharacters);
    const QString longPage = Page(width, longText);

    view.SetText(Page(width, Warning));
    Run(ShowMs);
    const qint64 pid = QCoreApplication::applicationPid();
    const double shortResident = ResidentMegabytes(pid);
    if (shortResident < 0 || !ResetPeakResident()) {
        std::fprintf(stderr, "bench_marquee_memory: cannot read or reset the resident size\n");
        return 2;
    }

    view.SetText(longPage);
    Run(ShowMs);
    const double longResident = ResidentMegabytes(pid);
    const double longPeak = PeakResidentMegabytes();
    const auto *marquee = view.viewport()->findChild<ScrollMarquee *>();
    if (!marquee || marquee->Parameters().Text.size() != LongTextCharacters) {
        std::fprintf(stderr, "bench_marquee_memory: the long scroll did not start\n");
        return 2;
    }

    const double grown = longResident - shortResident;
    const double peakGrown = longPeak - shortResident;
    std::printf("scroll %d x 35: short text (%lld characters) %.1f MB resident\n", width,
                static_cast<long long>(Warning.size()), shortResident);
    std::printf("1 MB text (%d characters): %.1f MB resident (+%.1f MB), peak %.1f MB (+%.1f MB); target under +%.0f MB\n",
                LongTextCharacters, longResident, grown, longPeak, peakGrown, TargetMB);
    if (grown >= TargetMB || peakGrown >= TargetMB) {
        std::printf("FAIL\n");
        return 1;
    }
    std::printf("PASS\n");
    return 0;
}
