#include "platform/XmlDocument.h"

#include <QDomElement>
#include <QXmlStreamReader>

namespace {

// A DTD can only stand before the root element, so the prolog is all that needs looking at.
// Refusing it here means entity declarations never reach the DOM parser at all.
bool HasDocumentTypeDeclaration(const QString &text)
{
    QXmlStreamReader reader(text);
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
            return true;
        case QXmlStreamReader::StartElement:
        case QXmlStreamReader::Invalid:
            return false;
        default:
            break;
        }
    }
    return false;
}

} // namespace

int XmlElementList::length() const
{
    return m_nodes.length();
}

QString XmlElementList::text(int index) const
{
    if (index < 0 || index >= m_nodes.length())
        return QString();
    return m_nodes.item(index).toElement().text();
}

bool XmlDocument::loadXML(const QString &text)
{
    m_doc = QDomDocument();
    if (HasDocumentTypeDeclaration(text))
        return false;
    // QDomDocument keeps what it had built when it meets an error, so parse into a
    // separate document and take it only when the whole text was well-formed.
    QDomDocument parsed;
    if (!parsed.setContent(text, false))
        return false;
    m_doc = parsed;
    return true;
}

bool XmlDocument::isEmpty() const
{
    return m_doc.documentElement().isNull();
}

XmlElementList XmlDocument::getElementsByTagName(const QString &tagName) const
{
    return XmlElementList(m_doc.elementsByTagName(tagName));
}
