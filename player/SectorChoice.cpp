/*
 * Finds the map sector for a product and location and stores it with its bounds in the player. The
 * list row leads through ProductIndexMap to a catalogue index, and that to the id letter which
 * sector ids must start with. Both texts are parsed anew on each call, and the player is written
 * only after both index checks have passed.
 */
#include "player/SectorChoice.h"

#include "core/Numbers.h"
#include "core/PlainFileName.h"
#include "core/RuntimeError.h"
#include "core/XmlReaders.h"
#include "player/ProductCatalogue.h"
#include "platform/XmlDocument.h"

#include <array>
#include <cmath>

namespace {

using CatalogueList = std::array<QString, CatalogueEntries>;

struct SectorBox
{
    double XMin, XMax, YMin, YMax;
};

} // namespace

void ChooseSector(PlayerState &player, const QString &productsXml, const QString &sectorsXml,
                  int productListIndex, bool localView, double X, double Y)
{
    if (player.ProductName == QLatin1String("Hourly Weather Planner") || player.ProductName == QLatin1String("Reflectivity"))
        return;

    int last = -1;
    const XmlDocument products(productsXml);
    CatalogueList ids;
    GetXmlList(products, CatalogueTag::Id, ids, last);

    const XmlDocument sectors(sectorsXml);
    CatalogueList sectorIds, xmin, xmax, ymin, ymax;
    // Only the number of sector ids bounds the search. The edge lists are read at the same index,
    // and an edge left unfilled reads as 0.
    int sectorLast = -1;
    GetXmlList(sectors, SectorTag::XMin, xmin, last);
    GetXmlList(sectors, SectorTag::XMax, xmax, last);
    GetXmlList(sectors, SectorTag::YMin, ymin, last);
    GetXmlList(sectors, SectorTag::YMax, ymax, last);
    GetXmlList(sectors, SectorTag::Sector, sectorIds, sectorLast);

    // Two separate ranges are checked: the row in the product list, then the catalogue index
    // stored for that row, which is used to read ids.
    CheckIndex(productListIndex, CatalogueEntries, "ProductIndexMap");
    const int product = player.ProductIndexMap[productListIndex];
    CheckIndex(product, CatalogueEntries, "catalogue id list");
    const QString &letter = ids[product];

    const auto boxOf = [&](int i) {
        return SectorBox{NumericValue(xmin[i]), NumericValue(xmax[i]), NumericValue(ymin[i]), NumericValue(ymax[i])};
    };

    // Stays 0 for the national view and when no sector matches, so the bounds at the end then come
    // from entry 0.
    int chosen = 0;
    if (localView) {
        double best = 1000000000;
        // The list may name more sectors than the arrays hold, so the last index is capped at the
        // last array slot.
        const int lastSector = std::min(sectorLast, CatalogueEntries - 1);
        for (int i = 0; i <= lastSector; ++i) {
            const QString &id = sectorIds[i];
            if (id.left(1) != letter || !IsPlainFileName(id))
                continue;
            const SectorBox box = boxOf(i);
            // Written as "not inside" so that a coordinate that is not a number fails every
            // comparison and the sector is skipped.
            if (!(box.XMin <= X && X <= box.XMax && box.YMin <= Y && Y <= box.YMax))
                continue;
            const double centreX = (box.XMin + box.XMax) * 0.5;
            const double centreY = (box.YMin + box.YMax) * 0.5;
            const double distance = std::sqrt((X - centreX) * (X - centreX) + (Y - centreY) * (Y - centreY));
            if (distance < best) {
                best = distance;
                // Must precede the next assignment, which overwrites the old value. If A is found
                // at distance 500 and then B at 300, PreviousSector ends as A, not as the sector
                // held before the call.
                player.PreviousSector = player.CurrentSector;
                player.CurrentSector = id;
                chosen = i;
            }
        }
    } else {
        player.CurrentSector = NationalSector;
    }

    const SectorBox box = boxOf(chosen);
    player.MapXMin = box.XMin;
    player.MapXMax = box.XMax;
    player.MapYMin = box.YMin;
    player.MapYMax = box.YMax;
}
