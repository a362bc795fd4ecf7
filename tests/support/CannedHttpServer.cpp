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

void CannedHttpServer::setReply(int status, const QByteArray &body)
{
    m_status = status;
    m_body = body;
}

void CannedHttpServer::serve(QTcpSocket *socket)
{
    // The whole head is there once its blank line is; the requests carry no body.
    const QByteArray head = socket->property("head").toByteArray() + socket->readAll();
    socket->setProperty("head", head);
    if (!head.contains("\r\n\r\n"))
        return;
    const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
    if (requestLine.size() >= 2)
        m_requests << QString::fromLatin1(requestLine[1]);
    if (OnRequest)
        OnRequest();
    const QByteArray reply = "HTTP/1.1 " + QByteArray::number(m_status) + " Canned\r\nContent-Type: text/xml\r\n"
                             "Content-Length: " + QByteArray::number(m_body.size()) + "\r\nConnection: close\r\n\r\n";
    socket->write(reply + m_body);
    socket->disconnectFromHost();
}
