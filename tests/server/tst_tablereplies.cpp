// The server table, the update file and its signature, the profile report, the location
// lookup, bulletins, messages, and the catalogue and sector files.

#include "tests/server/ServerClient.h"

#include "server/Catalogue.h"
#include "server/MapPlane.h"
#include "server/Places.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QRegularExpression>
#include <QTest>
#include <openssl/evp.h>

using namespace standin;

namespace {
// The server's clock is set to this moment, so bulletin times and the message windows can be
// compared with fixed values.
const Seconds Now = *ParseIsoUtc(QStringLiteral("2025-01-15T12:30:00Z"));

// A file that cannot be opened gives an empty array, the same as an empty file. Callers therefore
// check what they got, such as the 32-byte length of the public key.
QByteArray ReadFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns true only when the signature belongs to exactly these bytes. A key that OpenSSL refuses,
// for example one of the wrong length, counts as a failed check.
bool VerifyEd25519(const QByteArray &data, const QByteArray &signature, const QByteArray &rawPublicKey)
{
    EVP_PKEY *key = EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                                reinterpret_cast<const unsigned char *>(rawPublicKey.constData()),
                                                size_t(rawPublicKey.size()));
    if (!key)
        return false;
    EVP_MD_CTX *ctx = EVP_MD_CTX_new();
    // Ed25519 takes no separate digest, so the digest argument is null and the whole message goes
    // in with one call. Both functions return 1 on success and zero or a negative value otherwise,
    // so the comparison with 1 matters: a plain truth test would accept an error of -1.
    const bool ok = EVP_DigestVerifyInit(ctx, nullptr, nullptr, nullptr, key) == 1
        && EVP_DigestVerify(ctx, reinterpret_cast<const unsigned char *>(signature.constData()), size_t(signature.size()),
                            reinterpret_cast<const unsigned char *>(data.constData()), size_t(data.size())) == 1;
    // The result is already stored, so the context and the key are released on success and failure
    // alike.
    EVP_MD_CTX_free(ctx);
    EVP_PKEY_free(key);
    return ok;
}
} // namespace

// The tests fetch replies from one in-process server and compare them with each other, with the
// Places() table and with the fixed clock. Many replies are read as parallel lists: TagTexts gives
// the values of one tag in document order, and index i in two lists is taken to mean the same
// entry. That holds only while each entry carries each tag, so the tests on catalogue, sector and
// message files compare list sizes as well. Addresses in a reply are full ones and lose the
// server's base URL before they are fetched.
class TestTableReplies : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_server = std::make_unique<InProcessServer>(Now);
        QVERIFY(m_server->started());
    }

    // Bulletins and clock changes made by one test would show up in the next, so the state is
    // reset directly, without a request.
    void init() { m_server->state().reset(); }

    void hostsTablePointsBackAtTheServer()
    {
        const QByteArray hosts = m_server->body("/skyvane/config/hosts.xml");
        QCOMPARE(TagTexts(hosts, "version"), QStringList{"1.20.00"});
        QCOMPARE(TagTexts(hosts, "messageinterval").size(), 1);
        QVERIFY(TagTexts(hosts, "messageinterval")[0].toInt() > 0);
        // Each role must occur once and point at this server. An address elsewhere would send a
        // client away from the test server.
        for (const char *role : {"fileserver", "productserver", "userserver", "messageserver", "forecastserver", "imageserver",
                                 "updateserver", "helpserver", "supportserver", "shareserver"}) {
            const QStringList value = TagTexts(hosts, role);
            QCOMPARE(value.size(), 1);
            QVERIFY2(value[0].startsWith(m_server->baseUrl() + "/"), role);
        }
        // The client appends its parameters straight to this address, as everyRoleAnswers() does
        // with "id=abc", so the question mark has to be part of it.
        QVERIFY(TagTexts(hosts, "userserver")[0].endsWith('?'));
    }

    void everyRoleAnswers()
    {
        const QByteArray hosts = m_server->body("/skyvane/config/hosts.xml");
        // Cuts the base URL off the front, since get() is given a path. The index 0 relies on the
        // role being present, which hostsTablePointsBackAtTheServer() checks.
        auto path = [&](const char *role) { return TagTexts(hosts, role)[0].mid(m_server->baseUrl().size()); };
        QCOMPARE(m_server->get(path("userserver") + "id=abc&email=a%40b.example&opt=1&version=4").status, 200);
        // The roles end in different places: this one is a file name awaiting its suffix,
        // forecastserver and productserver are folders, and updateserver is complete as it stands.
        QCOMPARE(m_server->get(path("messageserver") + ".4").status, 200);
        QCOMPARE(m_server->get(path("forecastserver") + "forecast.asp?pc=10001&t=xml&d=meta").status, 200);
        QCOMPARE(m_server->get(path("productserver") + "products.12z.sys.4").status, 200);
        QCOMPARE(m_server->get(path("updateserver")).status, 200);
    }

    void updateFileIsSignedWithTheTestKey()
    {
        const QByteArray hosts = m_server->body("/skyvane/config/hosts.xml");
        // With no signature tag, value(0) gives an empty string, so the size check below fails
        // instead of an index going out of range. An Ed25519 signature has 64 bytes and its public
        // key 32.
        const QByteArray signature = QByteArray::fromBase64(TagTexts(hosts, "signature").value(0).toLatin1());
        QCOMPARE(signature.size(), 64);
        const QByteArray file = m_server->body("/skyvane/update/skyvupdate.exe");
        QVERIFY(!file.isEmpty());
        const QByteArray publicKey = QByteArray::fromBase64(
            ReadFile(QDir::cleanPath(SKYVANE_FIXTURES "/../../server/test-keys/update-test-key.pub.b64")).trimmed());
        QCOMPARE(publicKey.size(), 32);
        QVERIFY(VerifyEd25519(file, signature, publicKey));
        QByteArray changed = file;
        // One changed byte must make the check fail. Without this, a verifier that accepted
        // everything would pass the test.
        changed[0] = 'X';
        QVERIFY(!VerifyEd25519(changed, signature, publicKey));

        // The program's default public key is this test key.
        const QString cache = QString::fromUtf8(ReadFile(SKYVANE_BINARY_DIR "/CMakeCache.txt"));
        // Captures the cached value up to the first blank or line end. A missing cache file or
        // entry leaves the capture empty, which cannot equal the encoded 32-byte key.
        const QRegularExpression entry(QStringLiteral("SKYVANE_UPDATE_PUBLIC_KEY:STRING=(\\S*)"));
        QCOMPARE(entry.match(cache).captured(1).toLatin1(), publicKey.toBase64());
    }

    void lookup_data()
    {
        // An empty zip column means that no place is expected.
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("zip");
        QTest::newRow("zip") << "pc=85004" << "85004";
        QTest::newRow("two-word city") << "city=San%20Francisco&state=CA" << "94102";
        QTest::newRow("city in other case") << "city=salt%20lake%20city&state=UT" << "84101";
        QTest::newRow("unknown zip") << "pc=00000" << "";
        QTest::newRow("empty zip") << "pc=" << "";
        // Phoenix is a known city name, but the state has to match too, so this finds nothing.
        QTest::newRow("city in another state") << "city=Phoenix&state=TX" << "";
    }

    void lookup()
    {
        QFETCH(QString, query);
        QFETCH(QString, zip);
        const QByteArray reply = m_server->body("/skyvane/data/location_setup.asp?" + query + "&t=xml");
        QVERIFY(IsWellFormedXml(reply));
        // A failed lookup is still a well-formed reply. It just carries no postal_code, and there
        // is no place to compare with.
        if (zip.isEmpty()) {
            QCOMPARE(TagTexts(reply, "postal_code").size(), 0);
            return;
        }
        // The expected values come from the server's own place table, so changes to a city or
        // radar site need no edit here. The zip codes named in the rows must stay in that table,
        // because the pointer is used unchecked.
        const Place *place = PlaceByZip(zip);
        QCOMPARE(TagTexts(reply, "postal_code"), QStringList{zip});
        QCOMPARE(TagTexts(reply, "city"), QStringList{place->city});
        QCOMPARE(TagTexts(reply, "dst_ind"), QStringList{place->dst ? "1" : "0"});
        QCOMPARE(TagTexts(reply, "radar_station_code"), QStringList{place->radarSite});
        QCOMPARE(TagTexts(reply, "nws_radar_server"), QStringList{m_server->baseUrl() + "/nexrad"});
        // Compares the order of the tags as well as their presence, so a new or moved tag fails
        // here.
        QCOMPARE(ChildTags(reply, "location"),
                 (QStringList{"postal_code", "city", "state", "county", "area_code", "gmt_offset", "latitude", "longitude",
                              "nws_office", "radar_station_code", "radar_station_lat", "radar_station_long",
                              "nws_radar_server", "state_long", "dst_ind"}));
    }

    void placeTable()
    {
        QVERIFY(Places().size() >= 12);
        // These flags gather, over the whole table, whether the special cases are present: a city
        // name with a space, an Arizona place without daylight saving time, and a place in Alaska
        // or Hawaii.
        bool twoWordCity = false, arizona = false, alaskaOrHawaii = false;
        QStringList zips, sites;
        for (const Place &p : Places()) {
            twoWordCity |= p.city.contains(' ');
            arizona |= p.state == QLatin1String("AZ") && !p.dst;
            alaskaOrHawaii |= p.state == QLatin1String("AK") || p.state == QLatin1String("HI");
            // The zip is text with exactly five digits, so a code with leading zeros keeps them.
            QVERIFY(QRegularExpression("^\\d{5}$").match(p.zip).hasMatch());
            QVERIFY(QRegularExpression("^[A-Z0-9]{4}$").match(p.radarSite).hasMatch());
            // The radar site lies within the radar picture's reach (±3 degrees).
            QVERIFY(std::fabs(p.radarLatitude - p.latitude) < 1.9 && std::fabs(p.radarLongitude - p.longitude) < 3);
            // Checked before appending, or each place would find itself. A duplicate zip would
            // make PlaceByZip() ambiguous.
            QVERIFY(!zips.contains(p.zip));
            zips.append(p.zip);
        }
        QVERIFY(twoWordCity && arizona && alaskaOrHawaii);
    }

    void noBulletinsByDefault()
    {
        const QByteArray reply = m_server->body("/skyvane/data/bulletins.asp?pc=10001&pc=60601&t=xml");
        QVERIFY(IsWellFormedXml(reply));
        QCOMPARE(TagTexts(reply, "Text").size(), 0);
    }

    void raisedBulletins_data()
    {
        QTest::addColumn<QString>("type");
        for (const char *t : {"TOR", "SVR", "FFW", "WTO", "WSV", "FFA"})
            QTest::newRow(t) << t;
    }

    void raisedBulletins()
    {
        QFETCH(QString, type);
        // Issued at the server's 12:30 PM, so 30 minutes give an end time of 1:00 PM.
        QVERIFY(m_server->control("/_control/bulletin?pc=60601&type=" + type + "&minutes=30"));
        // Slot 0 without a choice: the list starts with "&pc=".
        const QByteArray reply = m_server->body("/skyvane/data/bulletins.asp?&pc=60601&pc=10001&t=xml");
        // Two places are asked for and only the one with a bulletin appears. The empty first
        // parameter does not disturb the reading of the others.
        QCOMPARE(TagTexts(reply, "pc"), QStringList{"60601"});
        QCOMPARE(TagTexts(reply, "Type"), QStringList{type});
        QCOMPARE(TagTexts(reply, "IT"), QStringList{"1/15/2025 12:30:00 PM"});
        QCOMPARE(TagTexts(reply, "ET"), QStringList{"1/15/2025 1:00:00 PM"});
        QVERIFY(TagTexts(reply, "Text").value(0).contains("COOK COUNTY"));
        QCOMPARE(ChildTags(reply, "bulletin"), (QStringList{"pc", "Type", "IT", "ET", "Text"}));
        // Other places have none.
        QCOMPARE(TagTexts(m_server->body("/skyvane/data/bulletins.asp?pc=10001&t=xml"), "Text").size(), 0);
    }

    void bulletinsExpireAndClear()
    {
        // Two bulletins with different lifetimes for the same place: this one ends at 12:40, the
        // next at 2:30 PM. The reply lists them in the order they were raised.
        QVERIFY(m_server->control("/_control/bulletin?pc=10001&type=TOR&minutes=10&text=TAKE%20COVER"));
        QVERIFY(m_server->control("/_control/bulletin?pc=10001&type=FFA&minutes=120"));
        QCOMPARE(TagTexts(m_server->body("/skyvane/data/bulletins.asp?pc=10001&t=xml"), "Type"), (QStringList{"TOR", "FFA"}));
        QCOMPARE(TagTexts(m_server->body("/skyvane/data/bulletins.asp?pc=10001&t=xml"), "Text").value(0), "TAKE COVER");
        // 600 seconds bring the clock to 12:40, exactly the end time of the first bulletin. It is
        // gone by then, so the end time itself no longer counts as valid.
        QVERIFY(m_server->control("/_control/clock?advance=600"));
        QCOMPARE(TagTexts(m_server->body("/skyvane/data/bulletins.asp?pc=10001&t=xml"), "Type"), QStringList{"FFA"});
        QVERIFY(m_server->control("/_control/bulletin?clear=1&pc=10001"));
        QCOMPARE(TagTexts(m_server->body("/skyvane/data/bulletins.asp?pc=10001&t=xml"), "Type").size(), 0);
        QCOMPARE(m_server->get("/_control/bulletin?pc=10001&type=XYZ").status, 400);
    }

    void messagesFillEverySlot()
    {
        const QByteArray reply = m_server->body("/skyvane/messages/messages.4");
        const QStringList types = TagTexts(reply, "type");
        QVERIFY(types.size() >= 2 && types.size() <= 61);
        // Each message needs all of these tags. The loops here and in bannerPicturesAreServed()
        // pair them by index.
        for (const char *tag : {"starttime", "endtime", "interval", "messagetext", "priority"})
            QCOMPARE(TagTexts(reply, tag).size(), types.size());
        for (const char *slot : {"0", "1", "2", "3", "4"})
            QVERIFY(types.contains(slot));
        QCOMPARE(types.count("2") <= 11, true);
        const QStringList start = TagTexts(reply, "starttime");
        const QStringList end = TagTexts(reply, "endtime");
        // Each message must be current at the server's clock, with both ends of its window
        // included.
        for (int i = 0; i < types.size(); ++i)
            QVERIFY(*ParseWireDate(start[i]) <= Now && *ParseWireDate(end[i]) >= Now);
        // The message band carries the alert priorities too.
        const QStringList priority = TagTexts(reply, "priority");
        for (const char *p : {"1", "T", "S", "F"})
            QVERIFY(priority.contains(p));
    }

    // The banners of slots 0, 1 and 4 name their pictures on the message server, which serves
    // each as a GIF.
    void bannerPicturesAreServed()
    {
        const QByteArray reply = m_server->body("/skyvane/messages/messages.4");
        const QStringList types = TagTexts(reply, "type");
        const QStringList pages = TagTexts(reply, "messagetext");
        // Expects the address in single quotes, as the message pages write it. A page using double
        // quotes would count as having no picture.
        static const QRegularExpression picture(QStringLiteral("<img src='([^']+)'"));
        QSet<QString> slotsWithPictures;
        // Runs by index so that a picture found in pages[i] can be credited to the slot in
        // types[i].
        for (int i = 0; i < pages.size(); ++i) {
            for (const QRegularExpressionMatch &m : picture.globalMatch(pages[i])) {
                const QString address = m.captured(1);
                QVERIFY2(address.startsWith(m_server->baseUrl() + "/skyvane/messages/banners/"), qPrintable(address));
                const Fetched gif = m_server->get(address.mid(m_server->baseUrl().size()));
                QCOMPARE(gif.status, 200);
                QCOMPARE(gif.contentType, QStringLiteral("image/gif"));
                // Decoding the bytes catches a reply that has the right status and content type
                // but is not a readable GIF.
                QVERIFY(!QImage::fromData(gif.body, "GIF").isNull());
                slotsWithPictures.insert(types[i]);
            }
        }
        // The set must match exactly: a missing picture in slot 0, 1 or 4 fails, and so does a
        // picture in slot 2 or 3.
        QCOMPARE(slotsWithPictures, (QSet<QString>{"0", "1", "4"}));
        QCOMPARE(m_server->get("/skyvane/messages/banners/nothing.gif").status, 404);
    }

    void catalogueFile_data()
    {
        QTest::addColumn<QString>("hour");
        QTest::addColumn<QString>("model");
        // The second value falls back to the latest 00 or 12 run: 06 gives 00z and 18 gives 12z,
        // while 00 and 12 stay as they are.
        QTest::addColumn<QString>("modelx");
        QTest::newRow("00") << "00" << "00z" << "00z";
        QTest::newRow("06") << "06" << "06z" << "00z";
        QTest::newRow("12") << "12" << "12z" << "12z";
        QTest::newRow("18") << "18" << "18z" << "12z";
    }

    void catalogueFile()
    {
        QFETCH(QString, hour);
        QFETCH(QString, model);
        QFETCH(QString, modelx);
        const QByteArray catalogue = m_server->body("/skyvane/products/products." + hour + "z.sys.4");
        QCOMPARE(TagTexts(catalogue, "model"), QStringList{model});
        QCOMPARE(TagTexts(catalogue, "modelx"), QStringList{modelx});
        QCOMPARE(TagTexts(catalogue, "width"), QStringList{"554"});
        QCOMPARE(TagTexts(catalogue, "height"), QStringList{"385"});
        const QStringList menus = TagTexts(catalogue, "menu");
        for (const char *menu : {"NEXRAD Radar", "Technical Support", "Share Skyvane", "Monthly Newsletter"})
            QVERIFY(menus.contains(menu));
        // The number of products is the yardstick for the other tags. webPages() depends on it
        // when it pairs codes with files by index.
        const int products = int(TagTexts(catalogue, "product").size());
        for (const char *tag : {"category", "code", "period", "file", "id", "type"})
            QCOMPARE(TagTexts(catalogue, tag).size(), products);
        // Every time-list code is used, and "url" for the web pages.
        const QStringList codes = TagTexts(catalogue, "code");
        for (int code = 0; code <= 10; ++code)
            QVERIFY2(codes.contains(QString::number(code)), qPrintable(QString::number(code)));
        QVERIFY(codes.contains("url"));
        for (const char *name : {"Hourly Planner", "Weekly Planner", "Reflectivity", "1-Hour Precipitation",
                                 "Total Precipitation", "Historical Conditions", "Forecast Radar"})
            QVERIFY(TagTexts(catalogue, "product").contains(name));
        // 03 is not one of the run hours, so no catalogue exists for it.
        QCOMPARE(m_server->get("/skyvane/products/products.03z.sys.4").status, 404);
    }

    void sectorFile()
    {
        const QByteArray sectors = m_server->body("/skyvane/products/sectors.12z.sys");
        const QStringList ids = TagTexts(sectors, "sector");
        QCOMPARE(ids.value(0), "200");
        // Equal counts are needed before the loops below index the four edges by the position of
        // the sector id.
        for (const char *tag : {"xmin", "xmax", "ymin", "ymax"})
            QCOMPARE(TagTexts(sectors, tag).size(), ids.size());
        // Every place lies in a box of each product letter, and each box has the maps' shape.
        const QStringList xmin = TagTexts(sectors, "xmin"), xmax = TagTexts(sectors, "xmax");
        const QStringList ymin = TagTexts(sectors, "ymin"), ymax = TagTexts(sectors, "ymax");
        for (int i = 0; i < ids.size(); ++i) {
            const double ratio = (xmax[i].toDouble() - xmin[i].toDouble()) / (ymax[i].toDouble() - ymin[i].toDouble());
            // The boxes must have the width to height ratio of the 554 by 385 maps, about 1.439,
            // or a map would be stretched. The tolerance allows for rounding in the file.
            QVERIFY(std::fabs(ratio - 554.0 / 385.0) < 0.001);
        }
        for (const Place &p : Places()) {
            // The box edges are in map coordinates, so the place's longitude and latitude are
            // projected before comparing.
            const MapPoint at = ProjectToMap(p.longitude, p.latitude);
            // The first letter of a sector id names its product group. Each place needs at least
            // one box from either group, so the flag starts again for each letter.
            for (const char *letter : {"m", "s"}) {
                bool inside = false;
                for (int i = 0; i < ids.size(); ++i)
                    inside |= ids[i].startsWith(letter) && xmin[i].toDouble() <= at.x && at.x <= xmax[i].toDouble()
                        && ymin[i].toDouble() <= at.y && at.y <= ymax[i].toDouble();
                QVERIFY2(inside, qPrintable(p.city + " " + letter));
            }
        }
    }

    void projection_data()
    {
        QTest::addColumn<double>("longitude");
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        // The origin of the map lies at 100W 50N. East of it x grows and south of it y is
        // negative, and a point on the 100W meridian keeps x at 0.
        QTest::newRow("centre") << -100.0 << 50.0 << 0.0 << 0.0;
        QTest::newRow("90W 40N") << -90.0 << 40.0 << 852329.142 << -1055513.385;
        // The coordinates are in metres: 20 degrees of latitude south of the centre come out at
        // about 2213 km.
        QTest::newRow("100W 30N") << -100.0 << 30.0 << 0.0 << -2212623.973;
    }

    void projection()
    {
        QFETCH(double, longitude);
        QFETCH(double, latitude);
        QFETCH(double, x);
        QFETCH(double, y);
        const MapPoint p = ProjectToMap(longitude, latitude);
        // Allows one centimetre, which fits the three decimals of the expected values.
        QVERIFY(std::fabs(p.x - x) < 0.01 && std::fabs(p.y - y) < 0.01);
        // Projects the computed point back, not the rounded expected one, so the tight limit of a
        // millionth of a degree tests the inverse alone.
        const GeoPoint back = ProjectFromMap(p.x, p.y);
        QVERIFY(std::fabs(back.longitude - longitude) < 1e-6 && std::fabs(back.latitude - latitude) < 1e-6);
    }

    void webPages()
    {
        const QByteArray catalogue = m_server->body("/skyvane/products/products.12z.sys.4");
        const QStringList codes = TagTexts(catalogue, "code");
        const QStringList files = TagTexts(catalogue, "file");
        for (int i = 0; i < codes.size(); ++i) {
            // Only products with the code "url" carry a full web address in their file tag.
            // catalogueFile() makes sure there is at least one, so this loop does not pass by
            // finding nothing.
            if (codes[i] != QLatin1String("url"))
                continue;
            QVERIFY(files[i].startsWith(m_server->baseUrl() + "/"));
            const Fetched page = m_server->get(files[i].mid(m_server->baseUrl().size()));
            QCOMPARE(page.status, 200);
            // Tests only the beginning, because a character set may follow the type.
            QVERIFY(page.contentType.startsWith("text/html"));
        }
    }

private:
    // Created once in initTestCase() and kept for all tests, with init() returning its state to
    // the start.
    std::unique_ptr<InProcessServer> m_server;
};

QTEST_MAIN(TestTableReplies)
#include "tst_tablereplies.moc"
