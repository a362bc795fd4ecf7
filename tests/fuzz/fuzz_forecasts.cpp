// The hourly and extended forecast replies, read into the tables, the hour bookkeeping that
// follows a download and the day and night periods made from them.

#include "core/ForecastTables.h"
#include "core/RuntimeError.h"
#include "products/ForecastPeriods.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    WeatherState &state = fuzz::FreshState();
    const QString text = fuzz::Text(data, size);
    const XmlDocument reply(text);

    // As many locations as the reply names, each reply read into the last slots.
    const int locations = qBound(1, static_cast<int>(text.count(QLatin1String("<pc>"))), LocationSlots);
    const int firstSlot = static_cast<int>(size % static_cast<size_t>(LocationSlots - locations + 1));
    state.LocationIndexMax = QString::number(firstSlot + locations - 1);

    const bool hourly = ReadHourlyForecasts(reply, firstSlot, locations);
    ReadExtendedForecasts(reply, firstSlot, locations);
    if (hourly && EndsSilently([] { SetForecastHours(); }))
        EndsSilently([] { GetPeriod(0); });
    return 0;
}
