/*
 * Drives HttpClient over real loopback connections and checks what a caller can see: the result,
 * the text or file target, Busy() and which requests reached the server. A test starts a server,
 * points a client at a path that selects one canned reply, and calls Get or GetLater. Server,
 * timers and client share one thread, so the server can only answer while the event loop runs,
 * either inside a waiting Get or in a QTRY or qWait call. Slots ending in _data supply rows, and
 * Qt Test runs the slot of the same name once for each row, with a new server and client.
 */
#include "platform/HttpClient.h"
#include "tests/support/CannedHttpServer.h"
#include "tests/support/SyncCounter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace std::chrono_literals;

namespace {

// A small HTTP server on 127.0.0.1 answering canned raw replies by path, including the
// broken ones a real server or network can produce.
class FakeServer : public QObject
{
public:
    // Must stay divisible by 3: /slow declares this length but sends three parts of SlowLength / 3
    // bytes, so a remainder would turn it into a truncated reply. The file tests spell the same
    // size out as 3000, or as three runs of 1000 bytes.
    static constexpr int SlowLength = 3000;

    FakeServer()
    {
        // Port 0 lets the system pick a free port, which url() reads back from the server, so
        // parallel runs do not compete for a fixed one.
        QVERIFY(m_server.listen(QHostAddress::LocalHost, 0));
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal may find several connections queued, so the loop takes them
            // until none is left.
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                // A pending socket starts as a child of the QTcpServer. As a child of this object
                // it lives until the FakeServer goes, even after it has disconnected.
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
            }
        });
    }

    // The path is appended as it stands, so an empty one gives just scheme, address and port;
    // onlyHttpAndHttps uses that to find the port.
    QString url(const QString &path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }

    // Counts requests whose headers arrived in full, not connections. It is raised before the
    // reply is chosen, so /silent counts as well.
    int requests = 0;

private:
    // TCP may deliver a request in pieces, so the bytes are gathered per socket until the blank
    // line that ends the headers. A request body is not expected, as the tests only send GETs.
    void read(QTcpSocket *socket)
    {
        QByteArray &pending = m_pending[socket];
        pending += socket->readAll();
        if (!pending.contains("\r\n\r\n"))
            return;
        // The request line "GET /text HTTP/1.1" split at blanks has "/text" at index 1. A
        // malformed line gives an empty path, which ends in the 404 at the bottom of answer().
        const QByteArray path = pending.split(' ').value(1);
        // Emptied before answering, so that another request on the same connection would not be
        // read together with this one.
        pending.clear();
        ++requests;
        answer(socket, path);
    }

    // A negative length leaves Content-Length out; the end of the body is then marked only by
    // closing the connection.
    static QByteArray head(const QByteArray &status, qint64 length,
                           const QByteArray &type = "text/plain; charset=utf-8")
    {
        QByteArray h = "HTTP/1.1 " + status + "\r\nContent-Type: " + type + "\r\n";
        if (length >= 0)
            h += "Content-Length: " + QByteArray::number(length) + "\r\n";
        return h + "Connection: close\r\n\r\n";
    }

    // disconnectFromHost() first lets the buffered bytes go out, so closing right after write()
    // does not cut the reply. With close false the connection stays open and the client has to end
    // the transfer by itself.
    static void send(QTcpSocket *socket, const QByteArray &bytes, bool close = true)
    {
        socket->write(bytes);
        if (close)
            socket->disconnectFromHost();
    }

    void answer(QTcpSocket *socket, const QByteArray &path)
    {
        // Content-Length counts bytes, not characters: these 11 characters take 13 bytes in UTF-8,
        // hence the conversion before size() is asked.
        const QByteArray text = QStringLiteral("héllo wörld").toUtf8();
        if (path == "/text") {
            send(socket, head("200 OK", text.size()) + text);
        } else if (path == "/latin1") {
            // The last byte, 0xE9, is é in windows-1252 and an incomplete sequence in UTF-8, so
            // the body only decodes to "café" if the charset of the header is used.
            send(socket, head("200 OK", 4, "text/xml; charset=windows-1252") + "caf\xe9");
        } else if (path.startsWith("/xml-")) {
            // XML replies without a charset in their Content-Type: the declaration decides.
            static const QHash<QByteArray, QByteArray> bodies{
                {"/xml-1252", "<?xml version=\"1.0\" encoding=\"windows-1252\"?><r>Mayag\xfc" "ez</r>"},
                {"/xml-latin1-single", "<?xml version='1.0' encoding='ISO-8859-1' ?>\n<r>Mayag\xfc" "ez</r>"},
                {"/xml-utf8", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><r>Mayag\xc3\xbc" "ez</r>"},
                {"/xml-undeclared", "<r>Mayag\xc3\xbc" "ez</r>"},
                {"/xml-unknown", "<?xml version=\"1.0\" encoding=\"no-such-code\"?><r>Mayag\xc3\xbc" "ez</r>"},
                {"/xml-bom", "\xef\xbb\xbf<?xml version=\"1.0\" encoding=\"windows-1252\"?><r>Mayag\xc3\xbc" "ez</r>"},
            };
            const QByteArray body = bodies.value(path);
            send(socket, head("200 OK", body.size(), path == "/xml-header" ? "" : "text/xml") + body);
        } else if (path == "/header-wins") {
            // Header and declaration disagree on purpose. The bytes are UTF-8, so a client that
            // followed the declaration would read "MayagÃ¼ez". The literal is split before "ez"
            // because e is a hex digit and would otherwise be taken into the \xbc escape.
            const QByteArray body = "<?xml version=\"1.0\" encoding=\"windows-1252\"?><r>Mayag\xc3\xbc" "ez</r>";
            send(socket, head("200 OK", body.size(), "text/xml; charset=utf-8") + body);
        } else if (path == "/slow") {
            // Three thousand bytes in three parts, 200 ms apart.
            socket->write(head("200 OK", SlowLength));
            // The timers outlive this call. The guarded pointer turns null if the socket is
            // destroyed first, and the lambda then sends nothing.
            QPointer<QTcpSocket> s(socket);
            for (int part = 1; part <= 3; ++part) {
                // Parts go out after 200, 400 and 600 ms, filled with 'b', 'c' and 'd' ('a' +
                // part), so the order of the bytes can be checked. Only the third closes the
                // connection.
                QTimer::singleShot(200 * part, this, [s, part] {
                    if (s)
                        send(s, QByteArray(SlowLength / 3, 'a' + part), part == 3);
                });
            }
        } else if (path == "/stall") {
            // Sends 10 of the 100 promised bytes and keeps the connection open, so nothing but the
            // client's own time limit can end the transfer.
            send(socket, head("200 OK", 100) + QByteArray(10, 'x'), false);
        } else if (path == "/silent") {
            // Reads the request and never answers.
        } else if (path == "/404") {
            send(socket, head("404 Not Found", 9) + "not found");
        } else if (path == "/500") {
            send(socket, head("500 Internal Server Error", 5) + "oops!");
        } else if (path == "/empty") {
            send(socket, head("200 OK", 0));
        } else if (path == "/hangup") {
            // Closes without sending a byte, not even a status line.
            socket->disconnectFromHost();
        } else if (path == "/truncated") {
            // Closes after 40 of the 100 declared bytes. The status is 200, so only the length
            // shows that the body is incomplete.
            send(socket, head("200 OK", 100) + QByteArray(40, 'x'));
        } else if (path == "/huge-declared") {
            // One byte over the limit by declaration, yet only 10 bytes are sent and the
            // connection stays open. A client that merely counted received bytes would wait here
            // until its time limit.
            send(socket, head("200 OK", HttpClient::SizeLimit + 1) + QByteArray(10, 'x'), false);
        } else if (path == "/huge-stream") {
            // No length is declared, so the client can only notice the excess by counting what
            // arrives. The extra 1024 bytes put the body clearly past the limit.
            send(socket, head("200 OK", -1) + QByteArray(HttpClient::SizeLimit + 1024, 'x'));
        } else if (path.startsWith("/sized-")) {
            // "/sized-N-declared": N bytes with their Content-Length; "/sized-N-streamed": without.
            const QList<QByteArray> parts = path.split('-');
            // "/sized-65536-declared" splits into "/sized", "65536" and "declared", so the size is
            // at index 1 and the kind at index 2.
            const qint64 size = parts.value(1).toLongLong();
            send(socket, head("200 OK", parts.value(2) == "declared" ? size : -1) + QByteArray(size, 'x'));
        } else if (path == "/redirect-text") {
            // The Location is relative, so the client has to resolve it against the address it
            // asked before it can check or follow it.
            send(socket, "HTTP/1.1 302 Found\r\nLocation: /text\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        } else if (path == "/redirect-file") {
            // Points from HTTP to a local path. failedTransfers expects the request to fail and
            // the targets to stay as they were.
            send(socket, "HTTP/1.1 302 Found\r\nLocation: file:///etc/hostname\r\n"
                         "Content-Length: 0\r\nConnection: close\r\n\r\n");
        } else {
            send(socket, head("404 Not Found", 0));
        }
    }

    QTcpServer m_server;
    // Request bytes not yet answered, by connection. Entries are emptied but not removed; since
    // the sockets live as long as the server, a key cannot come to stand for a different
    // connection.
    QHash<QTcpSocket *, QByteArray> m_pending;
};

// A file that cannot be opened reads as "<missing>", which keeps it apart from an empty one.
// redirectsAreBounded compares against that text.
QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A failing QVERIFY marks the test as failed but returns only from this helper, so the caller goes
// on. The bytes are flushed when the QFile is destroyed, before the caller continues.
void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class TestHttpClient : public QObject
{
    Q_OBJECT
private slots:
    void textGetDecodesBody_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("body");
        QTest::newRow("utf-8") << "/text" << QStringLiteral("héllo wörld");
        QTest::newRow("charset named by the reply") << "/latin1" << QStringLiteral("café");
        const QString place = QStringLiteral("Mayagüez");
        QTest::newRow("XML declares windows-1252") << "/xml-1252" << "<?xml version=\"1.0\" encoding=\"windows-1252\"?><r>" + place + "</r>";
        QTest::newRow("XML declares ISO-8859-1") << "/xml-latin1-single" << "<?xml version='1.0' encoding='ISO-8859-1' ?>\n<r>" + place + "</r>";
        QTest::newRow("XML declares UTF-8") << "/xml-utf8" << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><r>" + place + "</r>";
        // Without a charset in the header or a declaration, the bytes are expected to be read as
        // UTF-8. The row with an unknown code expects the same fallback.
        QTest::newRow("XML without a declaration") << "/xml-undeclared" << "<r>" + place + "</r>";
        QTest::newRow("XML declares an unknown code") << "/xml-unknown" << "<?xml version=\"1.0\" encoding=\"no-such-code\"?><r>" + place + "</r>";
        // The mark outranks the declaration: the bytes are UTF-8 although windows-1252 is
        // declared. The expected text starts at "<?xml", so the mark itself must not reach the
        // caller.
        QTest::newRow("byte order mark before the declaration") << "/xml-bom" << "<?xml version=\"1.0\" encoding=\"windows-1252\"?><r>" + place + "</r>";
        QTest::newRow("a charset header wins") << "/header-wins" << "<?xml version=\"1.0\" encoding=\"windows-1252\"?><r>" + place + "</r>";
    }
    void textGetDecodesBody()
    {
        QFETCH(QString, path);
        QFETCH(QString, body);
        FakeServer server;
        HttpClient client;
        client.setURL(server.url(path));
        QString target;
        QVERIFY(client.Get(target));
        QCOMPARE(target, body);
        QCOMPARE(client.Busy(), 0);
    }

    // The old content has to give way completely, and the folder listing taken right after Get
    // must hold the target alone, so any temporary file has to be gone by the time Get returns.
    void fileGetReplacesFileAndLeavesNoTemporary()
    {
        FakeServer server;
        QTemporaryDir dir;
        const QString path = dir.filePath("frame.gif");
        WriteFile(path, "previous frame");
        HttpClient client;
        client.setURL(server.url("/slow"));
        QVERIFY(client.Get(FileTarget{path}));
        const QByteArray expected = QByteArray(1000, 'b') + QByteArray(1000, 'c') + QByteArray(1000, 'd');
        QCOMPARE(ReadFile(path), expected);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"frame.gif"});
    }

    // A download is fetched again when it is missing: it is written whole, without holding
    // the program up until it is on the disk.
    void fileGetDoesNotWaitForTheDisk()
    {
        FakeServer server;
        QTemporaryDir dir;
        const QString path = dir.filePath("frame.gif");
        HttpClient client;
        client.setURL(server.url("/slow"));
        // Taken before the first download, so the comparisons below only concern calls made from
        // here on.
        const int syncs = SyncCalls();
        QVERIFY(client.Get(FileTarget{path}));
        QCOMPARE(ReadFile(path).size(), 3000);
        QCOMPARE(SyncCalls(), syncs);
        // Nor one that lands later.
        bool landed = false;
        // The callback writes to a local variable by reference. The QTRY_VERIFY below runs the
        // event loop until it is set, within the macro's default limit of five seconds; the reply
        // takes about 0.6.
        QVERIFY(client.GetLater(FileTarget{dir.filePath("banner.gif")}, [&](bool ok) { landed = ok; }));
        QTRY_VERIFY(landed);
        QCOMPARE(ReadFile(dir.filePath("banner.gif")).size(), 3000);
        QCOMPARE(SyncCalls(), syncs);
    }

    // A GET into a file that does not wait: it returns at once with the client busy, and the
    // file lands complete, from the event loop, before `done` is told.
    void fileGetLaterLandsWithoutWaiting()
    {
        FakeServer server;
        QTemporaryDir dir;
        const QString path = dir.filePath("banner.gif");
        HttpClient client;
        client.setURL(server.url("/slow"));
        QList<bool> told;
        QByteArray onDone;
        // The file is read inside the callback, so onDone holds what was on disk at the moment of
        // the call. Reading it after the wait would not prove that the file landed first.
        QVERIFY(client.GetLater(FileTarget{path}, [&](bool ok) {
            told << ok;
            onDone = ReadFile(path);
        }));
        // No event loop has run since GetLater returned, so the server cannot have answered yet.
        // These three checks therefore see the state right after the start.
        QCOMPARE(client.Busy(), 1);
        QVERIFY(told.isEmpty());
        QVERIFY(!QFile::exists(path));
        // Busy: neither kind of request starts meanwhile.
        QString text;
        QVERIFY(!client.Get(text));
        // A refused request must not call its callback either: this one would add false to the
        // list, and the comparison with a single true would fail.
        QVERIFY(!client.GetLater(FileTarget{dir.filePath("other.gif")}, [&](bool) { told << false; }));
        QTRY_COMPARE(told, QList<bool>{true});
        const QByteArray expected = QByteArray(1000, 'b') + QByteArray(1000, 'c') + QByteArray(1000, 'd');
        QCOMPARE(onDone, expected);
        QCOMPARE(client.Busy(), 0);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"banner.gif"});
        // The two refused requests must not have reached the server.
        QCOMPARE(server.requests, 1);
    }

    // Opening the target has to fail before anything is sent: the server knows /text and would
    // answer it, yet its count must stay at zero.
    void fileGetIntoMissingFolderFails()
    {
        FakeServer server;
        QTemporaryDir dir;
        HttpClient client;
        client.setURL(server.url("/text"));
        QVERIFY(!client.Get(FileTarget{dir.filePath("no/such/folder/file.txt")}));
        QCOMPARE(server.requests, 0);
        QCOMPARE(client.Busy(), 0);
    }

    // A text Get names the cap of its kind of reply: a reply at the cap is read, one a byte
    // over is a failure that leaves the text as it was, whether its length was declared or not.
    void textCapOfItsKind_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<qint64>("cap");
        QTest::addColumn<bool>("read");
        QTest::newRow("declared, at the cap") << "/sized-65536-declared" << qint64(65536) << true;
        QTest::newRow("declared, a byte over") << "/sized-65537-declared" << qint64(65536) << false;
        QTest::newRow("streamed, at the cap") << "/sized-65536-streamed" << qint64(65536) << true;
        QTest::newRow("streamed, a byte over") << "/sized-65537-streamed" << qint64(65536) << false;
        // Well below the 65536 of the other rows, so it shows that the cap passed in is applied
        // and not a fixed one.
        QTest::newRow("a small cap") << "/sized-17-declared" << qint64(16) << false;
        // The caller asks for twice the limit and the body is one byte over the limit. It would
        // fit the requested cap, so the failure shows that SizeLimit still bounds it.
        QTest::newRow("never above the size limit")
            << QStringLiteral("/sized-%1-streamed").arg(HttpClient::SizeLimit + 1) << HttpClient::SizeLimit * 2 << false;
    }
    void textCapOfItsKind()
    {
        QFETCH(QString, path);
        QFETCH(qint64, cap);
        QFETCH(bool, read);
        FakeServer server;
        HttpClient client;
        client.setURL(server.url(path));
        QString text = QStringLiteral("held text");
        QCOMPARE(client.Get(text, cap), read);
        // The size is read back from the path: "/sized-65536-declared" has "65536" as section 1,
        // so the text must be 65536 times 'x'.
        QCOMPARE(text, read ? QString(path.section('-', 1, 1).toInt(), QLatin1Char('x')) : QStringLiteral("held text"));
        QCOMPARE(client.Busy(), 0);
    }

    // Every broken reply: the targets stay as they were and the client is free again.
    void failedTransfers_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("404") << "/404";
        QTest::newRow("500") << "/500";
        QTest::newRow("empty body") << "/empty";
        QTest::newRow("connection closed without reply") << "/hangup";
        QTest::newRow("truncated body") << "/truncated";
        QTest::newRow("stall in the body") << "/stall";
        QTest::newRow("stall before the reply") << "/silent";
        QTest::newRow("declared length over the cap") << "/huge-declared";
        QTest::newRow("streamed body over the cap") << "/huge-stream";
        QTest::newRow("redirect to a local file") << "/redirect-file";
    }
    // One client goes through a text Get, a Get onto an existing file, a Get onto a new file and a
    // GetLater, all failing, and then a request that succeeds. Anything left over from one failure
    // would show in the next step.
    void failedTransfers()
    {
        QFETCH(QString, path);
        FakeServer server;
        HttpClient client;
        // Keeps the rows that stall short, since every one of the four failing requests has to run
        // into this limit.
        client.setTransferTimeout(500ms);
        client.setURL(server.url(path));

        QString text = QStringLiteral("held text");
        QElapsedTimer elapsed;
        elapsed.start();
        QVERIFY(!client.Get(text));
        QCOMPARE(text, QStringLiteral("held text"));
        QCOMPARE(client.Busy(), 0);
        QVERIFY2(elapsed.elapsed() < 5000, "a broken transfer must end within its time limit");

        QTemporaryDir dir;
        const QString file = dir.filePath("target.dat");
        WriteFile(file, "held file");
        QVERIFY(!client.Get(FileTarget{file}));
        QCOMPARE(ReadFile(file), QByteArray("held file"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"target.dat"});
        // A failure must also not create a file that was not there before, not even an empty one.
        const QString fresh = dir.filePath("fresh.dat");
        QVERIFY(!client.Get(FileTarget{fresh}));
        QVERIFY(!QFile::exists(fresh));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"target.dat"});
        // Without waiting, the same.
        QList<bool> told;
        // GetLater returns true because the transfer does start; its failure is reported only
        // through the callback, exactly once and with false.
        QVERIFY(client.GetLater(FileTarget{file}, [&](bool ok) { told << ok; }));
        QTRY_COMPARE_WITH_TIMEOUT(told, QList<bool>{false}, 5000);
        QCOMPARE(client.Busy(), 0);
        QCOMPARE(ReadFile(file), QByteArray("held file"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"target.dat"});

        // The same client serves the next request. The fake server may still be pushing the
        // rest of a refused body into the closed connection, so give it more than the short limit.
        client.setTransferTimeout(10s);
        client.setURL(server.url("/text"));
        QVERIFY(client.Get(text));
        QCOMPARE(text, QStringLiteral("héllo wörld"));
    }

    // A client told where redirects may lead follows them there and nowhere else.
    void redirectsOnlyWhereAllowed_data()
    {
        QTest::addColumn<bool>("allowed");
        QTest::newRow("allowed") << true;
        QTest::newRow("refused") << false;
    }
    void redirectsOnlyWhereAllowed()
    {
        QFETCH(bool, allowed);
        FakeServer server;
        HttpClient client;
        QList<QUrl> asked;
        // The list records each address the client asks about. It must be the resolved one: the
        // Location "/text" arrives here with scheme, address and port.
        client.setRedirectCheck([&](const QUrl &to) {
            asked << to;
            return allowed;
        });
        client.setURL(server.url("/redirect-text"));
        QString text = QStringLiteral("held");
        QCOMPARE(client.Get(text), allowed);
        QCOMPARE(text, allowed ? QStringLiteral("héllo wörld") : QStringLiteral("held"));
        QCOMPARE(asked, QList<QUrl>{QUrl(server.url("/text"))});
        // A refused redirect ends after the first request, so the address it leads to is never
        // contacted.
        QCOMPARE(server.requests, allowed ? 2 : 1);
        QCOMPARE(client.Busy(), 0);
    }

    // Redirects are followed a few steps at most, never back to an address asked already and
    // only where the client allows; any other ends the request as a failure.
    void redirectsAreBounded_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("asked");
        QTest::newRow("a single redirect") << "/one" << true << QStringList{"/one", "/text"};
        // Three redirects, /c3 to /c2 to /c1 to /text, are still followed.
        QTest::newRow("a chain as long as the limit") << "/c3" << true << QStringList{"/c3", "/c2", "/c1", "/text"};
        // One more step than the row above: the fourth redirect, from /c1 to /text, is refused, so
        // /c1 is the last address asked.
        QTest::newRow("a chain past the limit") << "/c4" << false << QStringList{"/c4", "/c3", "/c2", "/c1"};
        QTest::newRow("a loop to itself") << "/self" << false << QStringList{"/self"};
        // A fragment is not sent to the server, so "/fragment#top" would be the same request again
        // and has to count as an address already asked.
        QTest::newRow("a loop to itself with a fragment") << "/fragment" << false << QStringList{"/fragment"};
        QTest::newRow("a loop to itself by its whole address") << "/whole" << false << QStringList{"/whole"};
        QTest::newRow("a loop of two") << "/ping" << false << QStringList{"/ping", "/pong"};
        QTest::newRow("to a host not allowed") << "/away" << false << QStringList{"/away"};
    }
    void redirectsAreBounded()
    {
        QFETCH(QString, path);
        QFETCH(bool, ok);
        QFETCH(QStringList, asked);
        CannedHttpServer server;
        QVERIFY(server.listen());
        const QHash<QString, QString> redirects{
            {"/one", "/text"}, {"/c1", "/text"}, {"/c2", "/c1"}, {"/c3", "/c2"}, {"/c4", "/c3"},
            {"/self", "/self"}, {"/fragment", "/fragment#top"}, {"/whole", server.baseUrl() + "/whole"},
            {"/ping", "/pong"}, {"/pong", "/ping"},
            // The same server under another name.
            {"/away", QString(server.baseUrl() + "/text").replace("127.0.0.1", "localhost")}};
        // The reply is chosen anew for each request, which relies on its path already being the
        // last one in requests(). A path in the table redirects; any other, such as /text, gets
        // the final page.
        server.OnRequest = [&] {
            const QString to = redirects.value(server.requests().last());
            if (to.isEmpty())
                server.setReply(200, "landed");
            else
                server.setReply(302, "moved", "Location: " + to.toLatin1() + "\r\n");
        };
        HttpClient client;
        client.setTransferTimeout(5s);
        // Looks at the host alone, so it lets the loops and the long chain through. Those rows can
        // then fail only by the client's own bounds.
        client.setRedirectCheck([](const QUrl &to) { return to.host() == "127.0.0.1"; });
        client.setURL(server.baseUrl() + path);

        QString text = QStringLiteral("held");
        QCOMPARE(client.Get(text), ok);
        QCOMPARE(text, ok ? QStringLiteral("landed") : QStringLiteral("held"));
        QCOMPARE(server.requests(), asked);
        QCOMPARE(client.Busy(), 0);

        // The file Get below is checked against the same list of paths, so those recorded for the
        // text Get have to go first.
        server.clear();
        QTemporaryDir dir;
        const QString file = dir.filePath("target.dat");
        QCOMPARE(client.Get(FileTarget{file}), ok);
        QCOMPARE(ReadFile(file), ok ? QByteArray("landed") : QByteArray("<missing>"));
        QCOMPARE(server.requests(), asked);
    }

    // The time limit is 10 seconds and the bound below is 5, so a client that waited for the
    // missing body would fail the test even though its Get returns false.
    void sizeCapRefusesEarly()
    {
        // A declared length over the cap ends the transfer at the headers, not at the time limit.
        FakeServer server;
        HttpClient client;
        client.setTransferTimeout(10s);
        client.setURL(server.url("/huge-declared"));
        QString text;
        QElapsedTimer elapsed;
        elapsed.start();
        QVERIFY(!client.Get(text));
        QVERIFY(elapsed.elapsed() < 5000);
    }

    void onlyHttpAndHttps_data()
    {
        QTest::addColumn<QString>("url");
        QTest::newRow("ftp") << "ftp://127.0.0.1:%1/text";
        QTest::newRow("file") << "file:///etc/hostname";
        QTest::newRow("no scheme") << "127.0.0.1:%1/text";
        QTest::newRow("no host") << "http:///text";
        QTest::newRow("empty") << "";
        QTest::newRow("javascript") << "javascript:alert(1)";
    }
    void onlyHttpAndHttps()
    {
        QFETCH(QString, url);
        FakeServer server;
        HttpClient client;
        client.setURL(url.contains("%1") ? url.arg(server.url("").section(':', -1)) : url);
        QString text = QStringLiteral("held");
        QVERIFY(!client.Get(text));
        QCOMPARE(text, QStringLiteral("held"));
        QTemporaryDir dir;
        QVERIFY(!client.Get(FileTarget{dir.filePath("x")}));
        QVERIFY(!client.GetLater(FileTarget{dir.filePath("x")}, [](bool) { QFAIL("no transfer was started"); }));
        QVERIFY(!QFile::exists(dir.filePath("x")));
        // Runs the event loop for a moment, so that a request sent by mistake would reach the
        // server and be counted, and a callback told by mistake would fail the test.
        QTest::qWait(50);
        QCOMPARE(server.requests, 0);
        QVERIFY(!HttpClient::IsWebAddress(client.URL()));
        QVERIFY(HttpClient::IsWebAddress(server.url("/text")));
        // Schemes are compared without regard to case. The address is only examined; no request is
        // made to it.
        QVERIFY(HttpClient::IsWebAddress(QStringLiteral("HTTPS://example.com/")));
    }

    // Timers keep firing while a GET waits, and see the client busy.
    void timerFiresWhileBusy()
    {
        FakeServer server;
        HttpClient client;
        client.setURL(server.url("/slow"));
        QList<int> busySeen;
        QTimer timer;
        timer.setInterval(50);
        connect(&timer, &QTimer::timeout, this, [&] { busySeen << client.Busy(); });
        timer.start();
        QString text;
        QVERIFY(client.Get(text));
        timer.stop();
        QCOMPARE(text.size(), FakeServer::SlowLength);
        // The reply takes about 600 ms, room for some 12 ticks of 50 ms. Asking for 5 leaves slack
        // on a loaded machine and still proves that the loop kept running.
        QVERIFY2(busySeen.size() >= 5, qPrintable(QString::number(busySeen.size())));
        QVERIFY(!busySeen.contains(0));
        QCOMPARE(client.Busy(), 0);
    }

    // A request on a busy client is skipped; another client works meanwhile.
    void busyClientSkipsSecondRequest()
    {
        FakeServer server;
        HttpClient client;
        HttpClient other;
        client.setURL(server.url("/slow"));
        other.setURL(server.url("/text"));
        QString secondOnBusy = QStringLiteral("untouched");
        QString onOther;
        // Both results start as the opposite of what is expected, so the test also fails if the
        // timer never fires.
        bool secondResult = true;
        bool otherResult = false;
        // Fires inside the event loop of the Get below, before the first part of the slow body.
        // The call on the other client then waits in a loop nested in that one.
        QTimer::singleShot(100, this, [&] {
            // Changing the address in mid-transfer must not divert the running request: its text
            // still has to come out at SlowLength.
            client.setURL(server.url("/text"));
            secondResult = client.Get(secondOnBusy);
            otherResult = other.Get(onOther);
        });
        QString text;
        QVERIFY(client.Get(text));
        QCOMPARE(text.size(), FakeServer::SlowLength);
        QVERIFY(!secondResult);
        QCOMPARE(secondOnBusy, QStringLiteral("untouched"));
        QVERIFY(otherResult);
        QCOMPARE(onOther, QStringLiteral("héllo wörld"));
        QCOMPARE(server.requests, 2);   // the slow one and the other client's
    }

    void progressDuringTransfer()
    {
        FakeServer server;
        HttpClient client;
        client.setURL(server.url("/slow"));
        QList<QPair<qint64, qint64>> events;
        connect(&client, &HttpClient::Progress, this,
                [&](qint64 received, qint64 total) { events << qMakePair(received, total); });
        QString text;
        QVERIFY(client.Get(text));
        QVERIFY(events.size() >= 2);
        qint64 last = 0;
        // The first number of each event is a running sum and may not fall; the second is the
        // declared length, known from the first event on.
        for (const auto &[received, total] : events) {
            QCOMPARE(total, qint64(FakeServer::SlowLength));
            QVERIFY(received >= last);
            last = received;
        }
        // The first event has to come before the body is complete, so reporting once at the end
        // would not pass.
        QVERIFY(events.first().first < FakeServer::SlowLength);
        QCOMPARE(events.last().first, qint64(FakeServer::SlowLength));
    }

    // Abort ends a running transfer as a failure, even one that would have succeeded: the target
    // stays as it was and the client is free again. On an idle client it does nothing.
    void abortEndsTheTransfer_data()
    {
        QTest::addColumn<bool>("toFile");
        QTest::newRow("text") << false;
        QTest::newRow("file") << true;
    }
    void abortEndsTheTransfer()
    {
        QFETCH(bool, toFile);
        FakeServer server;
        HttpClient client;
        client.Abort();
        client.setURL(server.url("/slow"));
        QTemporaryDir dir;
        const QString path = dir.filePath("target");
        WriteFile(path, "held");
        int busyWhenAborted = 0;
        // The first part of the body leaves the server after 200 ms, so at 100 ms the transfer is
        // certainly unfinished. Busy() is noted just before the abort to prove it was still
        // running.
        QTimer::singleShot(100, this, [&] {
            busyWhenAborted = client.Busy();
            client.Abort();
        });
        QString text = QStringLiteral("held");
        // Each row uses just one of the two targets; the checks below cover both, and the unused
        // one must simply not change.
        QVERIFY(!(toFile ? client.Get(FileTarget{path}) : client.Get(text)));
        QVERIFY(busyWhenAborted != 0);
        QCOMPARE(client.Busy(), 0);
        QCOMPARE(text, QStringLiteral("held"));
        QCOMPARE(ReadFile(path), QByteArray("held"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"target"});

        // An abort applies to the running transfer only, so the next request on the same client
        // has to succeed.
        client.setURL(server.url("/text"));
        QVERIFY(client.Get(text));
        QCOMPARE(text, QStringLiteral("héllo wörld"));
    }

    // The client going away in the middle of its own transfer must not touch freed memory.
    void clientDestroyedDuringTransfer()
    {
        FakeServer server;
        auto *client = new HttpClient;
        client->setURL(server.url("/slow"));
        // The deletion happens inside the event loop that Get itself is running, so Get has to
        // come back with false without using its members any more. The pointer dangles afterwards
        // and must not be used again.
        QTimer::singleShot(100, this, [client] { delete client; });
        QString text = QStringLiteral("held");
        QVERIFY(!client->Get(text));
        QCOMPARE(text, QStringLiteral("held"));
    }

    // Nor in the middle of a transfer it does not wait for: `done` is never told.
    void clientDestroyedDuringALaterTransfer()
    {
        FakeServer server;
        QTemporaryDir dir;
        auto *client = new HttpClient;
        client->setURL(server.url("/slow"));
        bool told = false;
        QVERIFY(client->GetLater(FileTarget{dir.filePath("x")}, [&](bool) { told = true; }));
        QTest::qWait(100);
        delete client;
        // The slow reply is over about 600 ms after its request. Waiting longer than that gives a
        // transfer that survived its client time to write the file or call back.
        QTest::qWait(800);
        QVERIFY(!told);
        QVERIFY(!QFile::exists(dir.filePath("x")));
    }
};

QTEST_GUILESS_MAIN(TestHttpClient)
#include "tst_httpclient.moc"
