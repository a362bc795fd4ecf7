#pragma once
// For the server's own tests: a skyvane-server running inside the test process on a free
// loopback port, a blocking client for it, and small readers of the XML replies.

#include "server/StandInServer.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>
#include <httplib.h>
#include <memory>

struct Fetched
{
    bool ok = false;   // a complete reply arrived
    int status = 0;
    QByteArray body;
    QString contentType;
};

class InProcessServer
{
public:
    explicit InProcessServer(std::optional<standin::Seconds> clock = std::nullopt)
    {
        standin::StandInServer::Options options;
        options.port = 0;
        options.clock = clock;
        m_server = std::make_unique<standin::StandInServer>(options);
        m_started = m_server->start();
    }
    bool started() const { return m_started; }
    int port() const { return m_server->port(); }
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(port()); }
    standin::ServerState &state() { return m_server->state(); }

    Fetched get(const QString &pathAndQuery, int readTimeoutSeconds = 30) const
    {
        httplib::Client client("127.0.0.1", port());
        client.set_read_timeout(readTimeoutSeconds);
        client.set_url_encode(false); // send the query exactly as the program writes it
        Fetched f;
        const httplib::Result result = client.Get(pathAndQuery.toStdString());
        if (!result)
            return f;
        f.ok = true;
        f.status = result->status;
        f.body = QByteArray::fromStdString(result->body);
        f.contentType = QString::fromStdString(result->get_header_value("Content-Type"));
        return f;
    }
    QByteArray body(const QString &pathAndQuery) const { return get(pathAndQuery).body; }
    bool control(const QString &pathAndQuery) const { return get(pathAndQuery).status == 200; }

private:
    std::unique_ptr<standin::StandInServer> m_server;
    bool m_started = false;
};

// Texts of every element with the tag, in document order.
inline QStringList TagTexts(const QByteArray &xml, const QString &tag)
{
    QStringList out;
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == tag)
            out.append(r.readElementText(QXmlStreamReader::IncludeChildElements));
    }
    return out;
}

// Tag names of the children of the index-th element named `parent`.
inline QStringList ChildTags(const QByteArray &xml, const QString &parent, int index = 0)
{
    QXmlStreamReader r(xml);
    int seen = -1;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == parent && ++seen == index) {
            QStringList tags;
            while (r.readNextStartElement()) {
                tags.append(r.name().toString());
                r.skipCurrentElement();
            }
            return tags;
        }
    }
    return {};
}

inline bool IsWellFormedXml(const QByteArray &xml)
{
    QXmlStreamReader r(xml);
    while (!r.atEnd())
        r.readNext();
    return !r.hasError() && !xml.isEmpty();
}
