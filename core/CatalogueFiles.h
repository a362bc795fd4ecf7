#pragma once
// The product catalogue and the sector list: XML files on the product server, one pair per
// forecast model run, named by the run's hour. Both texts are kept as received; their
// readers parse them on every use. A failed or skipped fetch keeps the text held before, and
// so does a reply that does not read as such a file (garbled, an error page, an empty list
// sent with status 200): a good catalogue is never replaced by one the lists cannot use. With
// no model-run stamp yet nothing is fetched.

#include <QString>

// The hour part of the file names for a model-run stamp: "00" to "12" as they stand, any
// later hour "18"; empty when the stamp is not a date.
QString CatalogueHour(const QString &modelServer);

// True when the text reads as a product catalogue: well-formed XML naming at least one
// category ("menu") and one product; and as a sector list: at least one "sector".
bool ReadsAsProductCatalogue(const QString &text);
bool ReadsAsSectorList(const QString &text);

// GET ProductServer "sectors.<hh>z.sys" into SectorListText.
void GetSectorList();
// GET ProductServer "products.<hh>z.sys.<variant>" into ProductCatalogueText.
void GetProductList();
