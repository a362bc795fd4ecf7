#pragma once
// What the hourly and the weekly planner pages share: the page's start (head and black body),
// the picture bands above their tables and the blue label cell that begins each table row.

#include <QString>

// The shared head with `Title` and table cells in Tahoma at 11 px (plus `MoreStyle`), then the
// body: black, no scroll bars or border, 10 pixels from the top and 6 from the left.
QString PlannerPageStart(const QString &Title, const QString &MoreStyle = QString());

// "</body></html>".
QString PlannerPageEnd();

// A left-aligned block holding a 540-pixel black table of one 19-pixel cell whose background is
// the picture file `PicturePath` (one of the program's own band pictures) and whose content is a
// non-breaking space. `CellAttributes` gives the cell's alignment and width.
QString PictureBand(const QString &PicturePath, const QString &CellAttributes);

// The first cell of a planner table row: 40 pixels wide, pale blue, centred, `Label` (the
// program's own text, already HTML) in black.
QString LabelCell(const QString &Label);
