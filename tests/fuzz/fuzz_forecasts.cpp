// The hourly and extended forecast replies, read into the tables, and what the program makes
// of them at once: the hour bookkeeping that follows a download, the day and night periods,
// the hourly slots the pages start from and the time lists of every kind of product.

#include "core/ForecastTables.h"
#include "core/RuntimeError.h"
#include "platform/Clock.h"
#include "player/TimeLists.h"
#include "products/ForecastPeriods.h"
#include "products/HourIndex.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // The day of the seed replies.
    Clock::set(QDateTime(QDate(2025, 1, 15), QTime(12, 0), Qt::UTC));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    WeatherState &state = fuzz::FreshState();
    const QString text = fuzz::Text(data, size);
    const XmlDocument reply(text);

    // As many locations as the reply names, each reply read into the last slots.
    const int locations = qBound(1, static_cast<int>(text.count(QLatin1String("<pc>"))), LocationSlots);
    const int firstSlot = static_cast<int>(size % static_cast<size_t>(LocationSlots - locations + 1));
    state.LocationIndexMax = QString::number(firstSlot + locations - 1);
    for (LocationProfile &profile : state.LocationProfiles) {
        profile[Profile::TimeZone] = QStringLiteral("-6");
        profile[Profile::Dst] = QStringLiteral("1");
    }

    const bool hourly = ReadHourlyForecasts(reply, firstSlot, locations);
    ReadExtendedForecasts(reply, firstSlot, locations);
    if (!hourly || !EndsSilently([] { SetForecastHours(); }))
        return 0;
    EndsSilently([] { GetPeriod(0); });
    EndsSilently([] { SetHourIndex(); });
    EndsSilently([] { SetTickerHourIndex(); });
    for (int code = 0; code <= 11; ++code)
        for (const char *period : {"1", "12", "66"})
            EndsSilently([&] { ListTimesByCode(QString::number(code), QLatin1String(period), [](const QString &) {}); });
    return 0;
}
