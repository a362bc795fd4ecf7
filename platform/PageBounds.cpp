#include "platform/PageBounds.h"
#include "platform/PageStyles.h"
#include "platform/PictureBounds.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The layout's cost of each part of a page, in microseconds (bench/bench_page_layout lays out
// the largest page of each kind that passes).
constexpr double PerMarkupCharacter = 1.0 / 64; // reading tags and attribute values (a scroll's text)
constexpr double PerCharacter = 0.25;         // reading and shaping the text
constexpr double PerOtherScript = 5;          // on top: a letter beyond Latin, a mark, a symbol
constexpr double PerScriptChange = 20;        // a change of script (or a character beyond the BMP):
                                              // a run of text of its own, matched to a font
constexpr double PerElement = 10;             // every element
constexpr double PerBlock = 7;                // on top: a paragraph, heading, division, rule
constexpr double PerLineBreak = 12;           // on top: a line break
constexpr double PerInline = 10;              // on top: a change of format (bold, font, link, ...)
constexpr double PerPicture = 140;            // on top: a picture
constexpr double PerListItem = 30;            // on top: a list item
constexpr double ListItemsSquaredShare = 1.0 / 32; // items of one list number each other
constexpr double PerGridCell = 100;           // each cell of a table's grid, doubled per enclosing table
constexpr double PerLine = 12;                // a line of text that keeps its line ends (preformatted)
constexpr double PerRule = 20;                // on top: a rule, drawn across the line in a block of its own
constexpr double PerTab = 20;                 // a tab kept by preformatted text, placed at its stop
constexpr double PerSpacedLetter = 4;         // a letter, when a style spaces letters apart: each may
                                              // take a line of its own
constexpr double PerSpacedWord = 4;           // a space, when a style spaces words apart: each word may
                                              // take a line of its own
// A letter (and an element or line, which may start a line) per pixel of the font size a style
// sets above a plain text's: a letter wider than the line takes a line of its own, as tall as the
// font (past a few hundred pixels, each is slow to measure), and a page taller than a few million
// pixels is never laid out to its end. Within the bounds such lines stay under 2 million pixels.
constexpr double PerLetterAndFontPixel = 1.0 / 16;
// A word too long for its line is broken letter by letter, each break measuring the rest of the
// word again; in a narrow cell or deep indentation every letter takes a line of its own.
constexpr double RunSquaredShare = 1.0 / 64;
constexpr double PerStyleRuleAndElement = 0.4; // each rule of a style sheet is tried on each element
// The scan's own work, which holds the view as the layout does: it reads each selector of a rule
// with costly styles, and tries each selector it keeps on each element.
constexpr double PerSelectorRead = 10;
constexpr double PerKeptSelectorAndElement = 1.0 / 8;
// What a table holds is laid out once to measure its columns and again at their widths: all that
// lies in tables weighs twice per table around it, as their cells do. A cell's letters and lines
// weigh twice again (to measure its column, all of it is laid out on one line), and in a narrow
// column each word takes a line of its own.
constexpr double PerEnclosingTable = 2;
constexpr double TextInTablesShare = 2;
constexpr double PerWordInTables = 3;

// A picture without a height is as tall as the picture it shows, at most PictureBounds::MaxSide;
// one given only a width is scaled to it, as tall as that width times the picture's height over
// its width (a picture one pixel wide at most MaxSide times that width). One wider than its line
// leaves a line as tall as itself before it: each picture counts twice.
constexpr double LinesPerPicture = 2;

// A height that counts: larger than an ordinary margin or line.
double Tall(double pixels)
{
    return pixels > OrdinaryPixels ? pixels : 0;
}

// The weight of a letter, an element or a line for the font size its styles set.
double PerFontLine(const ElementStyles &styles)
{
    return std::max(0.0, styles.FontPixels - PlainFontPixels) * PerLetterAndFontPixel;
}

enum class Kind {
    Other,     // an element the reader takes as inline (bold, font, link, unknown names)
    Block,     // a paragraph-like block
    Paragraph, // closes the paragraph it directly follows
    List,
    ListItem,  // closes the item it directly follows
    DefinitionList,
    DefinitionTerm,
    DefinitionData,
    Table,
    Section,   // thead, tbody, tfoot
    Caption,
    Row,
    Cell,
    Head,
    Body,
    Style,
    Picture,   // the four that never hold anything
    LineBreak,
    Rule,
    Meta,
};

struct NamedKind
{
    const char16_t *name;
    Kind kind;
};

// The reader's elements by name; any other name is inline.
constexpr NamedKind Kinds[] = {
    {u"p", Kind::Paragraph},     {u"li", Kind::ListItem},        {u"ul", Kind::List},
    {u"ol", Kind::List},         {u"dl", Kind::DefinitionList},  {u"dt", Kind::DefinitionTerm},
    {u"dd", Kind::DefinitionData}, {u"table", Kind::Table},      {u"thead", Kind::Section},
    {u"tbody", Kind::Section},   {u"tfoot", Kind::Section},      {u"caption", Kind::Caption},
    {u"tr", Kind::Row},          {u"td", Kind::Cell},            {u"th", Kind::Cell},
    {u"head", Kind::Head},       {u"body", Kind::Body},          {u"style", Kind::Style},
    {u"img", Kind::Picture},     {u"br", Kind::LineBreak},       {u"hr", Kind::Rule},
    {u"meta", Kind::Meta},       {u"div", Kind::Block},          {u"h1", Kind::Block},
    {u"h2", Kind::Block},        {u"h3", Kind::Block},           {u"h4", Kind::Block},
    {u"h5", Kind::Block},        {u"h6", Kind::Block},           {u"blockquote", Kind::Block},
    {u"pre", Kind::Block},       {u"center", Kind::Block},       {u"address", Kind::Block},
    {u"html", Kind::Block},      {u"title", Kind::Block},
};

Kind KindOf(const QString &name)
{
    for (const NamedKind &k : Kinds) {
        if (name == QStringView(k.name))
            return k.kind;
    }
    return Kind::Other;
}

// Elements that end a line whatever a style sheet says: the table's parts and the breaks.
bool AlwaysEndsLine(Kind kind)
{
    return kind == Kind::Table || kind == Kind::Section || kind == Kind::Caption || kind == Kind::Row
        || kind == Kind::Cell || kind == Kind::LineBreak || kind == Kind::Rule;
}

// Elements that end a line unless a style sheet makes them inline.
bool EndsLine(Kind kind)
{
    return AlwaysEndsLine(kind) || (kind != Kind::Other && kind != Kind::Picture && kind != Kind::Meta
                                    && kind != Kind::Style && kind != Kind::Head);
}

// A character the text may break a line at (no-break spaces are not).
bool BreaksWord(QChar c)
{
    return c.isSpace() && c != QChar(0x00A0) && c != QChar(0x2007) && c != QChar(0x202F);
}

bool StartsLine(QChar c)
{
    return c == QLatin1Char('\n') || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

struct OpenElement
{
    QString name;
    Kind kind;
    int table = -1; // the table a table, section, caption, row or cell is part of (in m_tables)
    double items = 0; // a list's items
    ElementStyles styles;   // those that hold for what it holds
    bool linesKept = false; // it lies in a block whose lines are never broken (white-space: nowrap)
};

// Elements the reader takes as blocks when it places a paragraph (tables and their rows are
// not; a few block-like names are inline to it).
bool IsBlock(const OpenElement &element)
{
    switch (element.kind) {
    case Kind::Block:
        return element.name != QLatin1String("html") && element.name != QLatin1String("address")
            && element.name != QLatin1String("title");
    case Kind::Paragraph:
    case Kind::List:
    case Kind::ListItem:
    case Kind::DefinitionList:
    case Kind::DefinitionTerm:
    case Kind::DefinitionData:
    case Kind::Caption:
    case Kind::Cell:
    case Kind::Body:
        return true;
    default:
        return false;
    }
}

// Elements the reader never shows, nor anything inside them.
bool IsHidden(const OpenElement &element)
{
    return element.kind == Kind::Head || element.kind == Kind::Style || element.name == QLatin1String("title");
}

struct TableGrid
{
    double rows = 0;
    double rowWidth = 0; // columns of the row being read
    double widest = 0;   // the widest row
    double spanning = 0; // columns taken by cells that span rows, which may widen later rows
    int depth = 1;       // tables it lies in as laid out, itself included
    int deepest = 1;     // the depth of the deepest table opened while it is open, itself included
    double rowSpacing = 0; // the height its padding, spacing and borders add to each row
};

// One pass over the page, reading it as the view's HTML reader reads it.
class Scan
{
public:
    // With `known`, the rules of the page's style sheets hold from its start; without, each
    // sheet's rules hold from where it is read, and are kept (sheets()).
    explicit Scan(QStringView html, const StyleSheets *known = nullptr) : m_text(html), m_known(known) {}

    const StyleSheets &sheets() const { return m_known ? *m_known : m_sheets; }
    const std::vector<StyleRule> &rules() const { return sheets().Rules; }

    PageShape run()
    {
        m_shape.Work = m_text.size() * PerMarkupCharacter + (m_known ? m_known->SelectorsRead * PerSelectorRead : 0);
        while (m_pos < m_text.size()) {
            const QChar c = m_text[m_pos++];
            if (c == QLatin1Char('<'))
                readTag();
            else if (c == QLatin1Char('&'))
                readText(readEntity());
            else
                readText(QStringView(&c, 1));
            if (!WithinBounds(m_shape) || m_shape.Work + std::min(m_runsAll, m_runsTables) + styleRulesWork() > PageBounds::MaxWork)
                return m_shape;
        }
        while (!m_open.empty())
            close();
        endRun();
        m_shape.Work += m_sawStyle ? m_runsTables : m_runsAll;
        m_shape.Work += styleRulesWork();
        m_shape.Work += m_itemsOutsideLists * m_itemsOutsideLists * ListItemsSquaredShare;
        m_shape.Finished = true;
        return m_shape;
    }

private:
    // Each rule of the style sheets read so far is tried on each element, and so is each
    // selector the scan keeps, by the scan itself.
    double styleRulesWork() const
    {
        return (m_styleRules * PerStyleRuleAndElement + double(rules().size()) * PerKeptSelectorAndElement) * m_elements;
    }

    bool has(QChar c, qsizetype ahead = 0) const
    {
        return m_pos + ahead < m_text.size() && m_text[m_pos + ahead] == c;
    }

    void skipSpace()
    {
        while (m_pos < m_text.size() && m_text[m_pos].isSpace() && m_text[m_pos] != QChar::ParagraphSeparator)
            ++m_pos;
    }

    // A numeric entity after '&' (ended by ';' or the page's end, within nine characters and
    // no space): its character. Otherwise "&", and the text goes on after it; a named entity
    // is read so too, as letters (it never makes a tag name or a line break).
    QString readEntity()
    {
        const qsizetype start = m_pos;
        qsizetype length = 0;
        bool failed = false;
        while (m_pos < m_text.size()) {
            const QChar c = m_text[m_pos++];
            if (c.isSpace() || m_pos - start > 9) {
                failed = true;
                break;
            }
            if (c == QLatin1Char(';'))
                break;
            ++length;
        }
        if (!failed && length > 0) {
            QStringView entity = m_text.mid(start, length);
            if (entity.size() > 1 && entity[0] == QLatin1Char('#')) {
                entity = entity.mid(1);
                int base = 10;
                if (entity[0].toLower() == QLatin1Char('x')) {
                    entity = entity.mid(1);
                    base = 16;
                }
                bool ok = false;
                const uint code = entity.toUInt(&ok, base);
                if (ok && QChar::requiresSurrogates(code))
                    return QString(QChar(QChar::highSurrogate(code))) + QChar(QChar::lowSurrogate(code));
                if (ok)
                    return QString(QChar(char16_t(code)));
            }
        }
        m_pos = start;
        return QStringLiteral("&");
    }

    // A tag name or attribute word: quoted in double or single quotes, or up to a space, '>',
    // "/>", '<' or '='; entities are read in all but single quotes. Unless `keep`, the word is
    // only passed over (a scroll's text can be a megabyte long).
    QString readWord(bool keep = true)
    {
        QString word;
        const auto take = [&](QChar c) {
            if (c == QLatin1Char('&')) {
                const QString entity = readEntity();
                if (keep)
                    word += entity;
            } else if (keep) {
                word.append(c);
            }
        };
        if (has(QLatin1Char('"'))) {
            ++m_pos;
            while (m_pos < m_text.size()) {
                const QChar c = m_text[m_pos++];
                if (c == QLatin1Char('"'))
                    break;
                take(c);
            }
        } else if (has(QLatin1Char('\''))) {
            ++m_pos;
            while (m_pos < m_text.size()) {
                const QChar c = m_text[m_pos++];
                if (c == QLatin1Char('\'') && m_pos >= 2 && m_text[m_pos - 2] != QLatin1Char('\\'))
                    break;
                if (keep)
                    word.append(c);
            }
        } else {
            while (m_pos < m_text.size()) {
                const QChar c = m_text[m_pos++];
                if (c == QLatin1Char('>') || (c == QLatin1Char('/') && has(QLatin1Char('>'))) || c == QLatin1Char('<')
                    || c == QLatin1Char('=') || c.isSpace()) {
                    --m_pos;
                    break;
                }
                take(c);
            }
        }
        return word;
    }

    // The attributes the scan needs (spans and style), as name and value pairs, up to '>' or
    // '/'; the others are passed over.
    QStringList readAttributes()
    {
        QStringList pairs;
        while (m_pos < m_text.size()) {
            skipSpace();
            if (has(QLatin1Char('>')) || has(QLatin1Char('/')))
                break;
            const QString name = readWord().toLower();
            if (name.isEmpty())
                break;
            const bool needed = name == QLatin1String("colspan") || name == QLatin1String("rowspan")
                || name == QLatin1String("style") || name == QLatin1String("align") || name == QLatin1String("class")
                || name == QLatin1String("id") || name == QLatin1String("nowrap") || name == QLatin1String("background")
                || name == QLatin1String("src") || name == QLatin1String("width") || name == QLatin1String("height")
                || name == QLatin1String("cellpadding") || name == QLatin1String("cellspacing")
                || name == QLatin1String("border");
            QString value = QStringLiteral("1");
            skipSpace();
            if (has(QLatin1Char('='))) {
                ++m_pos;
                skipSpace();
                value = readWord(needed);
            }
            if (needed && (!value.isEmpty() || name == QLatin1String("nowrap")))
                pairs << name << value;
        }
        return pairs;
    }

    static QString Attribute(const QStringList &pairs, QLatin1String name)
    {
        QString value;
        for (qsizetype i = 0; i + 1 < pairs.size(); i += 2) {
            if (pairs[i] == name)
                value = pairs[i + 1];
        }
        return value;
    }

    static bool Has(const QStringList &pairs, QLatin1String name)
    {
        for (qsizetype i = 0; i + 1 < pairs.size(); i += 2) {
            if (pairs[i] == name)
                return true;
        }
        return false;
    }

    // A picture or table that align puts to a side of the text.
    static bool AlignedToSide(const QStringList &pairs)
    {
        const QString align = Attribute(pairs, QLatin1String("align")).trimmed();
        return align.compare(QLatin1String("left"), Qt::CaseInsensitive) == 0
            || align.compare(QLatin1String("right"), Qt::CaseInsensitive) == 0;
    }

    // The styles an element asks for itself: by its own style, the style sheets' rules that
    // select it, and what its name and attributes say.
    ElementStyles ownStyles(const QString &name, Kind kind, const QStringList &attributes) const
    {
        ElementStyles own = DeclaredStyles(Attribute(attributes, QLatin1String("style")));
        if (!rules().empty()) {
            const QStringList classes =
                Attribute(attributes, QLatin1String("class")).toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
            own.Add(SheetStyles(sheets(), name, classes, Attribute(attributes, QLatin1String("id")).toLower()));
        }
        if (name == QLatin1String("nobr") || (kind == Kind::Cell && Has(attributes, QLatin1String("nowrap"))))
            own.NoWrap = true;
        if ((kind == Kind::Table || kind == Kind::Row || kind == Kind::Cell || kind == Kind::Body)
            && !Attribute(attributes, QLatin1String("background")).trimmed().isEmpty())
            own.Picture = true;
        return own;
    }

    // A length in pixels as the view reads it from an attribute: a number, spaces around it
    // allowed; with a unit, or negative, it is none.
    static double Pixels(const QStringList &pairs, QLatin1String name)
    {
        bool ok = false;
        const double value = Attribute(pairs, name).toDouble(&ok);
        return ok && value > 0 ? value : 0;
    }

    // The height of a picture, by its attributes.
    static double PictureHeight(const QStringList &pairs)
    {
        const double height = Pixels(pairs, QLatin1String("height"));
        if (height > 0)
            return height;
        // Without a picture to show, the view draws a small square, scaled to the width.
        const bool shown = !Attribute(pairs, QLatin1String("src")).trimmed().isEmpty();
        const double width = Pixels(pairs, QLatin1String("width"));
        if (width > 0)
            return shown ? width * PictureBounds::MaxSide : width;
        return shown ? PictureBounds::MaxSide : 0;
    }

    static int Span(const QStringList &pairs, QLatin1String name)
    {
        int span = 1;
        for (qsizetype i = 0; i + 1 < pairs.size(); i += 2) {
            bool ok = false;
            const int value = pairs[i] == name ? pairs[i + 1].toInt(&ok) : 0;
            if (ok)
                span = std::max(1, value);
        }
        return span;
    }

    void readTag()
    {
        skipSpace();
        if (has(QLatin1Char('!'))) {
            ++m_pos;
            if (has(QLatin1Char('-')) && has(QLatin1Char('-'), 1)) {
                const qsizetype end = m_text.indexOf(QLatin1String("-->"), m_pos + 2);
                m_pos = end >= 0 ? end + 3 : m_text.size();
            } else {
                skipPast(QLatin1Char('>'));
            }
            return;
        }
        if (has(QLatin1Char('/'))) {
            ++m_pos;
            const QString name = readWord().toLower().trimmed();
            skipPast(QLatin1Char('>'));
            if (!name.isEmpty()) // a nameless close tag leaves the nameless piece to the next tag
                m_namelessInRow = 0;
            closeNamed(name);
            return;
        }
        const QString name = readWord().toLower();
        QStringList attributes;
        if (m_pos < m_text.size() && m_text[m_pos].isSpace())
            attributes = readAttributes();
        bool closedAtOnce = false;
        while (m_pos < m_text.size() && m_text[m_pos] != QLatin1Char('>')) {
            if (m_text[m_pos] == QLatin1Char('/'))
                closedAtOnce = true;
            ++m_pos;
        }
        ++m_pos;
        // A table's own parts weigh as its grid does, once less than what they hold.
        const Kind kind = KindOf(name);
        const bool tablePart = kind == Kind::Section || kind == Kind::Caption || kind == Kind::Row || kind == Kind::Cell;
        m_shape.Work += PerElement * (tablePart && m_factor > 1 ? m_factor / PerEnclosingTable : m_factor);
        ++m_elements;
        if (name.isEmpty()) {
            countNameless();
        } else {
            m_cellRepeats = std::exchange(m_namelessInRow, 0);
            open(name, attributes, closedAtOnce);
        }
    }

    // A nameless tag holds nothing, but the reader makes the element after it out of the same
    // piece, which its table then holds twice: straight inside a table (or a section of it)
    // that makes one more row of the grid, and straight inside a row the next cell counts
    // twice, with its span.
    void countNameless()
    {
        if (m_open.empty() || m_open.back().table < 0)
            return;
        const Kind kind = m_open.back().kind;
        TableGrid &grid = m_tables[size_t(m_open.back().table)];
        if (kind == Kind::Table || kind == Kind::Section) {
            grid.rows += 1;
            grid.rowWidth = 0;
            m_shape.Height += grid.rowSpacing;
        } else if (kind == Kind::Row) {
            m_namelessInRow += 1;
        }
    }

    void skipPast(QChar c)
    {
        while (m_pos < m_text.size() && m_text[m_pos++] != c) {
        }
    }

    // A style sheet's text, up to its close tag: its rules apply to the whole page, also to what
    // was read before it (MeasurePage reads the page again when a sheet asks for costly styles).
    // A sheet inside another's text is read with it.
    void readStyleSheet()
    {
        if (m_known || m_pos < m_sheetsReadTo)
            return;
        const qsizetype end = m_text.indexOf(QLatin1String("</style"), m_pos, Qt::CaseInsensitive);
        m_sheetsReadTo = end < 0 ? m_text.size() : end;
        const qsizetype limit = qsizetype((PageBounds::MaxWork - m_shape.Work) / PerSelectorRead) + 1;
        m_shape.Work += PerSelectorRead * ReadStyleSheet(m_text.mid(m_pos, m_sheetsReadTo - m_pos), m_sheets, limit);
    }

    void open(const QString &name, const QStringList &attributes, bool closedAtOnce)
    {
        const Kind kind = KindOf(name);
        if (kind == Kind::Style || (EndsLine(kind) && !AlwaysEndsLine(kind) && attributes.contains(QLatin1String("style"))))
            m_sawStyle = true;
        const ElementStyles own = ownStyles(name, kind, attributes);
        ElementStyles styles = currentStyles().HandedDown();
        styles.Add(own);
        if (kind == Kind::Style)
            readStyleSheet();
        if ((kind == Kind::Picture || kind == Kind::Table) && (AlignedToSide(attributes) || own.Floats))
            m_shape.Floats += 1;
        if (own.Picture)
            m_shape.Work += PerPicture * m_factor;
        m_shape.Work += PerFontLine(styles) * m_factor;
        // Its margins and padding, and a line it may start, where they are tall.
        m_shape.Height += Tall(styles.SpacePixels()) + Tall(styles.LineHeight());
        if (EndsLine(kind))
            breakRun(AlwaysEndsLine(kind));
        const int pushes = m_pushes;
        switch (kind) {
        case Kind::Picture:
            m_shape.Work += PerPicture * m_factor;
            m_shape.Height += Tall(PictureHeight(attributes)) * LinesPerPicture;
            return;
        case Kind::LineBreak:
            m_shape.Work += PerLineBreak * m_factor;
            return;
        case Kind::Rule:
            m_shape.Work += (PerBlock + PerRule) * m_factor;
            return;
        case Kind::Meta:
            return;
        case Kind::Cell:
            openCell(name, attributes);
            break;
        case Kind::Row:
            openRow(name);
            break;
        case Kind::Section:
        case Kind::Caption:
            climbTo([](Kind k) { return k == Kind::Table; });
            push(name, kind, nearestTable());
            break;
        case Kind::DefinitionData:
            climbTo([](Kind k) { return k == Kind::DefinitionTerm || k == Kind::DefinitionList; });
            push(name, kind);
            break;
        case Kind::DefinitionTerm:
            climbTo([](Kind k) { return k == Kind::DefinitionList; });
            push(name, kind);
            break;
        case Kind::Body:
            while (!m_open.empty() && m_open.back().kind == Kind::Head)
                close();
            push(name, kind);
            break;
        case Kind::Paragraph:
        case Kind::ListItem:
            if (kind == Kind::Paragraph)
                closeEnclosingParagraph();
            else if (!m_open.empty() && m_open.back().kind == kind)
                close();
            if (kind == Kind::ListItem)
                countListItem();
            m_shape.Work += PerBlock * m_factor;
            push(name, kind);
            break;
        case Kind::Table:
            openTable(name, attributes);
            break;
        case Kind::Other:
            m_shape.Work += PerInline * m_factor;
            push(name, kind);
            break;
        default:
            m_shape.Work += PerBlock * m_factor;
            push(name, kind);
            break;
        }
        // The element is the last one pushed (a cell or row may push a table and row before it),
        // under the parent it ended up in.
        if (m_pushes != pushes) {
            OpenElement &element = m_open.back();
            element.styles.Add(own);
            if (EndsLine(kind))
                element.linesKept = element.styles.NoWrap;
        }
        if (closedAtOnce)
            close();
    }

    // A cell climbs to its row; without one, the reader makes a table and a row for it.
    void openCell(const QString &name, const QStringList &attributes)
    {
        if (!climbTo([](Kind k) { return k == Kind::Row; }, false)) {
            openTable(QStringLiteral("table"));
            openRow(QStringLiteral("tr"));
        }
        TableGrid &grid = m_tables[size_t(m_open.back().table)];
        const double span = Span(attributes, QLatin1String("colspan")) * (1.0 + m_cellRepeats);
        grid.rowWidth += span;
        grid.widest = std::max(grid.widest, grid.rowWidth);
        if (Span(attributes, QLatin1String("rowspan")) > 1)
            grid.spanning += span;
        push(name, Kind::Cell, m_open.back().table);
    }

    // A row belongs to the nearest table (one is made when there is none) and climbs to it or
    // to a section of it.
    void openRow(const QString &name)
    {
        if (nearestTable() < 0)
            openTable(QStringLiteral("table"));
        climbTo([](Kind k) { return k == Kind::Table || k == Kind::Section; });
        const int table = nearestTable();
        TableGrid &grid = m_tables[size_t(table)];
        grid.rows += 1;
        grid.rowWidth = 0;
        m_shape.Height += grid.rowSpacing;
        push(name, Kind::Row, table);
    }

    // A paragraph ends the paragraph it stands in, and what was opened inside that, across
    // inline elements and tables but not across another block (a cell, a list, a division).
    // In the head, which is never shown, there are no blocks: a paragraph ends only the one it
    // follows directly.
    void closeEnclosingParagraph()
    {
        const auto block = std::find_if(m_open.rbegin(), m_open.rend(), [](const OpenElement &e) { return IsBlock(e); });
        const bool hidden = std::any_of(block, m_open.rend(), [](const OpenElement &e) { return IsHidden(e); });
        if (block == m_open.rend() || block->kind != Kind::Paragraph || hidden) {
            if (!m_open.empty() && m_open.back().kind == Kind::Paragraph)
                close();
            return;
        }
        const size_t keep = size_t(m_open.rend() - block) - 1;
        while (m_open.size() > keep)
            close();
    }

    void countListItem()
    {
        for (auto it = m_open.rbegin(); it != m_open.rend(); ++it) {
            if (it->kind == Kind::List) {
                it->items += 1;
                m_shape.Work += PerListItem * m_factor;
                return;
            }
        }
        m_itemsOutsideLists += 1;
        m_shape.Work += PerListItem * m_factor;
    }

    // Closes elements until `fits` the innermost open one. When none fits, all are closed
    // (the element goes to the top), unless `orAll` is false: then nothing is closed.
    template <typename Fits>
    bool climbTo(Fits fits, bool orAll = true)
    {
        auto it = std::find_if(m_open.rbegin(), m_open.rend(), [&](const OpenElement &e) { return fits(e.kind); });
        if (it == m_open.rend() && !orAll)
            return false;
        const size_t keep = size_t(m_open.rend() - it);
        while (m_open.size() > keep)
            close();
        return it != m_open.rend();
    }

    int nearestTable() const
    {
        for (auto it = m_open.rbegin(); it != m_open.rend(); ++it) {
            if (it->kind == Kind::Table)
                return it->table;
        }
        return -1;
    }

    // A table in a cell lies one level below the cell's table. One elsewhere in a table (beside
    // its rows, in a row, in a division among them) is placed where the reader left off: in the
    // last cell it filled, which may be in any table opened inside that table, so such a table
    // counts as one below the deepest of those.
    // Its padding (cellpadding) lies above and below each row's cells, its spacing (cellspacing)
    // and borders around each row and the whole table; its height is the least it takes.
    void openTable(const QString &name, const QStringList &attributes = QStringList())
    {
        const int depth = tablesAroundHere() + 1;
        for (const OpenElement &open : m_open) {
            if (open.kind == Kind::Table)
                m_tables[size_t(open.table)].deepest = std::max(m_tables[size_t(open.table)].deepest, depth);
        }
        TableGrid grid;
        grid.depth = depth;
        grid.deepest = depth;
        const double spacing = Pixels(attributes, QLatin1String("cellspacing"));
        const double border = Pixels(attributes, QLatin1String("border"));
        grid.rowSpacing = Tall(2 * Pixels(attributes, QLatin1String("cellpadding")) + spacing + 2 * border);
        m_shape.Height += Tall(spacing + 2 * border + Pixels(attributes, QLatin1String("height")));
        m_tables.push_back(grid);
        push(name, Kind::Table, int(m_tables.size()) - 1);
        m_shape.TableDepth = std::max(m_shape.TableDepth, depth);
    }

    // An element opens with the styles its parent hands down (open() adds its own).
    void push(const QString &name, Kind kind, int table = -1)
    {
        const ElementStyles styles = currentStyles().HandedDown();
        const bool linesKept = EndsLine(kind) ? styles.NoWrap : !m_open.empty() && m_open.back().linesKept;
        m_open.push_back(OpenElement{name, kind, table, 0, styles, linesKept});
        ++m_pushes;
        if (kind == Kind::Style)
            ++m_stylesOpen;
        if (name == QLatin1String("pre"))
            ++m_preOpen;
        m_shape.Depth = std::max(m_shape.Depth, int(m_open.size()));
        weighTables();
    }

    const ElementStyles &currentStyles() const
    {
        static const ElementStyles none;
        return m_open.empty() ? none : m_open.back().styles;
    }

    // The tables around where the reader is now, as laid out: in a cell, those of the cell's
    // table; beside the rows of a table, in the last cell filled, which may lie in any table
    // opened inside it.
    int tablesAroundHere() const
    {
        for (auto it = m_open.rbegin(); it != m_open.rend(); ++it) {
            if (it->table < 0)
                continue;
            const TableGrid &grid = m_tables[size_t(it->table)];
            return it->kind == Kind::Cell ? grid.depth : grid.deepest;
        }
        return 0;
    }

    // What lies where the reader is now is laid out once per table around it, doubled for each.
    void weighTables()
    {
        m_factor = std::pow(PerEnclosingTable, std::min(tablesAroundHere(), 64));
    }

    // A close tag ends its element and all inside it; one that matches no open element is
    // ignored.
    void closeNamed(const QString &name)
    {
        auto it = std::find_if(m_open.rbegin(), m_open.rend(), [&](const OpenElement &e) { return e.name == name; });
        if (name.isEmpty() || it == m_open.rend())
            return;
        if (EndsLine(it->kind))
            breakRun(AlwaysEndsLine(it->kind));
        const size_t keep = size_t(m_open.rend() - it) - 1;
        while (m_open.size() > keep)
            close();
    }

    void close()
    {
        const OpenElement element = m_open.back();
        m_open.pop_back();
        if (element.kind == Kind::Style)
            --m_stylesOpen;
        if (element.name == QLatin1String("pre"))
            --m_preOpen;
        weighTables();
        if (element.kind == Kind::Table) {
            const TableGrid &grid = m_tables[size_t(element.table)];
            const double cells = grid.rows * (grid.widest + grid.spanning);
            m_shape.GridCells += cells;
            m_shape.Work += cells * PerGridCell * std::ldexp(1.0, std::min(grid.depth, 64) - 1);
        } else if (element.kind == Kind::List) {
            m_shape.Work += element.items * element.items * ListItemsSquaredShare * m_factor;
        }
    }

    void readText(QStringView characters)
    {
        const ElementStyles &styles = currentStyles();
        // A table's letters and lines weigh twice again; spaces between its parts are dropped.
        const double inTables = m_factor > 1 ? TextInTablesShare : 1;
        const double perLetter = (PerCharacter - PerMarkupCharacter) * (inTables - 1)
            + (styles.SpacesLetters ? PerSpacedLetter : 0) + PerFontLine(styles);
        // On a tall line, each letter may take a line of its own (in a narrow cell, or spaced);
        // a letter or word spaced apart takes one, however ordinary its line.
        const double line = Tall(styles.LineHeight());
        const double spacedLine = styles.LineHeight();
        // Spaces kept together (nobr) join words into one, unless the whole block is one line.
        const bool joined = styles.NoWrap && !m_open.back().linesKept;
        // Elsewhere a line's end is a space.
        const bool spacesKept = m_preOpen > 0 || styles.KeepsSpaces;
        m_shape.Work += characters.size() * (PerCharacter - PerMarkupCharacter) * m_factor;
        for (const QChar c : characters) {
            const bool newline = c == QLatin1Char('\n') || c == QLatin1Char('\r');
            if ((spacesKept || !newline)
                && (StartsLine(c) || (c == QLatin1Char('\r') && !has(QLatin1Char('\n'))))) {
                m_shape.Work += (PerLine * inTables + PerFontLine(styles)) * m_factor;
                m_shape.Height += line;
                breakRun(true);
            } else if (BreaksWord(c)) {
                // A tab is kept by preformatted text, or by any element a style keeps spaces in.
                if (c == QLatin1Char('\t') && spacesKept)
                    m_shape.Work += PerTab * m_factor;
                if (styles.SpacesWords) {
                    m_shape.Work += PerSpacedWord * m_factor;
                    m_shape.Height += spacedLine;
                }
                if (joined)
                    extendRun();
                else
                    breakRun(true);
            } else {
                m_shape.Work += perLetter * m_factor;
                m_shape.Height += styles.SpacesLetters ? spacedLine : line;
                if (c.unicode() >= 0x0250)
                    m_shape.Work += PerOtherScript * m_factor;
                countScript(c);
                extendRun();
                if (m_stylesOpen > 0 && c == QLatin1Char('{'))
                    m_styleRules += 1;
            }
        }
    }

    void extendRun()
    {
        m_runAll += 1;
        m_runTables += 1;
        m_runAllFactor = std::max(m_runAllFactor, m_factor);
        m_runTablesFactor = std::max(m_runTablesFactor, m_factor);
    }

    void countScript(QChar c)
    {
        if (c.isHighSurrogate()) {
            m_shape.Work += PerScriptChange * m_factor;
            return;
        }
        if (c.isLowSurrogate())
            return;
        const QChar::Script script = c.script();
        if (script == QChar::Script_Common || script == QChar::Script_Inherited || script == QChar::Script_Unknown)
            return;
        if (m_script != QChar::Script_Unknown && script != m_script)
            m_shape.Work += PerScriptChange * m_factor;
        m_script = script;
    }

    // A word ends: at a space or a line's end (`always`), or at an element that ends a line
    // unless a style sheet says otherwise. It weighs as in the deepest table its letters lie in,
    // where it may take a line of its own.
    void breakRun(bool always)
    {
        if (m_runAll > 0 && m_runAllFactor > 1)
            m_shape.Work += PerWordInTables * m_runAllFactor;
        m_runsAll += m_runAll * m_runAll * RunSquaredShare * m_runAllFactor;
        m_runAll = 0;
        m_runAllFactor = 1;
        if (always) {
            m_runsTables += m_runTables * m_runTables * RunSquaredShare * m_runTablesFactor;
            m_runTables = 0;
            m_runTablesFactor = 1;
        }
    }

    void endRun() { breakRun(true); }

    QStringView m_text;
    qsizetype m_pos = 0;
    PageShape m_shape;
    std::vector<OpenElement> m_open;
    std::vector<TableGrid> m_tables;
    double m_elements = 0;
    double m_styleRules = 0;
    double m_itemsOutsideLists = 0;
    bool m_sawStyle = false;
    int m_namelessInRow = 0; // nameless tags just read straight inside a row
    int m_cellRepeats = 0;   // of the element being opened: those before it
    QChar::Script m_script = QChar::Script_Unknown; // of the last letter read
    int m_stylesOpen = 0;
    int m_preOpen = 0;
    int m_pushes = 0;
    double m_factor = 1;          // what lies where the reader is now weighs, for the tables around it
    const StyleSheets *m_known = nullptr;
    StyleSheets m_sheets; // read so far, without `known`
    qsizetype m_sheetsReadTo = 0;
    double m_runAllFactor = 1;    // the deepest tables' weight of the word being read, either way
    double m_runTablesFactor = 1;
    double m_runAll = 0;      // the word being read, ended by any element that ends a line
    double m_runTables = 0;   // the same word, ended only by a table's parts and breaks
    double m_runsAll = 0;     // the cost of the words read so far, either way
    double m_runsTables = 0;
};

} // namespace

PageShape MeasurePage(QStringView html)
{
    Scan first(html);
    const PageShape shape = first.run();
    // A style sheet's rules apply also to what was read before it: when one asks for costly
    // styles, the page is read again knowing them from its start (which only adds to its
    // weight: a page already past the bounds stays past them).
    if (!shape.Finished || first.rules().empty())
        return shape;
    return Scan(html, &first.sheets()).run();
}

bool WithinBounds(const PageShape &shape)
{
    return shape.Depth <= PageBounds::MaxDepth && shape.TableDepth <= PageBounds::MaxTableDepth
        && shape.Floats <= PageBounds::MaxFloats && shape.Work <= PageBounds::MaxWork
        && shape.Height <= PageBounds::MaxHeight;
}

bool PageWithinBounds(QStringView html)
{
    const PageShape shape = MeasurePage(html);
    return shape.Finished && WithinBounds(shape);
}
