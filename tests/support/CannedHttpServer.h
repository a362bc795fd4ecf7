#pragma once
// A loopback HTTP server inside the test process that answers every request with one canned
// status and body, and records what it was asked. It runs on the test's own event loop, which
// the program's blocking GETs keep turning, so a GET made by the code under test is served
// while it waits. Use:
//
//     CannedHttpServer server;
//     QVERIFY(server.listen());
//     server.setReply(200, "<forecast>...</forecast>");
//     ... the code under test fetches server.baseUrl() + "/..." ...
//     QCOMPARE(server.requests(), QStringList{"/forecast.asp?lat=..."});

#include <QByteArray>
#include <QObject>
#include <QStringList>
#include <functional>

class QTcpServer;
class QTcpSocket;

class CannedHttpServer : public QObject
{
public:
    explicit CannedHttpServer(QObject *parent = nullptr);

    // Listens on 127.0.0.1 at a free port; false when it cannot.
    bool listen();
    // "http://127.0.0.1:PORT", no trailing "/".
    QString baseUrl() const;

    // `headers`: more header lines for the reply, each ending in "\r\n" ("Location: /b\r\n").
    void setReply(int status, const QByteArray &body, const QByteArray &headers = {});
    // Requests for `target` get the head and the first bytes of the reply and then nothing
    // more: a reply that drips in slower than any wait.
    void setStalled(const QString &target) { m_stalled = target; }
    // The request targets ("/path?query") received so far, in order.
    QStringList requests() const { return m_requests; }
    void clear() { m_requests.clear(); }
    // Called when a request's head has arrived, before it is answered.
    std::function<void()> OnRequest;

private:
    void serve(QTcpSocket *socket);

    QTcpServer *m_server;
    int m_status = 200;
    QByteArray m_body;
    QByteArray m_headers;
    QString m_stalled;
    QStringList m_requests;
};
