#pragma once
// The tables of a document as its HTML reader built them: how deeply they nest and how many
// cells their grids hold. Read while the document is still inside an edit block (before its
// layout), so that a page the reader built otherwise than the page bounds counted it (odd
// markup the scan of platform/PageBounds.h does not read the reader's way) can be refused
// before it is laid out.

struct PageShape;
class QTextDocument;

struct BuiltTables
{
    int Depth = 0;    // deepest nesting of tables
    double Cells = 0; // cells of every table's grid (rows x columns)
};

BuiltTables MeasureBuiltTables(const QTextDocument &document);

// True when the document's tables nest no deeper and hold no more cells than `shape` counted.
bool TablesAsCounted(const BuiltTables &built, const PageShape &shape);
