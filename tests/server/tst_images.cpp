// Pictures: product frames for every code the catalogue uses, legends, and radar images with
// the exact colours the program recolours.

#include "tests/server/ServerClient.h"

#include "server/Catalogue.h"
#include "server/ColourScales.h"
#include "server/MapImages.h"
#include "server/Places.h"

#include <QImage>
#include <QSet>
#include <QTest>

using namespace standin;

namespace {
// Fetches pictures over HTTP from a server inside the test process, decodes them with QImage and
// checks status, size, exact colours and single pixels. Product frames are driven by the server's
// own catalogue: each row names a file and a sector, and the frame name is put together from the
// product's code and the run read from the catalogue reply. initTestCase must therefore run first,
// since it fills in the two run names. The tests share one server, apart from the radar scan test,
// which moves the clock and so starts its own.
const Seconds Now = *ParseIsoUtc(QStringLiteral("2025-01-20T00:30:00Z"));

QString Hour3(int hour) { return QStringLiteral("%1").arg(hour, 3, 10, QLatin1Char('0')); }

// A frame name as the program builds it for entry 1 (or the single picture) of a product.
QString FrameName(const CatalogueProduct &p, const QString &sector, const QString &model)
{
    const int code = p.code.toInt();
    // These codes belong to a single picture, so the name has no run and no hour; the other codes
    // give names such as fcsttemp.m05.00z.001.gif. toInt gives 0 for text that is not a number, so
    // such a code lands here too.
    if (code == 0 || code == 2 || code == 10)
        return p.file + "." + sector + "." + p.type;
    int hour = 1;
    switch (code) {
    case 1: hour = 0; break;
    case 3: hour = 1; break;
    // The hour is chosen so that the frame falls at 00 or 12 UTC: 00z plus 12 is 12 UTC, and 06z
    // plus 18 is 00 UTC.
    case 4: hour = 12 + (model == "00z" || model == "12z" ? 0 : 6); break;
    case 5: hour = 12; break;
    case 6: hour = 18; break;
    case 7: hour = 24; break;
    case 8: hour = 30; break;
    case 9: hour = 60; break;
    }
    return p.file + "." + sector + "." + model + "." + Hour3(hour) + "." + p.type;
}

// Collects the distinct colours. Format_RGB32 gives four bytes per pixel, which the cast to QRgb
// needs, while a decoded GIF may be palette based. The alpha byte is set so that the values
// compare equal to opaque colours from qRgb.
QSet<QRgb> Colours(const QImage &image)
{
    QSet<QRgb> out;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            out.insert(row[x] | 0xff000000u);
    }
    return out;
}
} // namespace

class TestImages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_server = std::make_unique<InProcessServer>(Now);
        QVERIFY(m_server->started());
        const QByteArray catalogue = m_server->body("/skyvane/products/products.00z.sys.4");
        m_model = TagTexts(catalogue, "model").value(0);
        m_modelx = TagTexts(catalogue, "modelx").value(0);
        // Later tests write 00z into frame names directly, so the run must be the one that belongs
        // to 00:30 UTC.
        QCOMPARE(m_model, "00z");
    }

    void productFrames_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("sector");
        for (const CatalogueProduct &p : CatalogueProducts()) {
            if (p.field == MapField::None)
                continue;
            QTest::addRow("%s national", qPrintable(p.file)) << p.file << "200";
            // Products with id s are asked for an s sector and the others for an m sector, because
            // a sector of another letter gets a 404, as wrongFrameNames checks.
            QTest::addRow("%s regional", qPrintable(p.file)) << p.file << (p.id == "s" ? "s02" : "m05");
        }
    }

    void productFrames()
    {
        QFETCH(QString, file);
        QFETCH(QString, sector);
        const CatalogueProduct &p = *MapProductByFile(file);
        const QString name = FrameName(p, sector, m_model);
        const Fetched f = m_server->get("/skyvane/images/" + name);
        QCOMPARE(f.status, 200);
        QCOMPARE(f.contentType, p.type == "png" ? QString("image/png") : QString("image/gif"));
        QImage image;
        QVERIFY(image.loadFromData(f.body, p.type.toUpper().toLatin1()));
        QCOMPARE(image.size(), QSize(MapWidth, MapHeight));
        if (p.type != "gif")
            return;
        // Drawn without antialiasing: only the colours of the product's scale and the overlay.
        QSet<QRgb> allowed = {Black, White, Grid, NoEcho};
        for (const ColourStep &s : MapScale(p.field))
            allowed.insert(s.colour);
        const QSet<QRgb> used = Colours(image);
        // A blank frame would pass the comparison below, so at least four different colours are
        // required first.
        QVERIFY2(used.size() > 3, qPrintable(name));
        QVERIFY2((used - allowed).isEmpty(), qPrintable(name));
    }

    void framesBeyondHour66UseTheLongRangeRun()
    {
        // The 12-hour product past hour 66 and the daily products past 66 name the second run.
        QCOMPARE(m_server->get("/skyvane/images/temp12hr.m05." + m_modelx + ".084.gif").status, 200);
        QCOMPARE(m_server->get("/skyvane/images/highs.m05." + m_modelx + ".108.gif").status, 200);
        // 06z is not the current run at this clock, yet its frame for hour 66 must still be
        // served.
        QCOMPARE(m_server->get("/skyvane/images/fcstradar.m03.06z.066.gif").status, 200);
    }

    void wrongFrameNames_data()
    {
        QTest::addColumn<QString>("name");
        // The first six rows each change one part of fcsttemp.m05.00z.001.gif; the remaining ones
        // mix up the kinds of name.
        QTest::newRow("unknown product") << "nothing.m05.00z.001.gif";
        QTest::newRow("other extension") << "fcsttemp.m05.00z.001.png";
        QTest::newRow("sector of another letter") << "fcsttemp.s01.00z.001.gif";
        QTest::newRow("unknown sector") << "fcsttemp.m99.00z.001.gif";
        QTest::newRow("no such run") << "fcsttemp.m05.03z.001.gif";
        QTest::newRow("hour of two digits") << "fcsttemp.m05.00z.01.gif";
        QTest::newRow("single name for a forecast") << "fcsttemp.m05.gif";
        QTest::newRow("forecast name for a single picture") << "curtemp.m05.00z.001.gif";
        QTest::newRow("planner") << "hplanner.m05.htm";
    }

    void wrongFrameNames()
    {
        QFETCH(QString, name);
        QCOMPARE(m_server->get("/skyvane/images/" + name).status, 404);
    }

    void placesSitWhereTheProjectionPutsThem()
    {
        const QByteArray gif = m_server->body("/skyvane/images/fcsttemp.200.00z.006.gif");
        QImage image;
        QVERIFY(image.loadFromData(gif, "GIF"));
        for (const char *zip : {"80202", "33130", "98101"}) {
            const Place &place = *PlaceByZip(zip);
            // MapPixel takes longitude before latitude, and toPoint rounds to the nearest whole
            // pixel. The picture must be white there.
            const QPoint at = MapPixel(*SectorById("200"), place.longitude, place.latitude).toPoint();
            QCOMPARE(image.pixel(at) | 0xff000000u, White);
        }
    }

    void sameFrameSameBytes()
    {
        const QString path = "/skyvane/images/fcstradar.m05.00z.012.gif";
        QCOMPARE(m_server->body(path), m_server->body(path));
    }

    void legends_data()
    {
        QTest::addColumn<QString>("file");
        for (const CatalogueProduct &p : CatalogueProducts())
            if (p.field != MapField::None)
                QTest::newRow(qPrintable(p.file)) << p.file;
    }

    void legends()
    {
        QFETCH(QString, file);
        const QByteArray hosts = m_server->body("/skyvane/config/hosts.xml");
        // get() wants a path, so the base URL is cut off the address. The next line adds legends/
        // without a slash in front, so the address in hosts.xml has to end in one.
        const QString fileServer = TagTexts(hosts, "fileserver").value(0).mid(m_server->baseUrl().size());
        const Fetched f = m_server->get(fileServer + "legends/" + file + "_legend.gif");
        QCOMPARE(f.status, 200);
        QImage image;
        QVERIFY(image.loadFromData(f.body, "GIF"));
        QCOMPARE(image.size(), QSize(554, 35));
    }

    void legendAddresses()
    {
        // %5C is an encoded backslash, which the server must accept as a separator just like a
        // slash.
        QCOMPARE(m_server->get("/skyvane/files/legends%5Cfcsttemp_legend.gif").status, 200);
        QCOMPARE(m_server->get("/skyvane/files/legends/nothing_legend.gif").status, 404);
        QCOMPARE(m_server->get("/skyvane/files/legends/hplanner_legend.gif").status, 404);
    }

    void radar_data()
    {
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("site");
        QTest::newRow("reflectivity") << "DS.p19r0" << "kokx";
        QTest::newRow("1-hour") << "DS.78ohp" << "ktlx";
        QTest::newRow("storm total") << "DS.80stp" << "phmo";
        QTest::newRow("upper-case site") << "DS.p19r0" << "KLOT";
    }

    void radar()
    {
        QFETCH(QString, product);
        QFETCH(QString, site);
        const Fetched f = m_server->get("/nexrad/radar/images/" + product + "/SI." + site + "/latest.gif");
        QCOMPARE(f.status, 200);
        QCOMPARE(f.contentType, QString("image/gif"));
        QVERIFY(f.body.startsWith("GIF8"));
        QImage image;
        QVERIFY(image.loadFromData(f.body, "GIF"));
        QCOMPARE(image.size(), QSize(600, 550));
        // The three colours the program recolours are there, exactly.
        const QSet<QRgb> used = Colours(image);
        QVERIFY(used.contains(qRgb(0, 0, 0)));
        QVERIFY(used.contains(qRgb(0, 139, 0)));
        QVERIFY(used.contains(qRgb(205, 0, 0)));
        // The site sits at the centre pixel, marked in white.
        QCOMPARE(image.pixel(300, 275) | 0xff000000u, White);
    }

    void radarAddressesOfTheLookup()
    {
        const QByteArray lookup = m_server->body("/skyvane/data/location_setup.asp?pc=30303&t=xml");
        // Unlike the file server's, this address is expected without a slash at the end, so the
        // path added below starts with one.
        const QString server = TagTexts(lookup, "nws_radar_server").value(0).mid(m_server->baseUrl().size());
        const QString site = TagTexts(lookup, "radar_station_code").value(0).toLower();
        QCOMPARE(m_server->get(server + "/radar/images/DS.p19r0/SI." + site + "/latest.gif").status, 200);
    }

    void radarScansEveryFiveMinutes()
    {
        InProcessServer server(Now);
        QVERIFY(server.started());
        const QString path = "/nexrad/radar/images/DS.p19r0/SI.kokx/latest.gif";
        const QByteArray first = server.body(path);
        // The clock starts at 00:30:00, on a five-minute mark. After 240 seconds it is 00:34:00
        // and the picture must be unchanged; 60 more make 00:35:00 and a new scan. The start
        // matters: from 00:32:00 the first step would already cross a mark.
        QVERIFY(server.control("/_control/clock?advance=240"));
        QCOMPARE(server.body(path), first);
        QVERIFY(server.control("/_control/clock?advance=60"));
        QVERIFY(server.body(path) != first);
    }

    void unknownRadar_data()
    {
        QTest::addColumn<QString>("path");
        // Each row spoils one part of DS.p19r0/SI.kokx/latest.gif, an address the radar test sees
        // served, so each 404 has a single cause.
        QTest::newRow("unknown site") << "/nexrad/radar/images/DS.p19r0/SI.kxxx/latest.gif";
        QTest::newRow("unknown product") << "/nexrad/radar/images/DS.p20r0/SI.kokx/latest.gif";
        QTest::newRow("site of five letters") << "/nexrad/radar/images/DS.p19r0/SI.kokxx/latest.gif";
        QTest::newRow("older picture") << "/nexrad/radar/images/DS.p19r0/SI.kokx/previous.gif";
    }

    void unknownRadar()
    {
        QFETCH(QString, path);
        QCOMPARE(m_server->get(path).status, 404);
    }

private:
    std::unique_ptr<InProcessServer> m_server;
    QString m_model;
    QString m_modelx;
};

QTEST_MAIN(TestImages)
#include "tst_images.moc"
