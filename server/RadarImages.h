#pragma once
// The latest picture of a NEXRAD site: 600 × 550 pixels, the site at the centre pixel, 100
// pixels per degree of longitude and 140 per degree of latitude, rows growing southwards. The
// background is (0, 0, 0); echo and amount colours include (0, 139, 0) and (205, 0, 0), and a
// colour key along the bottom shows every one of them.

#include "server/Places.h"
#include "server/WireFormat.h"

#include <QByteArray>
#include <QImage>
#include <optional>

namespace standin {

constexpr int RadarWidth = 600;
constexpr int RadarHeight = 550;

enum class RadarProduct { Reflectivity, OneHourPrecipitation, StormTotalPrecipitation };

// By the directory of its address: "DS.p19r0", "DS.78ohp", "DS.80stp".
std::optional<RadarProduct> RadarProductByDirectory(const QString &directory);

// The picture time of "latest": scans every five minutes.
Seconds LatestScan(Seconds now);

QImage DrawRadar(const Place &site, RadarProduct product, Seconds scan);
QByteArray RadarImage(const Place &site, RadarProduct product, Seconds scan);

} // namespace standin
