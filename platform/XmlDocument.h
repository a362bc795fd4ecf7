#pragma once
// A parsed XML reply, read by tag name: every element of one name anywhere in the document,
// in document order, with its count and its text. A text that is not well-formed, that carries
// a document type declaration, whose elements nest deeper than 64 levels or one of whose
// elements has more than 256 attributes gives an empty document, so the readers find nothing.
// No DTD is read and no entity, external or internal, is ever declared or expanded.
//
// The replies are read many times by tag and never changed, so the document is kept as an
// index rather than a DOM tree: one pass of a streaming parser records each element's text as
// a slice of the document's joined character data (the text of an element's descendants is
// contiguous there) and the name it has. Each distinct name is stored once, in one buffer
// shared by all names, and found through a small open-addressing table; the elements are
// then grouped by name in one list of indexes. The cost is a few plain integers per element
// and per name, so it stays a small multiple of the reply's size whatever its names: a
// million distinct names take no more than a million of one name. Copies share the parsed
// data.

#include <QString>
#include <QStringView>
#include <memory>
#include <vector>

namespace XmlDocumentDetail {
struct Parsed
{
    struct Element
    {
        int textBegin = 0;
        int textEnd = 0;
    };
    struct Name
    {
        int from = 0;   // in `names`
        int length = 0;
        int first = 0;  // its elements' place in `byName`
        int count = 0;
    };
    QString characters;           // every text and CDATA section in document order
    std::vector<Element> elements; // in document order
    QString names;                // every distinct name once, back to back
    std::vector<Name> nameList;   // in order of first appearance
    std::vector<int> table;       // hash table: an index into nameList, or -1; a power of two
    std::vector<int> byName;      // element indexes, grouped by name, each group in document order

    // The name's index in nameList, or -1.
    int find(QStringView name) const;
};
} // namespace XmlDocumentDetail

// The elements of one tag name, in document order.
class XmlElementList
{
public:
    XmlElementList() = default;
    XmlElementList(std::shared_ptr<const XmlDocumentDetail::Parsed> data, int first, int count)
        : m_data(std::move(data)), m_first(first), m_count(count)
    {
    }

    int length() const;
    // Text content of element `index` (the texts of all its descendants joined); the empty
    // text outside 0 .. length() - 1.
    QString text(int index) const;

private:
    std::shared_ptr<const XmlDocumentDetail::Parsed> m_data;
    int m_first = 0;
    int m_count = 0;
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
