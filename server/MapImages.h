#pragma once
// Forecast and observation maps per sector, in the map plane of the sector list, and the
// legend strip of each map product.

#include "server/Catalogue.h"
#include "server/WireFormat.h"

#include <QByteArray>
#include <QImage>
#include <optional>

namespace standin {

struct FrameRequest
{
    const CatalogueProduct *product;
    const Sector *sector;
    Seconds valid;        // the time the picture shows
    QString caption;      // run and hour, or what the single picture stands for
};

// Reads a frame name of the image server: "F.S.T" for the single-picture codes 0, 2, 10,
// "F.S.R.HHH.T" for the others (R a run "00z" to "18z", HHH the forecast hour). The sector
// must be the national map "200" or one of the product's letter; the extension the product's.
std::optional<FrameRequest> ParseFrameName(const QString &name, Seconds now);

// The map: a value field in the product's colours, a 5° graticule, the known places and a
// caption. MapWidth × MapHeight pixels.
QImage DrawMap(const FrameRequest &frame);
// The map encoded as the product's type (gif or png).
QByteArray MapFrame(const FrameRequest &frame);

constexpr int LegendWidth = 554;
constexpr int LegendHeight = 35;
QImage DrawLegend(const CatalogueProduct &product);
QByteArray LegendImage(const CatalogueProduct &product);

// Pixel of a point on a sector's map.
QPointF MapPixel(const Sector &sector, double longitude, double latitude);

} // namespace standin
