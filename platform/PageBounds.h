#pragma once
// What a page will ask of the HTML view's layout, read from its text before the view sees it.
// The layout's work grows with how deeply elements nest (each table inside a table doubles
// the work of all it holds, and deep nesting overflows the stack), with the number of table
// cells and list items, with pictures, lines and elements, with words too long for a line
// (more so in a table's cells, which are laid out at several widths), and faster than the
// square of the pictures and tables floated to a side. Styles add to it where they apply:
// tabs kept, letters or words spaced apart (each may take a line of its own), words kept
// together on a line that wraps, large fonts, background pictures.
// Apart from that work, a page whose text runs past 8388608 pixels of height (2^23) is never laid
// out to its end: a line or margin that reaches past it holds the view for good, however little
// the page holds, while below it a tall page lays out as fast as a short one. What its styles and
// attributes make tall (lines, margins, padding, pictures, table spacing) is added up; widths
// cost nothing of the kind (a picture, table, indent or padding 30 million pixels wide lays out
// as fast as one a little wider than the view).
// A page under the message cap (64 KiB) could hold the program for minutes or crash it; one
// within these bounds lays out in a few tens of milliseconds.
//
// The scan reads tags the way the view's HTML reader does (names and attributes, quotes,
// entities, comments) and nests elements by its rules: a cell closes the open cells up to its
// row, a row those up to its table, a list item or paragraph the one it follows directly, a
// close tag everything up to its element; a cell or row outside a table opens one. An
// element's styles are its own, those of the style sheets' rules that may select it, and
// those its parent hands down. Where the scan cannot tell what the reader will do, it counts
// the costlier case.
//
// The weights below are the layout's cost of each part in microseconds, measured on a shared
// build machine (bench/bench_page_layout lays out the largest page of every shape that passes).

#include <QStringView>

struct PageShape
{
    int Depth = 0;         // deepest nesting of elements
    int TableDepth = 0;    // deepest nesting of tables
    double GridCells = 0;  // cells of every table's grid (rows x widest row), unweighted
    int Floats = 0;        // pictures and tables floated to a side, by their align or a style
    double Work = 0;       // estimated layout work, in the weights' units (about a microsecond)
    double Height = 0;     // what tall lines, margins, pictures and table spacing may add, in pixels
    bool Finished = false; // the whole text was read (the scan stops once a bound is passed)
};

namespace PageBounds {
constexpr int MaxDepth = 64;
constexpr int MaxTableDepth = 8;
constexpr int MaxFloats = 32;
constexpr double MaxWork = 50000;
// Far below the 8.4 million pixels where the layout stops ending, and far above any real page
// (the program's own are a few hundred pixels tall; pages of ordinary lines that the other
// bounds pass stay under 200000 pixels even in the narrowest view).
constexpr double MaxHeight = 500000;
} // namespace PageBounds

// Reads the page; stops early once a bound is passed (the shape then says which).
PageShape MeasurePage(QStringView html);

bool WithinBounds(const PageShape &shape);

// True when the view may take the page.
bool PageWithinBounds(QStringView html);
