/*
 * Keeps the current conditions of each location in step with the server in two stages. The meta
 * reply writes the server's newest stamps into State(); the slots whose local stamp then differs
 * are asked for in one query, and the reply is spread over them by position. Copying the server
 * stamp into the local one is what ends the asking, so it is done only for a reply that has been
 * accepted. New observations are therefore noticed only after GetServerMeta has run ahead of
 * DownloadCurrentConditions.
 */
#include "core/CurrentConditions.h"

#include "core/ForecastPage.h"
#include "core/HttpFetch.h"
#include "core/IconPath.h"
#include "core/LocationQuery.h"
#include "core/Numbers.h"
#include "core/RuntimeError.h"
#include "core/SkyTables.h"
#include "core/WeatherState.h"
#include "core/XmlReaders.h"
#include "platform/ReplyCaps.h"

#include <array>

namespace {

using Entries = std::array<QString, LocationSlots>;

// The per-location tags of the reply, in the order they are read.
enum Tag { Lt, Desc, Ic, Tf, At, Df, Rh, Wd, Ws, Vi, AvgH, AvgL, Slp, TagCount };
// Must stay in the order of Tag, whose enumerators index this table as well as the lists and
// counts read through it.
constexpr std::array<const char *, TagCount> TagNames{
    "Lt", "Desc", "Ic", "Tf", "At", "Df", "Rh", "Wd", "Ws", "Vi", "Avg_H", "Avg_L", "Slp"};

} // namespace

void ApplyServerMeta(const XmlDocument &reply)
{
    WeatherState &s = State();
    Entries stamps;
    // Starts from the held stamps, so that the copy back below rewrites a slot's own old stamp
    // where the reply has no element for it.
    for (int k = 0; k < LocationSlots; ++k)
        stamps[static_cast<size_t>(k)] = s.CurrentObservations[static_cast<size_t>(k)].ObsTimeServer;
    int last = -1;
    GetXmlList(reply, QStringLiteral("Obs_TS_UTC"), stamps, last);
    for (int k = 0; k < LocationSlots; ++k)
        s.CurrentObservations[static_cast<size_t>(k)].ObsTimeServer = stamps[static_cast<size_t>(k)];

    // This stamp drives other steps too: DownloadForecasts compares it with ModelLocal, and the
    // catalogue fetches take their file name from its hour.
    GetXmlText(reply, QStringLiteral("Model_TS_UTC"), s.ModelServer, last);
    GetXmlText(reply, QStringLiteral("Model_TS_UTC_Trip"), s.ModelServerTrip, last);
}

std::vector<int> SlotsDueForConditions()
{
    const WeatherState &s = State();
    std::vector<int> due;
    for (int slot = 0; slot <= s.lastSlot(); ++slot) {
        const CurrentObservation &obs = s.CurrentObservations[static_cast<size_t>(slot)];
        // A test for difference, not for age, so a server stamp that moves back also makes the
        // slot due. Two empty stamps are equal: a slot without any stamp is not due until a meta
        // reply brings one.
        if (obs.ObsTimeLocal != obs.ObsTimeServer)
            due.push_back(slot);
    }
    return due;
}

bool ApplyCurrentConditions(const XmlDocument &reply, std::span<const int> targets)
{
    const int n = static_cast<int>(targets.size());
    // The upper bound also keeps k inside the Entries arrays, which hold LocationSlots values
    // each.
    if (n == 0 || n > LocationSlots)
        return false;
    // All targets are checked before the first record is written, so a bad slot cannot leave the
    // update half done.
    for (const int slot : targets) {
        if (slot < 0 || slot >= LocationSlots)
            return false;
    }

    Entries city, state;
    // Serves as the index of the last element found, so last + 1 is the count: for three locations
    // City must bring it to at least 5, which is six elements.
    int last = -1;
    double perRow = 0;
    GetXmlPairList(reply, QStringLiteral("City"), city, n - 1, perRow, last);
    // Two elements of each per location, the second of each pair taken. City and Lt key a
    // location's entry; the other tags may lack some.
    bool complete = last + 1 >= 2 * n;
    // Overwrites `last`, which is why the City count had to be judged before this call.
    GetXmlPairList(reply, QStringLiteral("State"), state, n - 1, perRow, last);

    std::array<Entries, TagCount> lists;
    std::array<int, TagCount> counts{};
    for (size_t t = 0; t < TagCount; ++t) {
        GetXmlList(reply, QString::fromLatin1(TagNames[t]), lists[t], last);
        counts[t] = last + 1;
    }
    complete = complete && counts[Lt] >= n;
    if (!complete)
        return false;

    WeatherState &s = State();
    // k is the place in the reply and targets[k] the slot it belongs to: with targets 1 and 3,
    // entry 0 fills slot 1 and entry 1 fills slot 3.
    for (int k = 0; k < n; ++k) {
        const int slot = targets[static_cast<size_t>(k)];
        const auto i = static_cast<size_t>(k);
        CurrentObservation &obs = s.CurrentObservations[static_cast<size_t>(slot)];
        AlmanacRecord &almanac = s.AlmanacRecords[static_cast<size_t>(slot)];
        obs.City = city[i];
        obs.State = state[i];
        obs.Lt = lists[Lt][i];
        obs.Desc = lists[Desc][i];
        obs.Icon = ServerIconPath(lists[Ic][i]);   // empty for a missing entry
        obs.Tf = lists[Tf][i];
        obs.At = lists[At][i];
        obs.Df = lists[Df][i];
        obs.Rh = lists[Rh][i];
        // An entry beyond the count is not converted, so a location without a wind entry gets an
        // empty text and not a direction made from a missing number.
        obs.Wd = k < counts[Wd] ? GetWindDirection(NumericValue(lists[Wd][i])) : QString();
        obs.Ws = lists[Ws][i];
        obs.Vi = lists[Vi][i];
        obs.Slp = lists[Slp][i];
        almanac.AverageHigh = lists[AvgH][i];
        almanac.AverageLow = lists[AvgL][i];
        // Takes the stamp the meta reply gave, as this reply's own time is not read; the slot then
        // stays out of SlotsDueForConditions until the server's stamp changes.
        obs.ObsTimeLocal = obs.ObsTimeServer;
    }
    return true;
}

void GetServerMeta()
{
    EndsSilently([] {
        const int last = State().lastSlot();
        if (last < 0)
            return;
        // Current slots are asked for as well, because ApplyServerMeta puts stamp k into slot k:
        // leaving one out would shift the later stamps onto the wrong locations.
        std::vector<int> all;
        for (int slot = 0; slot <= last; ++slot)
            all.push_back(slot);
        const QString query = LocationQuery(all);
        if (TextClientBusy())
            return;
        QString reply;
        HttpGetText(ForecastPageUrl(query + QStringLiteral("&t=xml&d=meta")), reply, ReplyCaps::Meta);
        ApplyServerMeta(XmlDocument(reply));
    });
}

void DownloadCurrentConditions()
{
    EndsSilently([] {
        // The same list builds the query and places the reply, so its order must not change
        // between the two.
        const std::vector<int> due = SlotsDueForConditions();
        if (due.empty() || TextClientBusy())
            return;
        QString reply;
        HttpGetText(ForecastPageUrl(LocationQuery(due) + QStringLiteral("&t=xml&d=current")), reply, ReplyCaps::Current);
        ApplyCurrentConditions(XmlDocument(reply), due);
    });
}
