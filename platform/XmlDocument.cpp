#include "platform/XmlDocument.h"

#include <QXmlStreamReader>
#include <vector>

using XmlDocumentDetail::Parsed;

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
    auto parsed = std::make_shared<Parsed>();
    // A byte order mark left at the start of a decoded reply is not part of the document.
    QXmlStreamReader reader(text.startsWith(QChar(0xFEFF)) ? text.mid(1) : text);
    reader.setNamespaceProcessing(false);
    std::vector<int> open;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            open.push_back(static_cast<int>(parsed->elements.size()));
            parsed->byName[reader.qualifiedName().toString()].append(open.back());
            parsed->elements.append({parsed->characters.size(), 0});
            break;
        case QXmlStreamReader::EndElement:
            parsed->elements[open.back()].textEnd = parsed->characters.size();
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
