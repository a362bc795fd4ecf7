/*
 * Checks that the sector list and the product catalogue of one model run are fetched from a local
 * HTTP server and kept only when they read as the right file. Before each test the server is
 * reset, State() is cleared and the product host is pointed at the local server. A test then puts
 * a stamp in State().ModelServer, calls GetSectorList() and GetProductList(), and compares the
 * server's request log and the texts held in State(). The hour in the file names comes from that
 * stamp through CatalogueHour().
 */
#include "core/CatalogueFiles.h"
#include "core/WeatherState.h"
#include "tests/support/LocalServer.h"

#include <QTest>

class TestCatalogueFiles : public QObject
{
    Q_OBJECT

    LocalServer m_server;

    // Cuts the common path off the logged requests and drops those for other paths, keeping the
    // log's order. "/skyvane/products/sectors.06z.sys" comes back as "sectors.06z.sys".
    QStringList catalogueRequests()
    {
        QStringList sent;
        for (const QString &request : m_server.requestLog()) {
            if (request.startsWith("/skyvane/products/"))
                sent << request.mid(QStringLiteral("/skyvane/products/").size());
        }
        return sent;
    }

private slots:
    // One server serves the whole run; if it fails to start, Qt Test skips the test functions.
    void initTestCase() { QVERIFY(m_server.start()); }

    // Runs before each data row too. The rows compare the complete request log, so requests left
    // from an earlier row would make them fail. The host is set after State().reset() so that the
    // reset cannot undo it.
    void init()
    {
        QVERIFY(m_server.control("/_control/reset"));
        State().reset();
        State().Hosts.ProductServer = m_server.baseUrl() + "/skyvane/products/";
    }

    void hourOfTheModelRun_data()
    {
        QTest::addColumn<QString>("modelServer");
        QTest::addColumn<QString>("hour");
        QTest::newRow("00") << "1/15/2025" << "00";
        QTest::newRow("03") << "1/15/2025 3:00:00 AM" << "03";
        QTest::newRow("06") << "1/15/2025 6:00:00 AM" << "06";
        QTest::newRow("11") << "1/15/2025 11:59:59 AM" << "11";
        QTest::newRow("12") << "1/15/2025 12:00:00 PM" << "12";
        // Up to noon the hour is kept as it is, so 11:59:59 AM gives "11", but the hours after 12
        // that are tried here share the 18 run: 1 PM and 11 PM both give "18".
        QTest::newRow("13") << "1/15/2025 1:00:00 PM" << "18";
        QTest::newRow("18") << "1/15/2025 6:00:00 PM" << "18";
        QTest::newRow("23") << "1/15/2025 11:00:00 PM" << "18";
        QTest::newRow("no stamp yet") << "" << "";
        QTest::newRow("not a date") << "soon" << "";
    }
    void hourOfTheModelRun()
    {
        QFETCH(QString, modelServer);
        QFETCH(QString, hour);
        QCOMPARE(CatalogueHour(modelServer), hour);
    }

    void bothFilesOfTheRun_data()
    {
        QTest::addColumn<QString>("modelServer");
        QTest::addColumn<QString>("hour");
        QTest::newRow("06 UTC") << "1/15/2025 6:00:00 AM" << "06";
        QTest::newRow("13 UTC") << "1/15/2025 1:00:00 PM" << "18";
    }
    void bothFilesOfTheRun()
    {
        QFETCH(QString, modelServer);
        QFETCH(QString, hour);
        State().ModelServer = modelServer;
        GetSectorList();
        GetProductList();
        // Order counts here: the sector list must be asked for first. For the 1 PM row the
        // expected names are "sectors.18z.sys" and "products.18z.sys.4".
        QCOMPARE(catalogueRequests(),
                 (QStringList{"sectors." + hour + "z.sys", "products." + hour + "z.sys.4"}));
        // The direct get() comes after the log comparison, so this request cannot disturb it.
        QCOMPARE(State().SectorListText.toUtf8(), m_server.get("/skyvane/products/sectors." + hour + "z.sys"));
        QVERIFY(State().ProductCatalogueText.contains("<model>" + hour + "z</model>"));
    }

    void failedFetchKeepsHeldText_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("server error") << "status=500";
        QTest::newRow("empty body") << "body=empty";
        QTest::newRow("truncated body") << "body=truncated";
        QTest::newRow("garbled body with status 200") << "body=garbled";
    }
    void failedFetchKeepsHeldText()
    {
        QFETCH(QString, fault);
        // The wildcard makes the fault apply to both files, so one row covers both fetches.
        QVERIFY(m_server.control("/_control/fault?path=/skyvane/products/*&" + fault));
        State().ModelServer = "1/15/2025 12:00:00 PM";
        State().SectorListText = "held sectors";
        State().ProductCatalogueText = "held products";
        GetSectorList();
        GetProductList();
        // Two logged requests prove that the fetches were attempted; without this check the held
        // texts would also survive if nothing had been asked for.
        QCOMPARE(catalogueRequests().size(), 2);
        QCOMPARE(State().SectorListText, QStringLiteral("held sectors"));
        QCOMPARE(State().ProductCatalogueText, QStringLiteral("held products"));
    }

    // What may come back with status 200 in place of the file.
    void onlyTheRightFileIsKept_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("catalogue");
        QTest::addColumn<bool>("sectors");
        QTest::newRow("catalogue") << "<p><menu>Radar</menu><product>Reflectivity</product></p>" << true << false;
        QTest::newRow("sector list") << "<s><sector>200</sector><xmin>0</xmin></s>" << false << true;
        QTest::newRow("error page") << "<html><body>Service Unavailable</body></html>" << false << false;
        QTest::newRow("not XML") << "products.00z.sys.4 not found" << false << false;
        QTest::newRow("cut short") << "<p><menu>Radar</menu><product>Reflect" << false << false;
        // Well-formed XML is not enough: a menu without a product is no catalogue.
        QTest::newRow("categories without products") << "<p><menu>Radar</menu></p>" << false << false;
        QTest::newRow("empty") << "" << false << false;
    }
    void onlyTheRightFileIsKept()
    {
        QFETCH(QString, text);
        QFETCH(bool, catalogue);
        QFETCH(bool, sectors);
        QCOMPARE(ReadsAsProductCatalogue(text), catalogue);
        QCOMPARE(ReadsAsSectorList(text), sectors);
    }

    // With no stamp the hour is empty, so there is no file name to ask for. This relies on the
    // reset in init() leaving ModelServer without a date.
    void noModelRunFetchesNothing()
    {
        State().SectorListText = "held sectors";
        GetSectorList();
        GetProductList();
        QVERIFY(catalogueRequests().isEmpty());
        QCOMPARE(State().SectorListText, QStringLiteral("held sectors"));
    }
};

// The guiless main supplies a QCoreApplication, with no need for a display. The moc output is
// included below it because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestCatalogueFiles)
#include "tst_cataloguefiles.moc"
