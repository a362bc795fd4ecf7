/*
 * Checks how the XML product catalogue is turned into the lists the player shows. One reader
 * collects the category names and writes the special categories' indexes, the model texts and the
 * map image size into PlayerState; the other collects the products of one category. Each takes the
 * whole text and works without the other having run. Both stop at CatalogueEntries and report
 * through Complete whether everything fitted. Categories and products are known by their position
 * in the catalogue, counted from 0.
 */
#include "core/PlayerState.h"
#include "player/ProductCatalogue.h"

#include <QFile>
#include <QTest>

#include <functional>

namespace {

// The fixture holds six categories, numbered 0 to 5, and the expected lists below depend on its
// exact order of entries.
QString Fixture()
{
    QFile file(QStringLiteral(SKYVANE_FIXTURES "/player/products.xml"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("fixture products.xml missing");
    return QString::fromUtf8(file.readAll());
}

// Builds a catalogue of categories alone. The names go in unescaped, so they must not contain
// characters such as & or <.
QString Menus(const QStringList &names)
{
    QString xml = QStringLiteral("<catalogue>");
    for (const QString &name : names)
        xml += QStringLiteral("<menu>%1</menu>").arg(name);
    return xml + QStringLiteral("</catalogue>");
}

// `count` products, each in category `category` unless `categoryOf` says otherwise.
QString Products(int count, const std::function<int(int)> &categoryOf)
{
    // One category name is enough whatever numbers the products carry, since the product reader is
    // not given the names. Product P0 is the first entry, so the number in a name is its index.
    QString xml = QStringLiteral("<catalogue><menu>A</menu>");
    for (int i = 0; i < count; ++i)
        xml += QStringLiteral("<entry><product>P%1</product><category>%2</category></entry>").arg(i).arg(categoryOf(i));
    return xml + QStringLiteral("</catalogue>");
}

} // namespace

class TestProductCatalogue : public QObject
{
    Q_OBJECT
private slots:
    void fixtureCategories()
    {
        PlayerState player;
        // A wrong starting value, to show that the reader replaces it.
        player.ShareCategoryIndex = 9;
        const CategoryListing listing = ReadCatalogueCategories(Fixture(), player);
        QCOMPARE(listing.Names, (QStringList{"Weather Planners", "Forecast Maps", "NEXRAD Radar",
                                             "Technical Support", "Share Skyvane", "Monthly Newsletter"}));
        QVERIFY(listing.Complete);
        // Each index is the name's place in the list above, counted from 0.
        QCOMPARE(player.TechnicalSupportCategoryIndex, 3);
        QCOMPARE(player.ShareCategoryIndex, 4);
        QCOMPARE(player.NewsletterCategoryIndex, 5);
        // The tags' values are kept as text, the image size included.
        QCOMPARE(player.ProductModel, QStringLiteral("06z"));
        QCOMPARE(player.ProductModelX, QStringLiteral("00z"));
        QCOMPARE(player.MapImageHeight, QStringLiteral("480"));
        QCOMPARE(player.MapImageWidth, QStringLiteral("640"));
    }

    void fixtureProducts_data()
    {
        QTest::addColumn<int>("category");
        QTest::addColumn<QStringList>("entries");
        // An index is one less than the number shown in its entry: "005" stands at index 4.
        QTest::addColumn<QList<int>>("indexes");
        // An empty or non-numeric category belongs to category 0; "1.0" and "1 " read as 1.
        QTest::newRow("planners") << 0
                                  << QStringList{"001 Hourly Planner", "005 Weekly Planner",
                                                 "008 Historical Conditions", "012 Old Maps"}
                                  << QList<int>{0, 4, 7, 11};
        QTest::newRow("maps") << 1
                              << QStringList{"002 Forecast Radar", "003 Temperature", "006 Satellite", "009 Daily Highs"}
                              << QList<int>{1, 2, 5, 8};
        QTest::newRow("radar") << 2 << QStringList{"004 Reflectivity", "007 1-Hour Precipitation"} << QList<int>{3, 6};
        QTest::newRow("newsletter") << 5 << QStringList{"013 This Month"} << QList<int>{12};
        // The last category is 5, so 6 is one past the end; it gives an empty list and no error.
        QTest::newRow("no such category") << 6 << QStringList{} << QList<int>{};
        // The entries without a usable number went to category 0, so none turns up under -1.
        QTest::newRow("no category -1") << -1 << QStringList{} << QList<int>{};
    }
    void fixtureProducts()
    {
        QFETCH(int, category);
        QFETCH(QStringList, entries);
        QFETCH(QList<int>, indexes);
        const ProductListing listing = ReadCategoryProducts(Fixture(), category);
        QCOMPARE(listing.Entries, entries);
        QCOMPARE(listing.Indexes, indexes);
        QVERIFY(listing.Complete);
    }

    // The number is the position in the whole catalogue, not within the category.
    void productsFarApart()
    {
        // Three products of category 2 lie scattered among 127 others. P3 is the fourth entry of
        // the catalogue and is shown as "004", though it is the first of its category.
        const QString xml = Products(130, [](int i) { return i == 3 || i == 7 || i == 120 ? 2 : 1; });
        const ProductListing listing = ReadCategoryProducts(xml, 2);
        QCOMPARE(listing.Entries, (QStringList{"004 P3", "008 P7", "121 P120"}));
        QCOMPARE(listing.Indexes, (QList<int>{3, 7, 120}));
    }

    // The number is the index plus one, padded to at least three digits: 8 gives "009", while 999
    // gives "1000" and is not cut.
    void entryText_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("text");
        QTest::newRow("first") << 0 << "001 Name";
        QTest::newRow("below 10") << 8 << "009 Name";
        QTest::newRow("10") << 9 << "010 Name";
        QTest::newRow("42") << 41 << "042 Name";
        QTest::newRow("100") << 99 << "100 Name";
        QTest::newRow("1000") << 999 << "1000 Name";
    }
    void entryText()
    {
        QFETCH(int, index);
        QFETCH(QString, text);
        QCOMPARE(ProductEntryText(index, QStringLiteral("Name")), text);
    }

    void specialCategories_data()
    {
        QTest::addColumn<QStringList>("menus");
        QTest::addColumn<int>("share");
        QTest::addColumn<int>("support");
        QTest::addColumn<int>("newsletter");
        QTest::newRow("support second, share third")
            << QStringList{"Weather Planners", "Technical Support", "Share Skyvane"} << 2 << 1 << 0;
        // A category that is not found gets 0, the same value as one that comes first, so the
        // index alone cannot tell the two apart.
        QTest::newRow("none of them") << QStringList{"A", "B"} << 0 << 0 << 0;
        // The name stands at 0 and at 2, and the later place is the one kept.
        QTest::newRow("the later of two wins")
            << QStringList{"Monthly Newsletter", "X", "Monthly Newsletter"} << 0 << 0 << 2;
        // The lower-case name and the one with a trailing space are both passed over and stay at
        // 0; only the exact name at index 3 is found.
        QTest::newRow("names compared exactly")
            << QStringList{"A", "share skyvane", "Technical Support ", "Monthly Newsletter"} << 0 << 0 << 3;
    }
    void specialCategories()
    {
        QFETCH(QStringList, menus);
        QFETCH(int, share);
        QFETCH(int, support);
        QFETCH(int, newsletter);
        PlayerState player;
        // Set to 7 so that the expected zeros can only come from the reader, which clears all
        // three before it searches.
        player.ShareCategoryIndex = player.TechnicalSupportCategoryIndex = player.NewsletterCategoryIndex = 7;
        const CategoryListing listing = ReadCatalogueCategories(Menus(menus), player);
        QCOMPARE(listing.Names, menus);
        QCOMPARE(player.ShareCategoryIndex, share);
        QCOMPARE(player.TechnicalSupportCategoryIndex, support);
        QCOMPARE(player.NewsletterCategoryIndex, newsletter);
    }

    // A catalogue that lacks a tag keeps the value the last one gave.
    void missingTagsKeepTheirValues()
    {
        PlayerState player;
        ReadCatalogueCategories(Fixture(), player);
        // Only the model is given again. The other three values have to come through from the
        // first call, unlike the category indexes, which start afresh each time.
        ReadCatalogueCategories(QStringLiteral("<c><model>12z</model><menu>Only</menu></c>"), player);
        QCOMPARE(player.ProductModel, QStringLiteral("12z"));
        QCOMPARE(player.ProductModelX, QStringLiteral("00z"));
        QCOMPARE(player.MapImageHeight, QStringLiteral("480"));
        QCOMPARE(player.MapImageWidth, QStringLiteral("640"));
    }

    // All three texts give empty lists and no error. The malformed one lacks only its closing tag,
    // yet the category name before the break is not used either.
    void emptyOrMalformedCatalogue_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::newRow("empty") << QString();
        QTest::newRow("malformed") << QStringLiteral("<catalogue><menu>A</menu>");
        QTest::newRow("no menus or products") << QStringLiteral("<catalogue><model>00z</model></catalogue>");
    }
    void emptyOrMalformedCatalogue()
    {
        QFETCH(QString, xml);
        PlayerState player;
        // The two values are treated differently: the index is cleared to 0, while the width
        // stays, because no tag replaced it.
        player.ShareCategoryIndex = 4;
        player.MapImageWidth = QStringLiteral("640");
        const CategoryListing categories = ReadCatalogueCategories(xml, player);
        QVERIFY(categories.Names.isEmpty());
        // Complete says that nothing was cut off at the limit. It does not say that the text could
        // be read.
        QVERIFY(categories.Complete);
        QCOMPARE(player.ShareCategoryIndex, 0);
        QCOMPARE(player.MapImageWidth, QStringLiteral("640"));
        const ProductListing products = ReadCategoryProducts(xml, 0);
        QVERIFY(products.Entries.isEmpty());
        QVERIFY(products.Complete);
    }

    void beyondTheListLimit()
    {
        QStringList menus;
        // One name more than fits. The limit is 1001 entries, so the indexes run from 0 to 1000.
        for (int i = 0; i < CatalogueEntries + 1; ++i)
            menus << QStringLiteral("M%1").arg(i);
        // Puts a special name in the last place that still fits, to show that the search for such
        // names reaches that far.
        menus[1000] = QStringLiteral("Share Skyvane");
        PlayerState player;
        const CategoryListing categories = ReadCatalogueCategories(Menus(menus), player);
        QCOMPARE(categories.Names.size(), CatalogueEntries);
        QCOMPARE(categories.Names.last(), QStringLiteral("Share Skyvane"));
        QCOMPARE(player.ShareCategoryIndex, 1000);
        QVERIFY(!categories.Complete);

        // Two products too many, all in category 0, so the list ends with P1000 at index 1000 and
        // the number 1001.
        const ProductListing products = ReadCategoryProducts(Products(CatalogueEntries + 2, [](int) { return 0; }), 0);
        QCOMPARE(products.Entries.size(), CatalogueEntries);
        QCOMPARE(products.Entries.last(), QStringLiteral("1001 P1000"));
        QCOMPARE(products.Indexes.last(), 1000);
        QVERIFY(!products.Complete);

        // Exactly the limit fits.
        QVERIFY(ReadCategoryProducts(Products(CatalogueEntries, [](int) { return 0; }), 0).Complete);
    }
};

// Reading text needs no GUI application.
QTEST_GUILESS_MAIN(TestProductCatalogue)
#include "tst_productcatalogue.moc"
