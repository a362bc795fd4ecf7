#pragma once
// What the catalogue says of the product chosen in the product list: how its times and frames
// are built (code, period), its frame and legend stem or web address (file) and its frame
// type. Read afresh from the catalogue text on every use.

#include <QString>

struct CatalogueEntry
{
    QString Code;
    QString Period;
    QString File;
    QString Type;
};

// The entry of the product at `productListIndex` of the product list, through
// ProductIndexMap; a tag with fewer elements gives the empty text. A list index outside 0 to
// 1000 (nothing selected) is a run-time error (RuntimeError).
CatalogueEntry ReadCatalogueEntry(const QString &productsXml, int productListIndex);

// The legend picture of a product stem: AppPath/legends/<file>_legend.gif, and its address on
// the file server. Both are empty when the stem is not a plain file name.
QString LegendPath(const QString &file);
QString LegendUrl(const QString &file);
