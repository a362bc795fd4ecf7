// The XML document and the readers every reply goes through, over any text: the generic
// readers on the tags the replies carry, the server table, the location lookup and the page of
// recent observations.

#include "core/HistoricalPage.h"
#include "core/ServerTable.h"
#include "core/TextTable.h"
#include "core/XmlReaders.h"
#include "setup/LocationLookup.h"
#include "tests/fuzz/FuzzSupport.h"

#include <array>

namespace {

const char *const Tags[] = {"pc", "Ut", "Lt", "Desc", "Ic", "Tf", "Wd", "City", "location", "period",
                            "version", "menu", "product", "sector", "message", "Type", "Text", "Vi"};

void ReadEveryWay(const XmlDocument &doc, const QString &tag)
{
    QString value;
    int last = 0;
    GetXmlText(doc, tag, value, last);

    std::array<QString, 11> list;
    GetXmlList(doc, tag, list, last);

    int locations = -1;
    GetXmlText(doc, QStringLiteral("pc"), value, locations);
    for (int rowsLast : {0, locations, 4, 9}) {
        if (rowsLast < 0)
            continue;
        TextTable table(5, 67);
        double colsLast = 0;
        GetXmlTable(doc, tag, table, rowsLast, colsLast, last);
        GetXmlIconTable(doc, tag, table, rowsLast, colsLast, last);
        GetXmlWindTable(doc, tag, table, rowsLast, colsLast, last);
        double perRow = 0;
        GetXmlPairList(doc, tag, list, rowsLast, perRow, last);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::FreshState();
    const QString text = fuzz::Text(data, size);
    const XmlDocument doc(text);
    for (const char *tag : Tags)
        ReadEveryWay(doc, QLatin1String(tag));

    QString version;
    ReadHostsTable(doc, version);

    if (const auto fields = ReadLocationReply(text))
        VerificationTextsFor(*fields);

    HistoricalPageLines(ReadHistoricalRows(doc));
    return 0;
}
