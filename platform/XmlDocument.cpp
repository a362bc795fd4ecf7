#include "platform/XmlDocument.h"

#include <QXmlStreamReader>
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

} // namespace

int XmlElementList::length() const
{
    return static_cast<int>(m_indexes.size());
}

QString XmlElementList::text(int index) const
{
    if (!m_data || index < 0 || index >= m_indexes.size())
        return QString();
    const Parsed::Element &element = m_data->elements[m_indexes[index]];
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
    parsed->elements.reserve(markup.startTags);
    parsed->characters.reserve(markup.characters);
    // A byte order mark left at the start of a decoded reply is not part of the document.
    QXmlStreamReader reader(text.startsWith(QChar(0xFEFF)) ? text.mid(1) : text);
    reader.setNamespaceProcessing(false);
    std::vector<int> open;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (open.size() == MaxDepth)
                return false;
            open.push_back(static_cast<int>(parsed->elements.size()));
            parsed->byName[reader.qualifiedName().toString()].append(open.back());
            parsed->elements.append({int(parsed->characters.size()), 0});
            break;
        case QXmlStreamReader::EndElement:
            parsed->elements[open.back()].textEnd = int(parsed->characters.size());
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
    if (reader.hasError() || parsed->elements.isEmpty())
        return false;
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
    return XmlElementList(m_data, m_data->byName.value(tagName));
}
