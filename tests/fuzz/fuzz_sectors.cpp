// The sector list over any text, walked with a real product catalogue.

#include "tests/fuzz/CatalogueWalk.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString products = fuzz::Seed("catalogue/products-06z.xml");
    fuzz::FreshState();
    fuzz::WalkCatalogue(products, fuzz::Text(data, size), 1);
    return 0;
}
