#include "tests/support/CannedHttpServer.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

CannedHttpServer::CannedHttpServer(QObject *parent) : QObject(parent), m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

bool CannedHttpServer::listen()
{
    return m_server->listen(QHostAddress::LocalHost, 0);
}

QString CannedHttpServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server->serverPort());
}

void CannedHttpServer::setReply(int status, const QByteArray &body, const QByteArray &headers)
{
    m_status = status;
    m_body = body;
    m_headers = headers;
}

void CannedHttpServer::serve(QTcpSocket *socket)
{
    // One request a connection: it closes once answered, and a request the client sent on it
    // meanwhile is never read (the client sends it again on a new connection).
    if (socket->property("answered").toBool()) {
        socket->readAll();
        return;
    }
    // The whole head is there once its blank line is; the requests carry no body.
    const QByteArray head = socket->property("head").toByteArray() + socket->readAll();
    socket->setProperty("head", head);
    if (!head.contains("\r\n\r\n"))
        return;
    socket->setProperty("answered", true);
    const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
    const QString target = requestLine.size() >= 2 ? QString::fromLatin1(requestLine[1]) : QString();
    if (requestLine.size() >= 2)
        m_requests << target;
    if (OnRequest)
        OnRequest();
    const QByteArray reply = "HTTP/1.1 " + QByteArray::number(m_status) + " Canned\r\nContent-Type: text/xml\r\n"
                             "Content-Length: " + QByteArray::number(m_body.size()) + "\r\n" + m_headers
                           + "Connection: close\r\n\r\n";
    if (!m_stalled.isEmpty() && target == m_stalled) {
        socket->write(reply + m_body.left(m_body.size() / 4));
        return;
    }
    socket->write(reply + m_body);
    socket->disconnectFromHost();
}
