// Converting one 600 x 550 radar GIF to a PNG with the colour replacement must take under
// 10 ms: reading the GIF, recolouring it, writing the PNG and deleting the GIF.

#include "bench/CpuTime.h"
#include "core/RadarImage.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Compared with the median wall time. The slowest run is printed but does not decide the result.
constexpr double TargetMs = 10.0;
constexpr int Runs = 50;
}

int main()
{
    const QString source = QStringLiteral(SKYVANE_FIXTURES "/radar/klot-600x550.gif");
    QTemporaryDir dir;
    // The copy gets a name of its own in the temporary folder, so the conversion, which deletes
    // its GIF, never touches the fixture.
    const QString gif = dir.filePath(QStringLiteral("nexr.klot.011520250710.gif"));
    std::vector<double> times;
    std::vector<double> cpu;
    for (int run = 0; run < Runs; ++run) {
        // QFile::copy does not overwrite an existing file, so any left-over copy has to go first.
        // Copying happens before the timer starts and is not counted.
        QFile::remove(gif);
        if (!QFile::copy(source, gif)) {
            std::printf("cannot copy %s\n", qPrintable(source));
            return 2;
        }
        QElapsedTimer timer;
        timer.start();
        const double cpuStart = CpuMs();
        const bool ok = ConvertRadarImage(gif);
        times.push_back(timer.nsecsElapsed() / 1e6);
        cpu.push_back(CpuMs() - cpuStart);
        // Exit code 2 means that nothing valid was measured, as opposed to 1 for a missed target.
        if (!ok) {
            std::printf("conversion failed\n");
            return 2;
        }
    }
    std::sort(times.begin(), times.end());
    std::sort(cpu.begin(), cpu.end());
    const double median = times[times.size() / 2];
    std::printf("radar GIF to PNG, 600 x 550: median %.2f ms (CPU %.2f ms), max %.2f ms, target %.0f ms\n",
                median, cpu[cpu.size() / 2], times.back(), TargetMs);
    return median < TargetMs ? 0 : 1;
}
