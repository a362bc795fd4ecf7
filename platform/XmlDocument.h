#pragma once
// A parsed XML reply, read by tag name: every element of one name anywhere in the document,
// in document order, with its count and its text. A text that is not well-formed, that carries
// a document type declaration, whose elements nest deeper than 64 levels or one of whose
// elements has more than 256 attributes gives an empty document, so the readers find nothing.
// No DTD is read and no entity, external or internal, is ever declared or expanded.
//
// The replies are read many times by tag and never changed, so the document is kept as an
// index rather than a DOM tree: one pass of a streaming parser records, per tag name, its
// elements in document order, and each element's text as a slice of the document's joined
// character data (the text of an element's descendants is contiguous there). Copies share
// the parsed data.

#include <QHash>
#include <QList>
#include <QString>
#include <memory>

namespace XmlDocumentDetail {
struct Parsed
{
    struct Element
    {
        int textBegin = 0;
        int textEnd = 0;
    };
    QString characters;                 // every text and CDATA section in document order
    QList<Element> elements;            // in document order
    QHash<QString, QList<int>> byName;  // element indexes of each tag name
};
} // namespace XmlDocumentDetail

// The elements of one tag name, in document order.
class XmlElementList
{
public:
    XmlElementList() = default;
    XmlElementList(std::shared_ptr<const XmlDocumentDetail::Parsed> data, QList<int> indexes)
        : m_data(std::move(data)), m_indexes(std::move(indexes))
    {
    }

    int length() const;
    // Text content of element `index` (the texts of all its descendants joined); the empty
    // text outside 0 .. length() - 1.
    QString text(int index) const;

private:
    std::shared_ptr<const XmlDocumentDetail::Parsed> m_data;
    QList<int> m_indexes;
};

class XmlDocument
{
public:
    XmlDocument() = default;
    explicit XmlDocument(const QString &text) { loadXML(text); }

    // Replaces the content with the parsed text. Returns false, leaving the document empty,
    // when the text is empty, not well-formed, holds a document type declaration, nests
    // deeper than 64 levels (the root is the first) or has an element with more than 256
    // attributes. Such a text is refused before its elements are stored.
    bool loadXML(const QString &text);
    bool isEmpty() const;

    // Every element whose name equals tagName exactly, at any depth, in document order.
    XmlElementList getElementsByTagName(const QString &tagName) const;

private:
    std::shared_ptr<const XmlDocumentDetail::Parsed> m_data;
};
