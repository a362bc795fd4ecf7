#pragma once
// The product catalogue and the sector list: XML files on the product server, one pair per
// forecast model run, named by the run's hour. Both texts are kept as received; their
// readers parse them on every use. A failed or skipped fetch keeps the text held before, and
// with no model-run stamp yet nothing is fetched.

#include <QString>

// The hour part of the file names for a model-run stamp: "00" to "12" as they stand, any
// later hour "18"; empty when the stamp is not a date.
QString CatalogueHour(const QString &modelServer);

// GET ProductServer "sectors.<hh>z.sys" into SectorListText.
void GetSectorList();
// GET ProductServer "products.<hh>z.sys.<variant>" into ProductCatalogueText.
void GetProductList();
