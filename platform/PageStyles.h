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

struct ElementStyles
{
    bool SpacesLetters = false; // letter-spacing other than normal or none
    bool SpacesWords = false;   // word-spacing other than normal or none
    bool KeepsSpaces = false;   // white-space that keeps spaces and tabs: pre, pre-wrap, pre-line, break-spaces
    bool NoWrap = false;        // white-space: nowrap
    double FontPixels = 0;      // the largest font size set in pixels or points, in pixels
    bool Floats = false;        // float to a side (pictures and tables)
    bool Picture = false;       // a background picture

    void Add(const ElementStyles &other);
    // What an element hands down to what it holds: all but its float and background picture.
    ElementStyles HandedDown() const;
    bool Costly() const;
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
