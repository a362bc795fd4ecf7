#pragma once
// Freshness stamps and current conditions. The meta reply gives, per location, the stamp of
// the server's newest observation and, once, the newest forecast and route model runs; current
// conditions are asked only for the locations whose held stamp differs from the server's.
//
// A current-conditions reply fills the included locations by position: its k-th entry belongs
// to the k-th included slot. The entries are counted by the tags that key a location's row,
// "City" (two per location) and "Lt": a reply that does not parse or holds fewer of them than
// the locations asked for is not used at all, so no location is blanked or filled with
// another's data, and the stamps still differ: the same locations are asked again at the next
// period. Another tag the reply lacks for a location leaves that value empty for it.

#include "platform/XmlDocument.h"

#include <span>
#include <vector>

// Copies the stamps of a meta reply: "Obs_TS_UTC" element k to ObsTimeServer of slot k,
// "Model_TS_UTC" to ModelServer, "Model_TS_UTC_Trip" to ModelServerTrip. What the reply
// lacks keeps its value.
void ApplyServerMeta(const XmlDocument &reply);

// The slots 0 to LocationIndexMax whose ObsTimeLocal differs from ObsTimeServer, in order.
std::vector<int> SlotsDueForConditions();

// Fills the records of `targets` from a current-conditions reply and marks them current
// (ObsTimeLocal = ObsTimeServer). Returns false, changing nothing, when "City" or "Lt" holds
// fewer entries than there are slots.
bool ApplyCurrentConditions(const XmlDocument &reply, std::span<const int> targets);

// Fetches the meta reply for every location and applies it. Nothing when no location is set
// up or the text client is busy.
void GetServerMeta();

// Fetches and applies the current conditions of the locations whose stamps differ. No request
// when none differs or the text client is busy.
void DownloadCurrentConditions();
