#pragma once
// Walks a product catalogue and a sector list the way the player's lists do: the categories'
// products, each product's catalogue entry, its frame list and its map sector for a local and
// the national view.

#include "core/CatalogueFiles.h"
#include "core/RuntimeError.h"
#include "core/WeatherState.h"
#include "player/CatalogueEntry.h"
#include "player/MapProjection.h"
#include "player/ProductCatalogue.h"
#include "player/ProductFrames.h"
#include "player/SectorChoice.h"

#include <QFile>

namespace fuzz {

// A committed seed, read once.
inline QString Seed(const char *relativePath)
{
    QFile file(QStringLiteral(SKYVANE_FUZZ_CORPUS "/") + QLatin1String(relativePath));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// At most `perCategory` products of each of the first 12 categories.
inline void WalkCatalogue(const QString &productsXml, const QString &sectorsXml, int perCategory)
{
    WeatherState &state = State();
    ReadsAsProductCatalogue(productsXml);
    ReadsAsSectorList(sectorsXml);
    const CategoryListing categories = ReadCatalogueCategories(productsXml, state.Player);
    double x = 0, y = 0;
    LatLongToXY(-87.62, 41.89, x, y);
    const int categoryCount = qMin(static_cast<int>(categories.Names.size()), 12);
    for (int category = 0; category < categoryCount; ++category) {
        const ProductListing products = ReadCategoryProducts(productsXml, category);
        const int productCount = qMin(static_cast<int>(products.Indexes.size()), perCategory);
        for (int entry = 0; entry < productCount; ++entry)
            state.Player.ProductIndexMap[entry] = products.Indexes[entry];
        for (int entry = 0; entry < productCount; ++entry) {
            EndsSilently([&] {
                const CatalogueEntry product = ReadCatalogueEntry(productsXml, entry);
                LegendPath(product.File);
                for (bool localView : {true, false})
                    ChooseSector(state.Player, productsXml, sectorsXml, entry, localView, x, y);
                ListProductFrames(product.Code, product.Period, product.File, product.Type, 0);
            });
        }
    }
}

} // namespace fuzz
