/*
 * Downloads the hourly and then the extended forecasts, for all set-up slots when ModelServer
 * differs from ModelLocal, or on request for the last slot alone. ModelLocal takes the server's
 * stamp only when both replies were read, so a new run whose download stops halfway is still seen
 * as new by the next call, which starts over with all slots.
 */
#include "core/ForecastDownload.h"

#include "core/ForecastPage.h"
#include "core/ForecastTables.h"
#include "core/HttpFetch.h"
#include "core/LocationQuery.h"
#include "core/RuntimeError.h"
#include "core/WeatherState.h"
#include "platform/ReplyCaps.h"

#include <vector>

namespace {

// The whole forecast range, 1/1/2000 0:00:00 AM to 12/31/2100 12:00:00 AM, as the page wants it.
const QString HourlyRange = QStringLiteral("&st=1%2F1%2F2000+0%3A00%3A00+AM&et=12%2F31%2F2100+12%3A00%3A00+AM&t=xml");
const QString ExtendedKind = QStringLiteral("&t=xml&fcsttype=extended");

} // namespace

void DownloadForecasts(int OnlyNewest)
{
    EndsSilently([OnlyNewest] {
        WeatherState &s = State();
        const int last = s.lastSlot();
        if (last < 0)
            return;

        std::vector<int> chosen;
        if (s.ModelLocal != s.ModelServer) {
            for (int slot = 0; slot <= last; ++slot)
                chosen.push_back(slot);
        } else if (OnlyNewest == 1) {
            // Reached only when the held run is the server's; a new run takes the branch above
            // whatever OnlyNewest says.
            chosen.push_back(last);
        } else {
            return;
        }
        // The readers are given a first slot and a count, which holds only because the chosen
        // slots are consecutive: 0 to last, or last alone with a count of 1.
        const int first = chosen.front();
        const int count = static_cast<int>(chosen.size());
        const QString query = LocationQuery(chosen);

        if (TextClientBusy())
            return;
        QString hourly;
        HttpGetText(ForecastPageUrl(query + HourlyRange), hourly, ReplyCaps::Hourly);
        const bool hourlyRead = ReadHourlyForecasts(XmlDocument(hourly), first, count);

        if (TextClientBusy())
            return;
        QString extended;
        HttpGetText(ForecastPageUrl(query + ExtendedKind), extended, ReplyCaps::Extended);
        const bool extendedRead = ReadExtendedForecasts(XmlDocument(extended), first, count);

        // Only forecasts that really arrived are marked current.
        if (!hourlyRead || !extendedRead)
            return;
        SetForecastHours();
        // Makes the stamps equal, so later calls return early until the server names another run
        // or OnlyNewest is 1.
        s.ModelLocal = s.ModelServer;
    });
}
