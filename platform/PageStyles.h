#pragma once
// What a page's styles ask of the HTML view's layout, read as the view's style reader reads
// them: an element's own style, and the rules of the page's style sheets with the elements they
// may select. Only what the layout pays for is kept (PageBounds weighs it); a value the view
// takes as costing nothing (letter-spacing: normal, float: none) is no style here.

#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

// A font size no larger than this is plain text to the layout.
constexpr double PlainFontPixels = 16;
// A line of a font is this many times as tall as the font's size (about 1.17 for the fonts here;
// an em, which margins may be given in, is as tall as the line).
constexpr double LineSpacing = 1.25;
// A margin, padding or line no taller than this is an ordinary one: only larger ones are kept.
constexpr double OrdinaryPixels = 64;

// A margin's or padding's length as the view reads it: in pixels (a bare number and a
// percentage are pixels to it) and in ems of the element's font (an ex is half an em).
struct StyleLength
{
    double Pixels = 0;
    double Ems = 0;

    void Add(const StyleLength &other);
    // In pixels, for an element whose font is `fontPixels` (0 for a plain one).
    double InPixels(double fontPixels) const;
};

struct ElementStyles
{
    bool SpacesLetters = false; // letter-spacing other than normal or none
    bool SpacesWords = false;   // word-spacing other than normal or none
    bool KeepsSpaces = false;   // white-space that keeps spaces and tabs: pre, pre-wrap, pre-line, break-spaces
    bool NoWrap = false;        // white-space: nowrap
    double FontPixels = 0;      // the largest font size set in pixels or points, in pixels
    bool Floats = false;        // float to a side (pictures and tables)
    bool Picture = false;       // a background picture
    // The element's own margins and padding above and below it (never handed down); the view
    // pads only table cells, but the scan counts padding wherever it is set.
    StyleLength MarginTop;
    StyleLength MarginBottom;
    StyleLength PaddingTop;
    StyleLength PaddingBottom;
    double LinePixels = 0; // line-height in pixels
    double LineScale = 0;  // line-height as a multiple of the font's own line (a number or percentage)

    void Add(const ElementStyles &other);
    // What an element hands down to what it holds: all but its float, background picture,
    // margins and padding.
    ElementStyles HandedDown() const;
    bool Costly() const;
    // The height its margins and padding add, in pixels.
    double SpacePixels() const;
    // The height of each of its lines, in pixels: as its font makes them, or its line-height.
    double LineHeight() const;
};

// The styles an element's style attribute asks for.
ElementStyles DeclaredStyles(QStringView style);

// A rule of a style sheet that asks for costly styles: the elements it may select, by name
// (empty for any), classes and identifiers, all in lower case.
struct StyleRule
{
    QString Name;
    QStringList Classes;
    QStringList Ids;
    ElementStyles Styles;
};

// What is kept of a page's style sheets.
struct StyleSheets
{
    std::vector<StyleRule> Rules;
    qsizetype SelectorsRead = 0; // of rules asking for costly styles
};

// Reads a style sheet's text into `sheets`: one rule for each element a selector of a rule with
// costly styles selects (the styles of rules for the same one are joined). A selector's last part
// alone is read: what it says of the element's ancestors, neighbours, attributes and state is
// taken as true, so the rule counts for every element it may apply to, and a part the scan
// cannot read applies to any. Rules inside a block (a media rule) are read as any other. Reads
// at most `limit` selectors of rules with costly styles, then stops; returns how many it read.
qsizetype ReadStyleSheet(QStringView css, StyleSheets &sheets, qsizetype limit);

// The styles the rules of `sheets` give an element (its name, class names and identifier in
// lower case).
ElementStyles SheetStyles(const StyleSheets &sheets, const QString &name, const QStringList &classes, const QString &id);
