// A click on a forecast map must have its point query on its way within 1 ms of the mouse-up:
// the map point, the projection, the query and the start of the GET, measured to the moment a
// loopback server in this process has read the request. The reply's panel is not counted.

#include "bench/CpuTime.h"
#include "core/DateText.h"
#include "core/WeatherState.h"
#include "platform/widgets/HtmlView.h"
#include "player/MapProjection.h"
#include "products/MapPointForecast.h"
#include "tests/support/CannedHttpServer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr double TargetMs = 1.0;
constexpr int Warmup = 20;
constexpr int Runs = 300;

const QByteArray Reply =
    "<forecast><point><city_state>Joliet, IL</city_state><Ut>7/15/2025 8:00:00 PM</Ut>"
    "<Lt>7/15/2025 3:00:00 PM</Lt><Desc>partly cloudy</Desc><Ic>sprtcloud.gif</Ic><Tf>84</Tf><Df>66</Df>"
    "<Rh>55</Rh><At>88</At><Wd>200</Wd><Ws>9</Ws><Rn>0.00</Rn><Sn>0.00</Sn></point></forecast>";

void FillState(const QString &server)
{
    WeatherState &s = State();
    s.AppPath = QStringLiteral("/opt/skyvane");
    s.Hosts.ForecastServer = server + QStringLiteral("/skyvane/data/");
    s.LocationIndexMax = QStringLiteral("0");
    s.LocationProfiles[0][Profile::TimeZone] = QStringLiteral("-6");
    s.LocationProfiles[0][Profile::Dst] = QStringLiteral("1");
    s.HourlyForecasts[0][9].Ut = QStringLiteral("7/15/2025 8:00:00 PM");
    s.HourlyForecasts[0][9].Lt = QStringLiteral("7/15/2025 3:00:00 PM");
    s.Player.HourIndex = 9;
    // The national map's bounds and size, as the sector list and the catalogue give them.
    s.Player.MapXMin = -2500000;
    s.Player.MapXMax = 2900000;
    s.Player.MapYMin = -3400000;
    s.Player.MapYMax = 350000;
    s.Player.MapImageWidth = QStringLiteral("554");
    s.Player.MapImageHeight = QStringLiteral("385");
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    CannedHttpServer server;
    if (!server.listen()) {
        std::printf("no loopback server\n");
        return 2;
    }
    server.setReply(200, Reply);
    FillState(server.baseUrl());
    HtmlView banner;

    QElapsedTimer timer;
    double sentMs = -1;
    server.OnRequest = [&] { sentMs = timer.nsecsElapsed() / 1e6; };
    std::vector<double> times;
    for (int run = 0; run < Warmup + Runs; ++run) {
        sentMs = -1;
        banner.SetText(QString());
        timer.start();
        // Points all over the map, as clicks fall.
        MapPointForecast(MapClickView{1.0, 0, 0, 1}, float(40 + (run * 37) % 480), float(30 + (run * 53) % 330),
                         &XYToLatLong, banner);
        if (sentMs < 0 || !banner.Text().contains(QStringLiteral("Joliet"))) {
            std::printf("click %d: no query or no panel\n", run);
            return 2;
        }
        if (run >= Warmup)
            times.push_back(sentMs);
    }
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    std::printf("map click to the query at the server: median %.3f ms, 90th %.3f ms, max %.3f ms, target %.0f ms\n",
                median, times[times.size() * 9 / 10], times.back(), TargetMs);
    return median < TargetMs ? 0 : 1;
}
