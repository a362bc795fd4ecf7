// The product catalogue over any text, walked with a real sector list.

#include "tests/fuzz/CatalogueWalk.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString sectors = fuzz::Seed("sectors/sectors-06z.xml");
    fuzz::FreshState();
    fuzz::WalkCatalogue(fuzz::Text(data, size), sectors, 12);
    return 0;
}
