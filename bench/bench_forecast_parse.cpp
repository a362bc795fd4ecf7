// Reading the hourly and extended forecast replies of five locations into the forecast tables
// must take under 20 ms: parsing both replies and copying every period of every location.

#include "bench/CpuTime.h"
#include "core/ForecastTables.h"
#include "core/WeatherState.h"
#include "platform/XmlDocument.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Builds two synthetic XML replies in memory once, then parses and reads them Runs times, timing
// each pass by wall clock and by CPU. Both replies are generated from the same Zips list and the
// same Hour timestamps, so no server or network time enters the figures. The exit code is 0 when
// the median wall time is below TargetMs, 1 when it is not, and 2 when a pass leaves the tables
// unfilled.
constexpr double TargetMs = 20.0;
constexpr int Runs = 50;
constexpr int Locations = 5;
const char *Zips[Locations] = {"10001", "60601", "85004", "94102", "33130"};

// Counts k hours on from 7 AM on 15 January 2025 in 12-hour form: k = 5 gives 12 PM on the 15th,
// and k = 17 gives h = 0, written as 12 AM on the 16th. The month is fixed, so k must stay below
// 401 or the day passes 31.
QString Hour(int k)
{
    const int h = (7 + k) % 24;
    return QStringLiteral("1/%1/2025 %2:00:00 %3").arg(15 + (7 + k) / 24).arg(h % 12 == 0 ? 12 : h % 12).arg(h < 12 ? "AM" : "PM");
}

// Replies shaped like the forecast server's: one location element per place, one period
// element per hour or half day, values of plausible length.
QString HourlyReply()
{
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<forecast>\n");
    for (const char *zip : Zips) {
        xml += QStringLiteral(" <location>\n  <pc>%1</pc>\n").arg(QLatin1String(zip));
        for (int k = 0; k < HourlySlots; ++k) {
            // The two-string arg call fills %1 and %2 together; each later call fills the lowest
            // marker left, so the order of the calls must follow the numbering.
            xml += QStringLiteral("  <period>\n   <Ut>%1</Ut>\n   <Lt>%2</Lt>\n   <Desc>Partly Cloudy</Desc>\n"
                                  "   <Ic>pcloudy.gif</Ic>\n   <Tf>%3</Tf>\n   <Df>%4</Df>\n   <Rh>%5</Rh>\n"
                                  "   <At>%6</At>\n   <Wd>%7</Wd>\n   <Ws>%8</Ws>\n   <Rn>0.00</Rn>\n   <Sn>0.0</Sn>\n  </period>\n")
                       .arg(Hour(k), Hour(k + 18))
                       .arg(30 + k % 20).arg(20 + k % 10).arg(40 + k % 50).arg(28 + k % 20)
                       .arg((k * 37) % 360).arg(5 + k % 15);
        }
        xml += QStringLiteral(" </location>\n");
    }
    return xml + QStringLiteral("</forecast>\n");
}

QString ExtendedReply()
{
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<extended>\n");
    for (const char *zip : Zips) {
        xml += QStringLiteral(" <location>\n  <pc>%1</pc>\n").arg(QLatin1String(zip));
        for (int k = 0; k < ExtendedSlots; ++k) {
            // Periods are 12 hours apart and begin 72 hours after Hour(0): k = 0 is 7 AM on the
            // 18th, k = 1 is 7 PM that day.
            xml += QStringLiteral("  <period>\n   <Ut>%1</Ut>\n   <Desc>Chance of Showers</Desc>\n   <Ic>shwrs.gif</Ic>\n"
                                  "   <Th>%2</Th>\n   <Tl>%3</Tl>\n   <Rn>0.12</Rn>\n   <Sn>0.0</Sn>\n   <Wd>%4</Wd>\n"
                                  "   <Ws>%5</Ws>\n  </period>\n")
                       .arg(Hour(72 + 12 * k)).arg(45 + k % 10).arg(30 + k % 10).arg((k * 53) % 360).arg(8 + k % 7);
        }
        xml += QStringLiteral(" </location>\n");
    }
    return xml + QStringLiteral("</extended>\n");
}

} // namespace

int main()
{
    State().AppPath = QStringLiteral("/opt/skyvane");
    const QString hourly = HourlyReply();
    const QString extended = ExtendedReply();

    std::vector<double> times;
    std::vector<double> cpu;
    for (int run = 0; run < Runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        const double cpuStart = CpuMs();
        // Building each XmlDocument inside the timed expression makes parsing part of the
        // measurement. A failed hourly read skips the extended one.
        const bool ok = ReadHourlyForecasts(XmlDocument(hourly), 0, Locations)
                        && ReadExtendedForecasts(XmlDocument(extended), 0, Locations);
        times.push_back(timer.nsecsElapsed() / 1e6);
        cpu.push_back(CpuMs() - cpuStart);
        if (!ok || State().HourlyForecasts[4][66].Tf.isEmpty() || State().ExtendedForecasts[4][24].Ws.isEmpty()) {
            std::printf("forecast replies were not read\n");
            return 2;
        }
    }
    // Each list is sorted on its own, so the median CPU time may come from a different run than
    // the median wall time.
    std::sort(times.begin(), times.end());
    std::sort(cpu.begin(), cpu.end());
    // With 50 runs this is index 25, the upper of the two middle values.
    const double median = times[times.size() / 2];
    std::printf("forecast parse, 5 locations (%lld + %lld characters): median %.2f ms (CPU %.2f ms), "
                "max %.2f ms, target %.0f ms\n",
                static_cast<long long>(hourly.size()), static_cast<long long>(extended.size()), median,
                cpu[cpu.size() / 2], times.back(), TargetMs);
    return median < TargetMs ? 0 : 1;
}
