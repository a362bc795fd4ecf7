/*
 * Turns the catalogue text into the player's two lists: the category names and the products of one
 * category. A category's number is its row in the first listing, and ReadCategoryProducts matches
 * products against that same number. Each reader parses the text for itself, and only
 * ReadCatalogueCategories writes to the player.
 */
#include "player/ProductCatalogue.h"

#include "core/Numbers.h"
#include "core/XmlReaders.h"
#include "platform/XmlDocument.h"

#include <array>

namespace {

using CatalogueList = std::array<QString, CatalogueEntries>;

void StoreSpecialIndex(PlayerState &player, const QString &name, int index)
{
    if (name == QLatin1String("Share Skyvane"))
        player.ShareCategoryIndex = index;
    else if (name == QLatin1String("Technical Support"))
        player.TechnicalSupportCategoryIndex = index;
    else if (name == QLatin1String("Monthly Newsletter"))
        player.NewsletterCategoryIndex = index;
}

} // namespace

CategoryListing ReadCatalogueCategories(const QString &productsXml, PlayerState &player)
{
    // Cleared before the names are read, so a catalogue lacking one of them leaves no index from
    // an earlier catalogue. Index 0 is also the first category, so 0 alone does not tell "missing"
    // from "first".
    player.ShareCategoryIndex = 0;
    player.TechnicalSupportCategoryIndex = 0;
    player.NewsletterCategoryIndex = 0;

    const XmlDocument doc(productsXml);
    CatalogueList menus;
    int menuLast = -1;
    // Kept apart from menuLast, so the single-text reads cannot alter the loop bound.
    int unused = -1;
    GetXmlList(doc, CatalogueTag::Menu, menus, menuLast);
    GetXmlText(doc, CatalogueTag::Model, player.ProductModel, unused);
    GetXmlText(doc, CatalogueTag::ModelX, player.ProductModelX, unused);
    GetXmlText(doc, CatalogueTag::Height, player.MapImageHeight, unused);
    GetXmlText(doc, CatalogueTag::Width, player.MapImageWidth, unused);

    CategoryListing listing;
    for (int i = 0; i <= menuLast; ++i) {
        if (i >= CatalogueEntries) {
            listing.Complete = false;
            break;
        }
        listing.Names.append(menus[i]);
        StoreSpecialIndex(player, menus[i], i);
    }
    return listing;
}

ProductListing ReadCategoryProducts(const QString &productsXml, int category)
{
    const XmlDocument doc(productsXml);
    CatalogueList names;
    CatalogueList categories;
    int productLast = -1;
    int categoryLast = -1;
    GetXmlList(doc, CatalogueTag::Product, names, productLast);
    GetXmlList(doc, CatalogueTag::Category, categories, categoryLast);

    ProductListing listing;
    for (int i = 0; i <= productLast; ++i) {
        if (i >= CatalogueEntries) {
            listing.Complete = false;
            break;
        }
        // Names and categories pair up by i; a category left unfilled is an empty text and so
        // matches category 0.
        if (NumericValue(categories[i]) == category) {
            listing.Entries.append(ProductEntryText(i, names[i]));
            listing.Indexes.append(i);
        }
    }
    return listing;
}

QString ProductEntryText(int catalogueIndex, const QString &name)
{
    // Index 41 becomes 42 and prints as "042". The name is joined on after arg(), so a "%1" inside
    // it stays literal.
    return QStringLiteral("%1").arg(catalogueIndex + 1, 3, 10, QLatin1Char('0')) + QLatin1Char(' ') + name;
}
