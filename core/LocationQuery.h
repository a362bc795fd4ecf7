#pragma once
// The location list of a forecast-page query: "pc=" and the first included location's zip
// code, then "&pc=" and the zip code of every further one, in the order given. Zip codes are
// percent-encoded, so a plain 5-digit zip comes out unchanged and nothing a profile holds can
// add a parameter to the query.

#include <QString>
#include <span>

// The list for the given slots of LocationProfiles, in the order given.
QString LocationQuery(std::span<const int> targets);

// The list of a single slot.
QString LocationQuery(int slot);
