/*
 * Reads XML replies by tag name into single texts, lists and location-by-period tables. The three
 * table readers share ReadTable and differ only in the function that turns an element's text into
 * a cell. Counts are set before any text is read, so the caller learns how much the reply held
 * even when the target is smaller. Targets the reply does not reach keep their earlier contents.
 */
#include "core/XmlReaders.h"

#include "core/IconPath.h"
#include "core/Numbers.h"
#include "core/SkyTables.h"

#include <functional>

namespace {

// Elements per location, as the untruncated quotient the callers are given back. No rows
// means nothing can be read.
double PerRowLast(int count, int rowsLast)
{
    if (rowsLast < 0)
        return -1.0;
    // The cast keeps the fraction: 50 elements over 4 rows give 50 / 4 - 1 = 11.5, which tells the
    // caller that the rows do not divide evenly.
    return static_cast<double>(count) / (rowsLast + 1) - 1.0;
}

void ReadTable(const XmlDocument &Doc, const QString &TagName, TextTable &Table, int RowsLast,
               double &ColsLast, int &LastIndex,
               const std::function<QString(const QString &)> &valueOf)
{
    const XmlElementList elements = Doc.getElementsByTagName(TagName);
    const int count = elements.length();
    LastIndex = count - 1;
    ColsLast = PerRowLast(count, RowsLast);
    // Must come before the division below, which RowsLast = -1 would turn into a division by zero.
    if (RowsLast < 0)
        return;

    // Whole division drops the remainder: 50 elements over 4 rows give 12 each, so row 1 starts at
    // element 12, and elements 48 and 49 are not read.
    const int perRow = count / (RowsLast + 1);
    for (int row = 0; row <= RowsLast && row < Table.rows(); ++row) {
        // A location with more periods than the table holds loses its surplus, not its
        // neighbours' rows: the element index always follows the reply's layout.
        for (int col = 0; col < perRow && col < Table.cols(); ++col)
            Table.at(row, col) = valueOf(elements.text(row * perRow + col));
    }
}

} // namespace

void GetXmlText(const XmlDocument &Doc, const QString &TagName, QString &Value, int &LastIndex)
{
    const XmlElementList elements = Doc.getElementsByTagName(TagName);
    LastIndex = elements.length() - 1;
    if (elements.length() > 0)
        Value = elements.text(0);
}

void GetXmlList(const XmlDocument &Doc, const QString &TagName, std::span<QString> List,
                int &LastIndex)
{
    const XmlElementList elements = Doc.getElementsByTagName(TagName);
    LastIndex = elements.length() - 1;
    for (int i = 0; i < elements.length() && i < static_cast<int>(List.size()); ++i)
        List[i] = elements.text(i);
}

void GetXmlTable(const XmlDocument &Doc, const QString &TagName, TextTable &Table, int RowsLast,
                 double &ColsLast, int &LastIndex)
{
    ReadTable(Doc, TagName, Table, RowsLast, ColsLast, LastIndex,
              [](const QString &text) { return text; });
}

void GetXmlIconTable(const XmlDocument &Doc, const QString &TagName, TextTable &Table,
                     int RowsLast, double &ColsLast, int &LastIndex)
{
    ReadTable(Doc, TagName, Table, RowsLast, ColsLast, LastIndex,
              [](const QString &text) { return ServerIconPath(text); });
}

void GetXmlWindTable(const XmlDocument &Doc, const QString &TagName, TextTable &Table,
                     int RowsLast, double &ColsLast, int &LastIndex)
{
    // NumericValue comes first because the text form of GetWindDirection raises a run-time error
    // for a text that is not a number.
    ReadTable(Doc, TagName, Table, RowsLast, ColsLast, LastIndex,
              [](const QString &text) { return GetWindDirection(NumericValue(text)); });
}

void GetXmlPairList(const XmlDocument &Doc, const QString &TagName, std::span<QString> List,
                    int RowsLast, double &PerRow, int &LastIndex)
{
    const XmlElementList elements = Doc.getElementsByTagName(TagName);
    LastIndex = elements.length() - 1;
    PerRow = PerRowLast(elements.length(), RowsLast);
    for (int i = 0, k = 1; i <= RowsLast; ++i, k += 2) {
        // With 5 elements, List[0] and List[1] take elements 1 and 3; k = 5 then ends the loop, as
        // the third pair has no second element.
        if (k >= elements.length() || i >= static_cast<int>(List.size()))
            return;
        List[i] = elements.text(k);
    }
}
