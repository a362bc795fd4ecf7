#pragma once
// A parsed XML reply, read by tag name: every element of one name anywhere in the document,
// in document order, with its count and its text. A text that is not well-formed, or that
// carries a document type declaration, gives an empty document, so the readers find nothing.
// No DTD is read and no entity, external or internal, is ever declared or expanded.

#include <QDomDocument>
#include <QDomNodeList>
#include <QString>

// The elements of one tag name, in document order.
class XmlElementList
{
public:
    XmlElementList() = default;
    explicit XmlElementList(const QDomNodeList &nodes) : m_nodes(nodes) {}

    int length() const;
    // Text content of element `index` (the texts of all its descendants joined); the empty
    // text outside 0 .. length() - 1.
    QString text(int index) const;

private:
    QDomNodeList m_nodes;
};

class XmlDocument
{
public:
    XmlDocument() = default;
    explicit XmlDocument(const QString &text) { loadXML(text); }

    // Replaces the content with the parsed text. Returns false, leaving the document empty,
    // when the text is empty, not well-formed or holds a document type declaration.
    bool loadXML(const QString &text);
    bool isEmpty() const;

    // Every element whose name equals tagName exactly, at any depth, in document order.
    XmlElementList getElementsByTagName(const QString &tagName) const;

private:
    QDomDocument m_doc;
};
