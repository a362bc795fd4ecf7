// The test switches under /_control/ and the request log.

#include "tests/server/ServerClient.h"

#include <QElapsedTimer>
#include <QTest>
#include <ctime>

using namespace standin;

namespace {
// Every expected run time below is worked out from this moment. Runs fall every six hours, so
// 12:30 UTC belongs to the 12:00 run, and Meta reports "1/15/2025 12:00:00 PM" until the clock is
// switched.
const Seconds Start = *ParseIsoUtc(QStringLiteral("2025-01-15T12:30:00Z"));
const QString Hosts = QStringLiteral("/skyvane/config/hosts.xml");
const QString Meta = QStringLiteral("/skyvane/data/forecast.asp?pc=10001&t=xml&d=meta");
} // namespace

// Each test flips a switch over HTTP, then fetches an ordinary page to see the effect, so both
// sides pass through the same server. That one server lives for the whole class and its switches
// outlast a test, which is why init() resets it first. Hosts serves as the probe for version, body
// and delay faults, Meta for the clock. A new switch must also be undone by the reset, or it leaks
// into the tests that follow.
class TestSwitches : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_server = std::make_unique<InProcessServer>(Start);
        QVERIFY(m_server->started());
    }

    // Qt Test runs this before each test function and each data row. If the reset fails, the test
    // is not run on leftover state.
    void init() { QVERIFY(m_server->control("/_control/reset")); }

    void version()
    {
        QVERIFY(m_server->control("/_control/version?set=1.10.00"));
        QCOMPARE(TagTexts(m_server->body(Hosts), "version"), QStringList{"1.10.00"});
        // An empty value is not the default: it drops the version tag and leaves the rest of the
        // table, as the single forecastserver tag shows. Only reset=1 brings 1.20.00 back.
        QVERIFY(m_server->control("/_control/version?set="));
        const QByteArray without = m_server->body(Hosts);
        QCOMPARE(TagTexts(without, "version").size(), 0);
        QCOMPARE(TagTexts(without, "forecastserver").size(), 1);
        QVERIFY(m_server->control("/_control/version?reset=1"));
        QCOMPARE(TagTexts(m_server->body(Hosts), "version"), QStringList{"1.20.00"});
    }

    void clock()
    {
        // One minute before a run boundary. 05:59 still belongs to the 00:00 run, and advancing 60
        // seconds reaches 06:00:00 exactly, which already counts as the new run.
        QVERIFY(m_server->control("/_control/clock?set=2025-03-01T05:59:00Z"));
        QCOMPARE(TagTexts(m_server->body(Meta), "Model_TS_UTC"), QStringList{"3/1/2025 12:00:00 AM"});
        QVERIFY(m_server->control("/_control/clock?advance=60"));
        QCOMPARE(TagTexts(m_server->body(Meta), "Model_TS_UTC"), QStringList{"3/1/2025 6:00:00 AM"});
        QCOMPARE(m_server->get("/_control/clock?set=tomorrow").status, 400);

        QVERIFY(m_server->control("/_control/clock?set=system"));
        const Seconds run = *ParseWireDate(TagTexts(m_server->body(Meta), "Model_TS_UTC").value(0));
        // Read after the reply, so the run cannot lie ahead of it. The newest run is less than six
        // hours old, and the extra 60 seconds cover a boundary passed between the reply and this
        // reading.
        const Seconds now = QDateTime::currentSecsSinceEpoch();
        QVERIFY(run <= now && now - run < 6 * Hour + 60);
    }

    void statusFault()
    {
        // Without times= the fault stays until cleared, hence the two 503 checks. The path is
        // given without a query and still matches Meta, which has one.
        QVERIFY(m_server->control("/_control/fault?path=/skyvane/data/forecast.asp&status=503"));
        QCOMPARE(m_server->get(Meta).status, 503);
        QCOMPARE(m_server->get(Meta).status, 503);
        QCOMPARE(m_server->get(Hosts).status, 200); // other paths are untouched
        QVERIFY(m_server->control("/_control/fault?path=/skyvane/data/forecast.asp&clear=1"));
        QCOMPARE(m_server->get(Meta).status, 200);
    }

    void faultForSomeRequests()
    {
        QVERIFY(m_server->control("/_control/fault?path=/skyvane/config/hosts.xml&status=500&times=2"));
        QCOMPARE(m_server->get(Hosts).status, 500);
        QCOMPARE(m_server->get(Hosts).status, 500);
        QCOMPARE(m_server->get(Hosts).status, 200);
    }

    // query= picks one kind of request of a page: the current conditions, not the meta data.
    void faultForOneQuery()
    {
        const QString current = QStringLiteral("/skyvane/data/forecast.asp?pc=10001&t=xml&d=current");
        // The equals sign inside the value is escaped as %3D, so the server receives d=current as
        // the text to look for.
        QVERIFY(m_server->control("/_control/fault?path=/skyvane/data/*&status=500&times=1&query=d%3Dcurrent"));
        // The request that does not match comes first on purpose: if it used up the single count,
        // the next one would get 200 instead of 500.
        QCOMPARE(m_server->get(Meta).status, 200);
        QCOMPARE(m_server->get(current).status, 500);
        QCOMPARE(m_server->get(current).status, 200); // used up
    }

    void prefixFault()
    {
        // The trailing star covers whatever lies below /skyvane/data/, here two different pages,
        // while Hosts under /skyvane/config/ stays reachable.
        QVERIFY(m_server->control("/_control/fault?path=/skyvane/data/*&status=404"));
        QCOMPARE(m_server->get(Meta).status, 404);
        QCOMPARE(m_server->get("/skyvane/data/bulletins.asp?pc=10001&t=xml").status, 404);
        QCOMPARE(m_server->get(Hosts).status, 200);
    }

    void emptyBody()
    {
        QVERIFY(m_server->control("/_control/fault?path=/skyvane/config/hosts.xml&body=empty"));
        const Fetched f = m_server->get(Hosts);
        // The transfer itself succeeds. An empty reply with status 200 is a different case from a
        // broken connection, where ok is false.
        QVERIFY(f.ok);
        QCOMPARE(f.status, 200);
        QVERIFY(f.body.isEmpty());
    }

    void garbledBody()
    {
        // The normal reply is fetched before the fault is set, because times=1 would otherwise be
        // spent on it.
        const QByteArray normal = m_server->body(Hosts);
        QVERIFY(m_server->control("/_control/fault?path=/skyvane/config/hosts.xml&body=garbled&times=1"));
        const Fetched f = m_server->get(Hosts);
        QCOMPARE(f.status, 200);
        // The length is kept while the content changes, so a client cannot detect the damage by
        // size and has to fail at parsing the XML.
        QCOMPARE(f.body.size(), normal.size());
        QVERIFY(f.body != normal);
        QVERIFY(!IsWellFormedXml(f.body));
        QCOMPARE(m_server->body(Hosts), normal);
    }

    void truncatedBody()
    {
        QVERIFY(m_server->control("/_control/fault?path=/skyvane/config/hosts.xml&body=truncated&times=1"));
        // Content-Length promises more than arrives before the connection closes: no complete reply.
        QVERIFY(!m_server->get(Hosts).ok);
        QVERIFY(m_server->get(Hosts).ok);
    }

    void delay()
    {
        // The delay is in milliseconds. The limit of 650 leaves 50 ms of slack below the requested
        // 700, and the same limit shows that the second request is not held up.
        QVERIFY(m_server->control("/_control/fault?path=/skyvane/config/hosts.xml&delay=700&times=1"));
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(m_server->get(Hosts).status, 200);
        QVERIFY(timer.elapsed() >= 650);
        timer.restart();
        QCOMPARE(m_server->get(Hosts).status, 200);
        QVERIFY(timer.elapsed() < 650);
    }

    void delayOutlastsTheClient()
    {
        QVERIFY(m_server->control("/_control/fault?path=/skyvane/config/hosts.xml&delay=3000&times=1"));
        // The short limit makes the client give up before the 3000 ms are over, so it sees a
        // failed request and not a late 200.
        QVERIFY(!m_server->get(Hosts, 1).ok);
    }

    void badSwitches_data()
    {
        // Qt Test stores a string literal in a row as a QString, so the column type here and in
        // QFETCH must be QString.
        QTest::addColumn<QString>("query");
        QTest::newRow("fault without path") << "/_control/fault?status=500";
        // HTTP status codes start at 100, so 99 is the nearest value below the range.
        QTest::newRow("status out of range") << "/_control/fault?path=/x&status=99";
        QTest::newRow("unknown body") << "/_control/fault?path=/x&body=odd";
        QTest::newRow("bulletin without zip") << "/_control/bulletin?type=TOR";
        QTest::newRow("bulletin minutes") << "/_control/bulletin?pc=10001&type=TOR&minutes=-5";
        QTest::newRow("advance not a number") << "/_control/clock?advance=soon";
    }

    void badSwitches()
    {
        QFETCH(QString, query);
        QCOMPARE(m_server->get(query).status, 400);
    }

    void requestLog()
    {
        QVERIFY(m_server->control("/_control/log?clear=1"));
        m_server->get(Hosts);
        // The log keeps the request as sent: the repeated pc, the escapes and the plus signs come
        // back undecoded. The next request does the same for an empty first parameter, and the
        // last shows that a page answered with 404 is logged too.
        m_server->get("/skyvane/data/forecast.asp?pc=10001&pc=60601&st=1%2F1%2F2000+0%3A00%3A00+AM&t=xml");
        m_server->get("/skyvane/data/bulletins.asp?&pc=60601&t=xml");
        m_server->get("/no/such/page?x=1");
        const QString log = QString::fromUtf8(m_server->body("/_control/log"));
        QCOMPARE(log, "/skyvane/config/hosts.xml\n"
                      "/skyvane/data/forecast.asp?pc=10001&pc=60601&st=1%2F1%2F2000+0%3A00%3A00+AM&t=xml\n"
                      "/skyvane/data/bulletins.asp?&pc=60601&t=xml\n"
                      "/no/such/page?x=1\n");
        QVERIFY(m_server->control("/_control/log?clear=1"));
        QCOMPARE(m_server->body("/_control/log"), QByteArray());
    }

    void requestLogWithTimes()
    {
        // The moments are the machine's monotonic clock, which another process can compare
        // with its own.
        const auto monotonicMicroseconds = [] {
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            // Widened before multiplying, so a 32-bit tv_sec cannot overflow. For example, 12 s
            // and 345678901 ns give 12345678 microseconds.
            return qint64(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
        };
        QVERIFY(m_server->control("/_control/log?clear=1"));
        const qint64 before = monotonicMicroseconds();
        m_server->get(Hosts);
        QTest::qWait(20);
        m_server->get(Meta);
        const qint64 after = monotonicMicroseconds();
        // Each line is the moment, a space and the request. The text ends with a newline, and
        // skipping empty parts keeps that from counting as a third line.
        const QStringList lines = QString::fromUtf8(m_server->body("/_control/log?times=1")).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0].section(' ', 1), Hosts);
        QCOMPARE(lines[1].section(' ', 1), Meta);
        const qint64 first = lines[0].section(' ', 0, 0).toLongLong();
        const qint64 second = lines[1].section(' ', 0, 0).toLongLong();
        // The 20 ms wait is 20000 microseconds, so the two moments must be at least that far apart
        // and both lie between the readings taken around the requests.
        QVERIFY2(before <= first && first + 20000 <= second && second <= after,
                 qPrintable(QStringLiteral("%1 %2 %3 %4").arg(before).arg(first).arg(second).arg(after)));
        // The plain log is unchanged by the times.
        QCOMPARE(QString::fromUtf8(m_server->body("/_control/log")), Hosts + "\n" + Meta + "\n");
    }

    void resetUndoesEverySwitch()
    {
        QVERIFY(m_server->control("/_control/version?set=2.00.00"));
        QVERIFY(m_server->control("/_control/clock?advance=86400"));
        QVERIFY(m_server->control("/_control/fault?path=/skyvane/config/hosts.xml&status=500"));
        QVERIFY(m_server->control("/_control/bulletin?pc=10001&type=SVR"));
        m_server->get(Hosts);
        QVERIFY(m_server->control("/_control/reset"));
        // Read from the state directly and before the fetches below, which would add entries of
        // their own.
        QCOMPARE(m_server->state().requestLog().size(), 0); // control calls are never logged
        QCOMPARE(TagTexts(m_server->body(Hosts), "version"), QStringList{"1.20.00"});
        // Had the advance of 86400 seconds survived, this would be the run of 1/16/2025.
        QCOMPARE(TagTexts(m_server->body(Meta), "Model_TS_UTC"), QStringList{"1/15/2025 12:00:00 PM"});
        QCOMPARE(TagTexts(m_server->body("/skyvane/data/bulletins.asp?pc=10001&t=xml"), "Type").size(), 0);
    }

    void unknownPathIsNotFound_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("elsewhere") << "/index.html";
        QTest::newRow("config folder") << "/skyvane/config/other.xml";
        QTest::newRow("catalogue of another variant") << "/skyvane/products/products.12z.sys.3";
        // An unknown control path gives 404, whereas a known one with bad arguments gives 400, as
        // in badSwitches.
        QTest::newRow("control") << "/_control/nothing";
    }

    void unknownPathIsNotFound()
    {
        QFETCH(QString, path);
        QCOMPARE(m_server->get(path).status, 404);
    }

private:
    // Empty until initTestCase() has run, and then shared by the tests.
    std::unique_ptr<InProcessServer> m_server;
};

// The generated main creates the application object before the test object, so the server is
// destroyed while the application still exists. The moc include must follow because the Q_OBJECT
// class is defined in this source file.
QTEST_MAIN(TestSwitches)
#include "tst_switches.moc"
