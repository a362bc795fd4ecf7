/*
 * Follows a row of the product list through ProductIndexMap to a catalogue position, then picks
 * that position out of each tag's list; also builds the legend addresses from a product's file
 * stem.
 */
#include "player/CatalogueEntry.h"

#include "core/PlainFileName.h"
#include "core/RuntimeError.h"
#include "core/WeatherState.h"
#include "core/XmlReaders.h"
#include "player/ProductCatalogue.h"

#include <array>

CatalogueEntry ReadCatalogueEntry(const QString &productsXml, int productListIndex)
{
    CheckIndex(productListIndex, CatalogueEntries, "ProductIndexMap");
    const int p = State().Player.ProductIndexMap[productListIndex];
    // The mapped value is checked as well, since it indexes the fixed-size array below.
    CheckIndex(p, CatalogueEntries, "catalogue");
    const XmlDocument doc(productsXml);
    auto read = [&](const QString &tag) {
        std::array<QString, CatalogueEntries> list;
        int last = -1;
        GetXmlList(doc, tag, list, last);
        return list[p];
    };
    return {read(CatalogueTag::Code), read(CatalogueTag::Period), read(CatalogueTag::File),
            read(CatalogueTag::Type)};
}

QString LegendPath(const QString &file)
{
    if (!IsPlainFileName(file))
        return {};
    return State().AppPath + QStringLiteral("/legends/") + file + QStringLiteral("_legend.gif");
}

QString LegendUrl(const QString &file)
{
    if (!IsPlainFileName(file))
        return {};
    // No slash is added here, unlike after AppPath, so FileServer has to end with one.
    return State().Hosts.FileServer + QStringLiteral("legends/") + file + QStringLiteral("_legend.gif");
}
