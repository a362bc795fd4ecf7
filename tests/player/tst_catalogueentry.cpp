/*
 * Checks how one product's entry is read from the catalogue XML and how the legend's path and
 * address are built from its file stem. ReadCatalogueEntry takes a position in the shown list,
 * which State().Player.ProductIndexMap turns into a position in the XML. State() is set up anew
 * before each test, since both the map and the folders come from it.
 */
#include "core/RuntimeError.h"
#include "core/WeatherState.h"
#include "player/CatalogueEntry.h"

#include <QTest>

namespace {

// Three products; the third lacks a type.
const QString Catalogue = QStringLiteral(
    "<c><e><product>A</product><code>3</code><period>60</period><file>fcsta</file><type>gif</type></e>"
    "<e><product>B</product><code>url</code><period>1</period><file>http://x/b.htm</file><type>htm</type></e>"
    "<e><product>C</product><code>0</code><period>1</period><file>curc</file></e></c>");

} // namespace

class TestCatalogueEntry : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        State().reset();
        State().AppPath = QStringLiteral("/app");
        State().Hosts.FileServer = QStringLiteral("http://files.example/skyvane/files/");
    }

    void entryThroughTheProductIndexMap()
    {
        // The list shows C, then A.
        State().Player.ProductIndexMap[0] = 2;
        State().Player.ProductIndexMap[1] = 0;
        CatalogueEntry c = ReadCatalogueEntry(Catalogue, 0);
        QCOMPARE(c.Code, QString("0"));
        QCOMPARE(c.File, QString("curc"));
        // Product C has no type element, so Type must be empty and not taken from a neighbouring
        // product.
        QCOMPARE(c.Type, QString());
        CatalogueEntry a = ReadCatalogueEntry(Catalogue, 1);
        QCOMPARE((QStringList{a.Code, a.Period, a.File, a.Type}), (QStringList{"3", "60", "fcsta", "gif"}));
        QVERIFY(!EndsSilently([] { ReadCatalogueEntry(Catalogue, -1); }));
        QVERIFY(!EndsSilently([] { ReadCatalogueEntry(Catalogue, 1001); }));
        // A malformed catalogue gives an empty entry.
        const CatalogueEntry none = ReadCatalogueEntry(QStringLiteral("<c><code>"), 1);
        QVERIFY(none.Code.isEmpty() && none.File.isEmpty());
    }

    void legendOfAStem_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("url");
        // The stem goes between "legends/" and "_legend.gif". The server address already ends in a
        // slash, while AppPath does not.
        QTest::newRow("plain") << "fcstradar" << "/app/legends/fcstradar_legend.gif"
                               << "http://files.example/skyvane/files/legends/fcstradar_legend.gif";
        // A stem with a slash or backslash could name a file outside the legends folder, so such a
        // stem, like an empty one, gives neither path nor address.
        QTest::newRow("climbs out") << "../../skyv" << "" << "";
        QTest::newRow("a path") << "a/b" << "" << "";
        QTest::newRow("backslash") << "a\\b" << "" << "";
        QTest::newRow("empty") << "" << "" << "";
    }
    void legendOfAStem()
    {
        QFETCH(QString, file);
        QFETCH(QString, path);
        QFETCH(QString, url);
        QCOMPARE(LegendPath(file), path);
        QCOMPARE(LegendUrl(file), url);
    }
};

QTEST_GUILESS_MAIN(TestCatalogueEntry)
#include "tst_catalogueentry.moc"
