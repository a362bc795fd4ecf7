#include "platform/widgets/BuiltTables.h"

#include "platform/PageBounds.h"

#include <QSet>
#include <QTextDocument>
#include <QTextFormat>
#include <QTextTable>
#include <algorithm>
#include <vector>

BuiltTables MeasureBuiltTables(const QTextDocument &document)
{
    // Inside an edit block the document's tree of frames is not made yet; its tables are
    // found through the formats of their cells, and a table lies in another when its text
    // lies within the other's.
    struct Span
    {
        int first;
        int last;
    };
    std::vector<Span> spans;
    QSet<const QTextObject *> seen;
    BuiltTables built;
    for (const QTextFormat &format : document.allFormats()) {
        if (format.objectIndex() < 0)
            continue;
        const QTextObject *object = document.objectForFormat(format);
        const auto *table = qobject_cast<const QTextTable *>(object);
        if (!table || seen.contains(object))
            continue;
        seen.insert(object);
        spans.push_back({table->firstPosition(), table->lastPosition()});
        built.Cells += double(table->rows()) * table->columns();
    }
    for (const Span &inner : spans) {
        const auto holding = std::count_if(spans.begin(), spans.end(), [&](const Span &outer) {
            return outer.first <= inner.first && inner.last <= outer.last;
        });
        built.Depth = std::max(built.Depth, int(holding));
    }
    return built;
}

bool TablesAsCounted(const BuiltTables &built, const PageShape &shape)
{
    return built.Depth <= shape.TableDepth && built.Cells <= shape.GridCells;
}
