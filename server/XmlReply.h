#pragma once
// An XML reply as the maker's servers write it: an indented document under one root element.

#include <QByteArray>
#include <QString>
#include <QXmlStreamWriter>

namespace standin {

class XmlReply
{
public:
    explicit XmlReply(const QString &root) : m_xml(&m_out)
    {
        m_xml.setAutoFormatting(true);
        m_xml.writeStartDocument();
        m_xml.writeStartElement(root);
    }
    XmlReply(const XmlReply &) = delete;
    XmlReply &operator=(const XmlReply &) = delete;

    void text(const QString &tag, const QString &value) { m_xml.writeTextElement(tag, value); }
    void start(const QString &tag) { m_xml.writeStartElement(tag); }
    void end() { m_xml.writeEndElement(); }
    QByteArray finish()
    {
        m_xml.writeEndDocument();
        return m_out;
    }

private:
    QByteArray m_out;
    QXmlStreamWriter m_xml;
};

} // namespace standin
