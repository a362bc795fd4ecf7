/*
 * Runs the three HTTP wrappers and GetXML against a local server and checks what reaches a text or
 * file target, when a dial is logged and what a busy client does. The wrappers share the clients,
 * the options in State() and the autodial log, so init puts all of these back before each test.
 * Delays and broken replies are set on the server for one path at a time. Timers still fire while
 * a wrapper waits for its reply, which is how the busy tests start a second request in the middle
 * of the first.
 */
#include "core/HttpClients.h"
#include "core/HttpFetch.h"
#include "core/Registry.h"
#include "core/WeatherState.h"
#include "platform/InternetAutodial.h"
#include "tests/support/LocalServer.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace std::chrono_literals;

namespace {

const QString HostsPath = QStringLiteral("/skyvane/config/hosts.xml");
const QString SectorsPath = QStringLiteral("/skyvane/products/sectors.00z.sys");
const QString UpdatePath = QStringLiteral("/skyvane/update/skyvupdate.exe");

// The three main-window wrappers by number: 0 HttpGetText, 1 HttpDataGet, 2 HttpRadarGet.
void Wrapper(int which, const QString &url, QString &target)
{
    switch (which) {
    case 0: HttpGetText(url, target); break;
    case 1: HttpDataGet(url, target); break;
    default: HttpRadarGet(url, target); break;
    }
}

void Wrapper(int which, const QString &url, const FileTarget &target)
{
    switch (which) {
    case 0: HttpGetText(url, target); break;
    case 1: HttpDataGet(url, target); break;
    default: HttpRadarGet(url, target); break;
    }
}

// The numbers must agree with those in Wrapper, because the timeouts and Busy() checks rely on
// both meaning the same client.
HttpClient &ClientOf(int which)
{
    switch (which) {
    case 0: return *HttpClients().Http;
    case 1: return *HttpClients().HttpData;
    default: return *HttpClients().HttpRadar;
    }
}

QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    // The marker tells a file that is not there from one that is there but empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void AddWrapperRows()
{
    QTest::addColumn<int>("wrapper");
    QTest::newRow("HttpGetText") << 0;
    QTest::newRow("HttpDataGet") << 1;
    QTest::newRow("HttpRadarGet") << 2;
}

} // namespace

class TestHttpFetch : public QObject
{
    Q_OBJECT

    LocalServer m_server;
    std::unique_ptr<QTemporaryDir> m_home;

    QString url(const QString &path) const { return m_server.baseUrl() + path; }

private slots:
    // The server is started once for the whole class and has to be up before init, which sends it
    // a control request.
    void initTestCase() { QVERIFY(m_server.start()); }

    void init()
    {
        // Replacing the object removes the previous test's folder. With XDG_CONFIG_HOME on the new
        // one, an option stored by one test is not found by the next.
        m_home = std::make_unique<QTemporaryDir>();
        qputenv("XDG_CONFIG_HOME", m_home->path().toUtf8());
        State().reset();
        State().AutoConnect = QStringLiteral("1");
        InternetAutodialLog() = {};
        // The clients outlive a test, and failuresLeaveTargets cuts their timeout to 500 ms.
        // Without this the 800 ms reply in busyClientDropsRequest would run into that limit.
        for (int which = 0; which < 3; ++which)
            ClientOf(which).setTransferTimeout(HttpClient::DefaultTransferTimeout);
        QVERIFY(m_server.control("/_control/reset"));
    }

    void textAndFileTargets_data() { AddWrapperRows(); }
    void textAndFileTargets()
    {
        QFETCH(int, wrapper);
        QString text;
        Wrapper(wrapper, url(HostsPath), text);
        QVERIFY(text.contains("<version>1.20.00</version>"));

        const QString file = m_home->filePath("update.bin");
        Wrapper(wrapper, url(UpdatePath), FileTarget{file});
        // The file must match byte for byte what the server hands out for the same path.
        QCOMPARE(ReadFile(file), m_server.get(UpdatePath));
        // One dial for the text request and one for the file request.
        QCOMPARE(InternetAutodialLog().Calls, 2);
    }

    // A broken reply leaves both kinds of target as they were, and the client free.
    void failuresLeaveTargets_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("404") << "status=404";
        QTest::newRow("empty body") << "body=empty";
        QTest::newRow("truncated body") << "body=truncated";
        QTest::newRow("stall") << "delay=3000";
    }
    void failuresLeaveTargets()
    {
        QFETCH(QString, fault);
        // The fault stays in force for all six requests of the loop below, two for each client.
        QVERIFY(m_server.control("/_control/fault?path=" + SectorsPath + "&" + fault));
        for (int which = 0; which < 3; ++which) {
            HttpClient &client = ClientOf(which);
            // With a limit of 500 ms the 3000 ms stall ends as a timeout; the other faults do not
            // need it.
            client.setTransferTimeout(500ms);
            QString text = QStringLiteral("held");
            Wrapper(which, url(SectorsPath), text);
            // "held" would be gone if the wrapper cleared its target before it knew the outcome.
            QCOMPARE(text, QStringLiteral("held"));
            const QString file = m_home->filePath("sectors.txt");
            // All three clients use the same file name, so each starts without it.
            QFile::remove(file);
            Wrapper(which, url(SectorsPath), FileTarget{file});
            QVERIFY(!QFile::exists(file));
            QCOMPARE(client.Busy(), 0);
        }
    }

    void dialFlag_data()
    {
        QTest::addColumn<QString>("autoConnect");
        QTest::addColumn<int>("flag");
        QTest::newRow("1") << "1" << Autodial::ForceUnattended;
        // The option is compared as a number: blanks around the 1 do not matter, while empty text
        // or "yes" does not count as 1.
        QTest::newRow("number 1 with blanks") << " 1 " << Autodial::ForceUnattended;
        QTest::newRow("0") << "0" << Autodial::ForceOnline;
        QTest::newRow("empty before the options load") << "" << Autodial::ForceOnline;
        QTest::newRow("not a number") << "yes" << Autodial::ForceOnline;
    }
    void dialFlag()
    {
        QFETCH(QString, autoConnect);
        QFETCH(int, flag);
        State().AutoConnect = autoConnect;
        for (int which = 0; which < 3; ++which) {
            // Emptied for each wrapper so that one call is expected every time.
            InternetAutodialLog() = {};
            QString text;
            Wrapper(which, url(HostsPath), text);
            QCOMPARE(InternetAutodialLog().Calls, 1);
            QCOMPARE(InternetAutodialLog().LastFlag, flag);
        }
    }

    // While one client's request runs, a request on that client is dropped (no dial, target
    // untouched) and the other two clients go on.
    void busyClientDropsRequest_data() { AddWrapperRows(); }
    void busyClientDropsRequest()
    {
        QFETCH(int, wrapper);
        QVERIFY(m_server.control("/_control/fault?path=" + SectorsPath + "&delay=800"));
        QString texts[3];
        QString xml;
        // Stays at -1 if the timer never fires, so the comparison with 0 below also proves that
        // the callback ran.
        int dialsDuringDropped = -1;
        // At 200 ms the slow request, held for 800 ms, is still under way, so this callback runs
        // inside the Wrapper call further down.
        QTimer::singleShot(200, this, [&] {
            QVERIFY(ClientOf(wrapper).Busy() != 0);
            const int before = InternetAutodialLog().Calls;
            Wrapper(wrapper, url(HostsPath), texts[wrapper]);
            // GetXML goes through the same client as HttpGetText, so it can only be dropped in
            // that row; in the other rows xml is never asked for.
            if (wrapper == 0)
                GetXML(url(HostsPath), xml);
            // Counted before the other two clients run, since their own dials would be included
            // otherwise.
            dialsDuringDropped = InternetAutodialLog().Calls - before;
            for (int other = 0; other < 3; ++other) {
                if (other != wrapper)
                    Wrapper(other, url(HostsPath), texts[other]);
            }
        });
        QString slow;
        Wrapper(wrapper, url(SectorsPath), slow);
        // The first request must still deliver its reply after the dropped one.
        QVERIFY(slow.contains("sector"));
        QCOMPARE(dialsDuringDropped, 0);
        QVERIFY(texts[wrapper].isEmpty());
        QVERIFY(xml.isEmpty());
        for (int other = 0; other < 3; ++other) {
            if (other != wrapper)
                QVERIFY2(texts[other].contains("<hosts>"), qPrintable(QString::number(other)));
        }
        // Only the two free clients fetched this path; a third entry would mean that the dropped
        // request reached the server.
        QCOMPARE(m_server.requestLog().count(HostsPath), 2);
    }

    // GetXML reads the stored option first; every wrapper then dials by it.
    void getXmlRereadsStoredAutoConnect_data()
    {
        QTest::addColumn<QString>("stored");      // "-" for no stored value
        QTest::addColumn<QString>("autoConnect");
        QTest::addColumn<int>("flag");
        QTest::newRow("changed to 0") << "0" << "0" << Autodial::ForceOnline;
        QTest::newRow("1") << "1" << "1" << Autodial::ForceUnattended;
        QTest::newRow("never stored") << "-" << "1" << Autodial::ForceUnattended;
    }
    void getXmlRereadsStoredAutoConnect()
    {
        QFETCH(QString, stored);
        QFETCH(QString, autoConnect);
        QFETCH(int, flag);
        if (stored != "-")
            QCOMPARE(WriteRegistryValue("HKCU", "Software\\Quarrow\\Skyvane\\Options", "AutoConnect", "S", stored), 0);
        // Memory starts with the opposite of the stored value, so the expected result can only
        // come from the re-read. With nothing stored it goes from "0" to "1", which shows that the
        // default is 1.
        State().AutoConnect = stored == "0" ? QStringLiteral("1") : QStringLiteral("0");
        QString xml;
        GetXML(url(HostsPath), xml);
        QVERIFY(xml.contains("<hosts>"));
        QCOMPARE(State().AutoConnect, autoConnect);
        QCOMPARE(InternetAutodialLog().LastFlag, flag);
        // The wrappers do not read the store here; they dial by the value GetXML left in State().
        for (int which = 0; which < 3; ++which) {
            QString text;
            Wrapper(which, url(HostsPath), text);
            QCOMPARE(InternetAutodialLog().LastFlag, flag);
        }
    }

    void getXmlOnBusyClientReadsNothing()
    {
        // Busy: not even the stored option is read.
        QCOMPARE(WriteRegistryValue("HKCU", "Software\\Quarrow\\Skyvane\\Options", "AutoConnect", "S", "0"), 0);
        QVERIFY(m_server.control("/_control/fault?path=" + SectorsPath + "&delay=500"));
        QString xml;
        // Fires 100 ms into a request that is held for 500 ms.
        QTimer::singleShot(100, this, [&] { GetXML(url(HostsPath), xml); });
        QString slow;
        HttpGetText(url(SectorsPath), slow);
        QVERIFY(xml.isEmpty());
        QCOMPARE(State().AutoConnect, QStringLiteral("1"));
        // The one dial belongs to the slow request.
        QCOMPARE(InternetAutodialLog().Calls, 1);
    }
};

QTEST_GUILESS_MAIN(TestHttpFetch)
#include "tst_httpfetch.moc"
