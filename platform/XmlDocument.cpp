#include "platform/XmlDocument.h"

#include <QHashFunctions>
#include <QXmlStreamReader>
#include <algorithm>
#include <limits>
#include <vector>

using XmlDocumentDetail::Parsed;

namespace {

// No reply nests more than a few levels; one nested deeper is refused before it is built, so a
// reply of millions of open elements cannot take the memory of each.
constexpr size_t MaxDepth = 64;
// No reply carries attributes; the reader compares each attribute of an element with every
// other, so millions of them would hold the program for hours.
constexpr int MaxAttributes = 256;
// Characters given to the reader at a time.
constexpr qsizetype FedPiece = 64 * 1024;

qsizetype EndOf(QStringView text, qsizetype from, QStringView end)
{
    const qsizetype at = text.indexOf(end, from);
    return at < 0 ? text.size() : at + end.size();
}

// What a first pass over the text finds before the reader sees it.
struct Markup
{
    bool withinBounds = true;
    qsizetype startTags = 0;
    qsizetype characters = 0; // outside tags, comments and instructions: at least the text kept
};

// Refuses a start tag with more than MaxAttributes attributes (one '=' outside quoted values
// each) and a declaration (a document type, read nowhere). Comments, CDATA sections and
// processing instructions are passed over whole.
Markup ReadMarkup(QStringView text)
{
    Markup markup;
    qsizetype at = 0;
    qsizetype textFrom = 0;
    while ((at = text.indexOf(u'<', at)) >= 0) {
        markup.characters += at - textFrom;
        const QStringView rest = text.mid(at);
        if (rest.startsWith(u"<!--")) {
            at = EndOf(text, at + 4, u"-->");
        } else if (rest.startsWith(u"<![CDATA[")) {
            const qsizetype from = at + 9;
            at = EndOf(text, from, u"]]>");
            markup.characters += at - from;
        } else if (rest.startsWith(u"<?")) {
            at = EndOf(text, at + 2, u"?>");
        } else if (rest.startsWith(u"<!")) {
            markup.withinBounds = false;
            return markup;
        } else {
            if (!rest.startsWith(u"</"))
                ++markup.startTags;
            int attributes = 0;
            QChar quote;
            for (++at; at < text.size(); ++at) {
                const QChar c = text[at];
                if (!quote.isNull()) {
                    if (c == quote)
                        quote = QChar();
                } else if (c == u'"' || c == u'\'') {
                    quote = c;
                } else if (c == u'=') {
                    if (++attributes > MaxAttributes) {
                        markup.withinBounds = false;
                        return markup;
                    }
                } else if (c == u'>') {
                    ++at;
                    break;
                }
            }
        }
        textFrom = at;
    }
    markup.characters += text.size() - textFrom;
    return markup;
}


size_t HashOf(QStringView name)
{
    // Seeded per process, so a reply cannot choose names that all fall in one place.
    return qHash(name, QHashSeed::globalSeed());
}

QStringView NameText(const Parsed &parsed, const Parsed::Name &name)
{
    return QStringView(parsed.names).mid(name.from, name.length);
}

// The slot of the table that holds `name`, or the free one where it goes. The table is never
// full, so the search ends.
size_t SlotOf(const Parsed &parsed, QStringView name)
{
    const size_t mask = parsed.table.size() - 1;
    size_t at = HashOf(name) & mask;
    while (parsed.table[at] >= 0 && NameText(parsed, parsed.nameList[static_cast<size_t>(parsed.table[at])]) != name)
        at = (at + 1) & mask;
    return at;
}

// Doubles the table and places every name again; the table stays at most half full.
void GrowTable(Parsed &parsed)
{
    parsed.table.assign(std::max<size_t>(16, parsed.table.size() * 2), -1);
    for (int index = 0; index < static_cast<int>(parsed.nameList.size()); ++index)
        parsed.table[SlotOf(parsed, NameText(parsed, parsed.nameList[static_cast<size_t>(index)]))] = index;
}

// The index of `name` in the name list, added on its first appearance.
int NameIndex(Parsed &parsed, QStringView name)
{
    if (parsed.nameList.size() * 2 >= parsed.table.size())
        GrowTable(parsed);
    int &index = parsed.table[SlotOf(parsed, name)];
    if (index < 0) {
        index = static_cast<int>(parsed.nameList.size());
        parsed.nameList.push_back({int(parsed.names.size()), int(name.size()), 0, 0});
        parsed.names += name;
    }
    return index;
}

// Lists the elements of each name together, each name's in document order.
void GroupByName(Parsed &parsed, const std::vector<int> &nameOf)
{
    int first = 0;
    for (Parsed::Name &name : parsed.nameList) {
        name.first = first;
        first += name.count;
        name.count = 0;
    }
    parsed.byName.resize(nameOf.size());
    for (size_t element = 0; element < nameOf.size(); ++element) {
        Parsed::Name &name = parsed.nameList[static_cast<size_t>(nameOf[element])];
        parsed.byName[static_cast<size_t>(name.first + name.count++)] = static_cast<int>(element);
    }
}

} // namespace

int Parsed::find(QStringView name) const
{
    return table.empty() ? -1 : table[SlotOf(*this, name)];
}

int XmlElementList::length() const
{
    return m_count;
}

QString XmlElementList::text(int index) const
{
    if (!m_data || index < 0 || index >= m_count)
        return QString();
    const int at = m_data->byName[static_cast<size_t>(m_first + index)];
    const Parsed::Element &element = m_data->elements[static_cast<size_t>(at)];
    return m_data->characters.mid(element.textBegin, element.textEnd - element.textBegin);
}

bool XmlDocument::loadXML(const QString &text)
{
    m_data.reset();
    // Offsets into the joined text are kept as int: replies are capped far below.
    if (text.size() >= std::numeric_limits<int>::max())
        return false;
    const Markup markup = ReadMarkup(text);
    if (!markup.withinBounds)
        return false;
    auto parsed = std::make_shared<Parsed>();
    // Room for every element and character at once: growing lists would hold their old and
    // new copies together.
    parsed->elements.reserve(static_cast<size_t>(markup.startTags));
    parsed->characters.reserve(markup.characters);
    std::vector<int> nameOf; // each element's name, until they are grouped
    nameOf.reserve(static_cast<size_t>(markup.startTags));
    // As many names as elements at the most; only the room used is ever touched.
    parsed->nameList.reserve(static_cast<size_t>(markup.startTags));
    // A byte order mark left at the start of a decoded reply is not part of the document.
    QStringView rest = text.startsWith(QChar(0xFEFF)) ? QStringView(text).mid(1) : QStringView(text);
    // The text goes to the reader a piece at a time, as it asks for more: given whole, the
    // reader would keep an encoded and a decoded copy of all of it beside the caller's.
    QXmlStreamReader reader;
    const auto feed = [&] {
        qsizetype length = std::min(FedPiece, rest.size());
        if (length < rest.size() && rest[length - 1].isHighSurrogate())
            --length; // never half a character
        reader.addData(rest.left(length).toString());
        rest = rest.mid(length);
    };
    feed();
    reader.setNamespaceProcessing(false);
    std::vector<int> open;
    for (;;) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::Invalid && reader.error() == QXmlStreamReader::PrematureEndOfDocumentError
            && !rest.isEmpty()) {
            feed();
            continue;
        }
        if (token == QXmlStreamReader::Invalid || token == QXmlStreamReader::EndDocument)
            break;
        switch (token) {
        case QXmlStreamReader::StartElement:
            if (open.size() == MaxDepth)
                return false;
            open.push_back(static_cast<int>(parsed->elements.size()));
            nameOf.push_back(NameIndex(*parsed, reader.qualifiedName()));
            ++parsed->nameList[static_cast<size_t>(nameOf.back())].count;
            parsed->elements.push_back({int(parsed->characters.size()), 0});
            break;
        case QXmlStreamReader::EndElement:
            parsed->elements[static_cast<size_t>(open.back())].textEnd = int(parsed->characters.size());
            open.pop_back();
            break;
        case QXmlStreamReader::Characters:
            // Blank runs between elements are layout, not text (a DOM parser drops them too).
            if (reader.isCDATA() || !reader.isWhitespace())
                parsed->characters += reader.text();
            break;
        case QXmlStreamReader::DTD:
            // Refused before anything it declares could be used.
            return false;
        case QXmlStreamReader::EntityReference:
            return false;
        default:
            break;
        }
    }
    if (reader.hasError() || parsed->elements.empty())
        return false;
    GroupByName(*parsed, nameOf);
    m_data = std::move(parsed);
    return true;
}

bool XmlDocument::isEmpty() const
{
    return !m_data;
}

XmlElementList XmlDocument::getElementsByTagName(const QString &tagName) const
{
    if (!m_data)
        return {};
    const int index = m_data->find(tagName);
    if (index < 0)
        return {};
    const Parsed::Name &name = m_data->nameList[static_cast<size_t>(index)];
    return XmlElementList(m_data, name.first, name.count);
}
