#pragma once
// Choosing the map sector a product is drawn for. The sector list (SectorsXml) names
// rectangles of the map plane (player/MapProjection.h): five parallel lists, entry i from the
// i-th element of each of the tags below. Entry 0 carries the bounds of the national map.
// A sector's id starts with the id letter of the products it serves, and the whole id names
// the sector in frame names and addresses.

#include "core/PlayerState.h"

#include <QString>

namespace SectorTag {
inline const QString Sector = QStringLiteral("sector"); // id text
inline const QString XMin = QStringLiteral("xmin");     // west edge, map metres
inline const QString XMax = QStringLiteral("xmax");     // east edge
inline const QString YMin = QStringLiteral("ymin");     // south edge
inline const QString YMax = QStringLiteral("ymax");     // north edge
}

// Id of the national map.
inline const QString NationalSector = QStringLiteral("200");

// Picks the sector for the product at `productListIndex` of the product list and the map
// point X, Y of the current location, and publishes it in `player` (CurrentSector,
// PreviousSector, the map bounds).
//
// - "Hourly Weather Planner" and "Reflectivity" have no sectors: nothing changes.
// - Local view: among the sectors whose id starts with the product's id letter and whose box
//   holds the point (edges count as inside), the one whose centre lies nearest wins; on equal
//   distances the earlier one. Each closer find moves CurrentSector into PreviousSector. With
//   no such sector both keep their values and the bounds are those of entry 0.
// - National view: CurrentSector is "200" and the bounds are those of entry 0.
//
// Ids go into file names and addresses, so a sector whose id is not a plain file name is
// never chosen. Only the first CatalogueEntries sectors are looked at.
//
// A product list index outside 0 to 1000 (no product selected) is a run-time error
// (RuntimeError) that changes nothing.
void ChooseSector(PlayerState &player, const QString &productsXml, const QString &sectorsXml,
                  int productListIndex, bool localView, double X, double Y);
