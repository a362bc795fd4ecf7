#pragma once
// The product catalogue (ProductsXml, one per model run) read the way the player lists it.
// The document is flat: each tag is found anywhere in it, and product i is described by the
// i-th element of every per-product tag. The text is parsed afresh on every use, so a new
// catalogue takes effect the next time the lists are filled.
//
// Category and per-product lists hold at most CatalogueEntries entries (indexes 0 to 1000).

#include "core/PlayerState.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace CatalogueTag {
// One per category: its name; a category's number is its position in this list, from 0.
inline const QString Menu = QStringLiteral("menu");
// First element used: the model-run names written into forecast frame names (the second one
// for the frames beyond hour 66) and the pixel size of the forecast map images.
inline const QString Model = QStringLiteral("model");
inline const QString ModelX = QStringLiteral("modelx");
inline const QString Height = QStringLiteral("height");
inline const QString Width = QStringLiteral("width");
// One per product.
inline const QString Product = QStringLiteral("product");   // name shown and compared
inline const QString Category = QStringLiteral("category"); // number of its category
inline const QString Code = QStringLiteral("code");         // "url" or 0 to 11: how times and frames are built
inline const QString Period = QStringLiteral("period");     // number of frames or time steps
inline const QString File = QStringLiteral("file");         // frame and legend stem; the page address for "url"
inline const QString Id = QStringLiteral("id");             // first letter of the ids of its map sectors
inline const QString Type = QStringLiteral("type");         // extension of its frame images, without the dot
}

// The categories to list.
struct CategoryListing
{
    QStringList Names;
    // False when the catalogue holds more categories than the list: the first
    // CatalogueEntries are listed and none is selected.
    bool Complete = true;
};

// Reads the category names, and sets what the catalogue gives the player: the special
// category indexes are reset to 0 and set from the listed names (exact names "Share Skyvane",
// "Technical Support", "Monthly Newsletter"; a later entry of the same name wins), and the
// first model, modelx, height and width texts are stored, each kept as it was when its tag
// is absent. An empty or malformed catalogue lists nothing.
CategoryListing ReadCatalogueCategories(const QString &productsXml, PlayerState &player);

// The products of one category, in catalogue order.
struct ProductListing
{
    QStringList Entries;  // list entry texts (ProductEntryText)
    QList<int> Indexes;   // catalogue index of each entry: the ProductIndexMap of the list
    // False when the catalogue holds more products than its lists: the matches among the
    // first CatalogueEntries are listed and none is selected.
    bool Complete = true;
};

// Every product whose category, read as a number, equals `category` (an empty or
// non-numeric category counts as 0).
ProductListing ReadCategoryProducts(const QString &productsXml, int category);

// A product list entry: the catalogue index + 1 with at least three digits, a blank and the
// name ("001 Hourly Planner", "042 ...", "1000 ...").
QString ProductEntryText(int catalogueIndex, const QString &name);
