#pragma once
// Readers of the server's XML replies. Every reply is read by tag name, wherever the elements
// stand, and its values are matched by position in document order. Each reader reports the
// number of elements named TagName, minus 1, in LastIndex: -1 when the tag is missing (also
// for an empty or malformed reply, which parses to an empty document). LastIndex, ColsLast and
// PerRow are always set before anything is read. A reader never fails: what does not fit its
// target is left out.

#include "core/TextTable.h"
#include "platform/XmlDocument.h"

#include <QString>
#include <span>

// Value = text of the first element; unchanged when there is none.
void GetXmlText(const XmlDocument &Doc, const QString &TagName, QString &Value, int &LastIndex);

// List[i] = text of element i for every i the list holds; later elements are left out.
void GetXmlList(const XmlDocument &Doc, const QString &TagName, std::span<QString> List,
                int &LastIndex);

// Location-by-period tables. RowsLast is the number of locations in the reply minus 1; each
// location takes the whole part of (LastIndex + 1) / (RowsLast + 1) elements, the first
// location's first, and its row is Table(row, 0, 1, ...). ColsLast is that quotient minus 1,
// not truncated (32.333... for 100 elements over 3 rows); elements past the last whole row are
// not read. Periods beyond the table's columns are skipped for that row only, so every later
// location still lands in its own row.
void GetXmlTable(const XmlDocument &Doc, const QString &TagName, TextTable &Table, int RowsLast,
                 double &ColsLast, int &LastIndex);
// The same; each cell is the icon path AppPath/icons/<text>, or empty when the text is not a
// plain file name.
void GetXmlIconTable(const XmlDocument &Doc, const QString &TagName, TextTable &Table,
                     int RowsLast, double &ColsLast, int &LastIndex);
// The same; each cell is the compass text of the text's numeric value ("VAR" for no number).
void GetXmlWindTable(const XmlDocument &Doc, const QString &TagName, TextTable &Table,
                     int RowsLast, double &ColsLast, int &LastIndex);

// List[i] = text of element 2i + 1 (the second of each pair) for i = 0 to RowsLast; it stops at
// the first pair without a second element or past the list's end, leaving the rest unchanged.
// PerRow = (LastIndex + 1) / (RowsLast + 1) - 1, not truncated, for the caller.
void GetXmlPairList(const XmlDocument &Doc, const QString &TagName, std::span<QString> List,
                    int RowsLast, double &PerRow, int &LastIndex);
