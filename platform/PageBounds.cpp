#include "platform/PageBounds.h"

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
constexpr double PerBlock = 5;                // on top: a paragraph, heading, division, rule, line break
constexpr double PerInline = 10;              // on top: a change of format (bold, font, link, ...)
constexpr double PerPicture = 140;            // on top: a picture
constexpr double PerListItem = 30;            // on top: a list item
constexpr double ListItemsSquaredShare = 1.0 / 32; // items of one list number each other
constexpr double PerGridCell = 100;           // each cell of a table's grid, doubled per enclosing table
constexpr double PerLine = 10;                // a line of preformatted text
constexpr double PerRule = 20;                // on top: a rule, drawn across the line in a block of its own
constexpr double PerTab = 20;                 // a tab kept by preformatted text, placed at its stop
constexpr double PerSpacedLetter = 4;         // a letter, when a style spaces letters apart: each may
                                              // take a line of its own
// A word too long for its line is broken letter by letter, each break measuring the rest of the
// word again; in a narrow cell or deep indentation every letter takes a line of its own.
constexpr double RunSquaredShare = 1.0 / 64;
constexpr double CellRunSquaredShare = 1.0 / 32; // a table lays its cells out at more than one width
constexpr double PerStyleRuleAndElement = 0.25; // each rule of a style sheet is tried on each element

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
};

// One pass over the page, reading it as the view's HTML reader reads it.
class Scan
{
public:
    explicit Scan(QStringView html) : m_text(html) {}

    PageShape run()
    {
        m_shape.Work = m_text.size() * PerMarkupCharacter;
        while (m_pos < m_text.size()) {
            const QChar c = m_text[m_pos++];
            if (c == QLatin1Char('<'))
                readTag();
            else if (c == QLatin1Char('&'))
                readText(readEntity());
            else
                readText(QStringView(&c, 1));
            if (!WithinBounds(m_shape) || m_shape.Work + std::min(m_runsAll, m_runsTables) + styledWork() > PageBounds::MaxWork)
                return m_shape;
        }
        while (!m_open.empty())
            close();
        endRun();
        m_shape.Work += m_sawStyle ? m_runsTables : m_runsAll;
        m_shape.Work += m_styleRules * m_elements * PerStyleRuleAndElement;
        m_shape.Work += m_itemsOutsideLists * m_itemsOutsideLists * ListItemsSquaredShare;
        m_shape.Work += styledWork();
        if (m_styleFloats)
            m_shape.Floats = std::max(m_shape.Floats, m_floatable);
        m_shape.Finished = true;
        return m_shape;
    }

private:
    // The work that styles add to the text read so far: tabs kept outside preformatted text
    // and letters spaced apart.
    double styledWork() const
    {
        return (m_styleKeepsSpaces ? m_looseTabs * PerTab : 0) + (m_styleSpacesLetters ? m_letters * PerSpacedLetter : 0);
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
                || name == QLatin1String("style") || name == QLatin1String("align");
            QString value = QStringLiteral("1");
            skipSpace();
            if (has(QLatin1Char('='))) {
                ++m_pos;
                skipSpace();
                value = readWord(needed);
            }
            if (needed && !value.isEmpty())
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

    // A picture or table that align or its own style puts to a side of the text.
    static bool Floated(const QStringList &pairs)
    {
        const QString align = Attribute(pairs, QLatin1String("align")).trimmed();
        return align.compare(QLatin1String("left"), Qt::CaseInsensitive) == 0
            || align.compare(QLatin1String("right"), Qt::CaseInsensitive) == 0
            || Attribute(pairs, QLatin1String("style")).contains(QLatin1String("float"), Qt::CaseInsensitive);
    }

    // What a style (an element's own or a style sheet) says that the scan must count with.
    void readStyle(QStringView style)
    {
        if (style.contains(QLatin1String("white-space"), Qt::CaseInsensitive))
            m_styleKeepsSpaces = true;
        if (style.contains(QLatin1String("letter-spacing"), Qt::CaseInsensitive))
            m_styleSpacesLetters = true;
        if (style.contains(QLatin1String("float"), Qt::CaseInsensitive))
            m_styleFloats = true;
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
        m_shape.Work += PerElement;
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
    // was read before it.
    void readStyleSheet()
    {
        const qsizetype end = m_text.indexOf(QLatin1String("</style"), m_pos, Qt::CaseInsensitive);
        readStyle(m_text.mid(m_pos, end < 0 ? m_text.size() - m_pos : end - m_pos));
    }

    void open(const QString &name, const QStringList &attributes, bool closedAtOnce)
    {
        const Kind kind = KindOf(name);
        if (kind == Kind::Style || (EndsLine(kind) && !AlwaysEndsLine(kind) && attributes.contains(QLatin1String("style"))))
            m_sawStyle = true;
        readStyle(Attribute(attributes, QLatin1String("style")));
        if (kind == Kind::Style)
            readStyleSheet();
        if (kind == Kind::Picture || kind == Kind::Table) {
            m_floatable += 1;
            if (Floated(attributes))
                m_shape.Floats += 1;
        }
        if (EndsLine(kind))
            breakRun(AlwaysEndsLine(kind));
        switch (kind) {
        case Kind::Picture:
            m_shape.Work += PerPicture;
            return;
        case Kind::LineBreak:
            m_shape.Work += PerBlock;
            return;
        case Kind::Rule:
            m_shape.Work += PerBlock + PerRule;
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
            m_shape.Work += PerBlock;
            push(name, kind);
            break;
        case Kind::Table:
            openTable(name);
            break;
        case Kind::Other:
            m_shape.Work += PerInline;
            push(name, kind);
            break;
        default:
            m_shape.Work += PerBlock;
            push(name, kind);
            break;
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
                m_shape.Work += PerListItem;
                return;
            }
        }
        m_itemsOutsideLists += 1;
        m_shape.Work += PerListItem;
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
    void openTable(const QString &name)
    {
        int depth = 1;
        for (auto it = m_open.rbegin(); it != m_open.rend(); ++it) {
            if (it->table < 0)
                continue;
            const TableGrid &enclosing = m_tables[size_t(it->table)];
            depth = (it->kind == Kind::Cell ? enclosing.depth : enclosing.deepest) + 1;
            break;
        }
        for (const OpenElement &open : m_open) {
            if (open.kind == Kind::Table)
                m_tables[size_t(open.table)].deepest = std::max(m_tables[size_t(open.table)].deepest, depth);
        }
        TableGrid grid;
        grid.depth = depth;
        grid.deepest = depth;
        m_tables.push_back(grid);
        push(name, Kind::Table, int(m_tables.size()) - 1);
        m_shape.TableDepth = std::max(m_shape.TableDepth, depth);
    }

    void push(const QString &name, Kind kind, int table = -1)
    {
        m_open.push_back(OpenElement{name, kind, table, 0});
        if (kind == Kind::Style)
            ++m_stylesOpen;
        if (kind == Kind::Cell)
            ++m_cellsOpen;
        if (name == QLatin1String("pre"))
            ++m_preOpen;
        m_shape.Depth = std::max(m_shape.Depth, int(m_open.size()));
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
        if (element.kind == Kind::Cell)
            --m_cellsOpen;
        if (element.name == QLatin1String("pre"))
            --m_preOpen;
        if (element.kind == Kind::Table) {
            const TableGrid &grid = m_tables[size_t(element.table)];
            const double cells = grid.rows * (grid.widest + grid.spanning);
            m_shape.GridCells += cells;
            m_shape.Work += cells * PerGridCell * std::ldexp(1.0, std::min(grid.depth, 64) - 1);
        } else if (element.kind == Kind::List) {
            m_shape.Work += element.items * element.items * ListItemsSquaredShare;
        }
    }

    void readText(QStringView characters)
    {
        m_shape.Work += characters.size() * (PerCharacter - PerMarkupCharacter);
        for (const QChar c : characters) {
            if (StartsLine(c) || (c == QLatin1Char('\r') && !has(QLatin1Char('\n')))) {
                m_shape.Work += PerLine;
                breakRun(true);
            } else if (BreaksWord(c)) {
                if (c == QLatin1Char('\t')) {
                    // Kept by preformatted text, or by any element a style keeps spaces in.
                    if (m_preOpen > 0)
                        m_shape.Work += PerTab;
                    else
                        m_looseTabs += 1;
                }
                breakRun(true);
            } else {
                m_letters += 1;
                if (m_cellsOpen > 0)
                    m_runInCell = true;
                if (c.unicode() >= 0x0250)
                    m_shape.Work += PerOtherScript;
                countScript(c);
                m_runAll += 1;
                m_runTables += 1;
                if (m_stylesOpen > 0 && c == QLatin1Char('{'))
                    m_styleRules += 1;
            }
        }
    }

    void countScript(QChar c)
    {
        if (c.isHighSurrogate()) {
            m_shape.Work += PerScriptChange;
            return;
        }
        if (c.isLowSurrogate())
            return;
        const QChar::Script script = c.script();
        if (script == QChar::Script_Common || script == QChar::Script_Inherited || script == QChar::Script_Unknown)
            return;
        if (m_script != QChar::Script_Unknown && script != m_script)
            m_shape.Work += PerScriptChange;
        m_script = script;
    }

    // A word ends: at a space or a line's end (`always`), or at an element that ends a line
    // unless a style sheet says otherwise.
    void breakRun(bool always)
    {
        const double share = m_runInCell ? CellRunSquaredShare : RunSquaredShare;
        m_runsAll += m_runAll * m_runAll * share;
        m_runAll = 0;
        if (always) {
            m_runsTables += m_runTables * m_runTables * share;
            m_runTables = 0;
        }
        m_runInCell = m_cellsOpen > 0 && m_runTables > 0;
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
    int m_cellsOpen = 0;
    int m_preOpen = 0;
    int m_floatable = 0;          // pictures and tables, which a style sheet may float
    bool m_styleFloats = false;   // a style floats something
    bool m_styleKeepsSpaces = false;   // a style sets how spaces are kept (white-space)
    bool m_styleSpacesLetters = false; // a style spaces letters apart
    double m_looseTabs = 0;       // tabs outside preformatted text
    double m_letters = 0;
    bool m_runInCell = false;     // the word being read lies (in part) in a table's cell
    double m_runAll = 0;      // the word being read, ended by any element that ends a line
    double m_runTables = 0;   // the same word, ended only by a table's parts and breaks
    double m_runsAll = 0;     // the cost of the words read so far, either way
    double m_runsTables = 0;
};

} // namespace

PageShape MeasurePage(QStringView html)
{
    return Scan(html).run();
}

bool WithinBounds(const PageShape &shape)
{
    return shape.Depth <= PageBounds::MaxDepth && shape.TableDepth <= PageBounds::MaxTableDepth
        && shape.Floats <= PageBounds::MaxFloats && shape.Work <= PageBounds::MaxWork;
}

bool PageWithinBounds(QStringView html)
{
    const PageShape shape = MeasurePage(html);
    return shape.Finished && WithinBounds(shape);
}
