// The meta reply's freshness stamps and the current-conditions reply, read into the
// locations' records the way a refresh does.

#include "core/CurrentConditions.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    WeatherState &state = fuzz::FreshState();
    const XmlDocument reply(fuzz::Text(data, size));
    state.LocationIndexMax = QString::number(size % LocationSlots);

    ApplyServerMeta(reply);
    const std::vector<int> due = SlotsDueForConditions();
    ApplyCurrentConditions(reply, due);
    // A second reply for the first slot alone.
    const int first[] = {0};
    ApplyCurrentConditions(reply, first);
    return 0;
}
