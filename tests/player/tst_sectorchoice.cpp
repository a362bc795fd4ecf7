/*
 * Checks how picking a product and a map point changes the current sector, the previous sector and
 * the map bounds held in a PlayerState. Each test starts from the same marker values, calls
 * ChooseSector with a product list and a sector list, and then looks at which markers were
 * replaced. The chosen product's letter limits which sector boxes can match the point.
 */
#include "core/PlayerState.h"
#include "core/RuntimeError.h"
#include "player/SectorChoice.h"

#include <QFile>
#include <QTest>

namespace {

// qFatal ends the whole run if the file can't be opened. SKYVANE_FIXTURES must be defined as a
// string literal, because it is joined to the path at compile time.
QString Fixture(const char *name)
{
    QFile file(QStringLiteral(SKYVANE_FIXTURES "/player/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("fixture missing");
    return QString::fromUtf8(file.readAll());
}

// Product list entries: 0 a product of letter "m", 1 of letter "s", 2 of no letter.
const QString Catalogue = QStringLiteral(
    "<c><e><product>A</product><id>s</id></e><e><product>B</product><id>m</id></e>"
    "<e><product>C</product><id></id></e></c>");

PlayerState Before()
{
    PlayerState player;
    player.ProductName = QStringLiteral("Forecast Radar");
    // The first two entries are swapped on purpose: list row 0 leads to catalogue entry 1, letter
    // "m", and row 1 to entry 0, letter "s". Using the row directly as the entry would pick the
    // wrong letter.
    player.ProductIndexMap[0] = 1;
    player.ProductIndexMap[1] = 0;
    player.ProductIndexMap[2] = 2;
    player.CurrentSector = QStringLiteral("old");
    player.PreviousSector = QStringLiteral("older");
    // No expected sector has a bound of 1, so a 1 found afterwards means the bounds were not
    // touched.
    player.MapXMin = player.MapXMax = player.MapYMin = player.MapYMax = 1;
    return player;
}

// The constants below are filled by position, so the order of these fields matters.
struct Bounds
{
    double xmin, xmax, ymin, ymax;
};

const Bounds National{-3500000, 3500000, -2500000, 2500000};
const Bounds M01{-2000000, 0, 0, 1500000};
const Bounds M02{-1000000, 1000000, -500000, 1500000};
// The half makes the comparison fail if bounds are read as whole numbers.
const Bounds S01{-2500000.5, 500000, -1500000, 1500000};

} // namespace

// Lets the test table carry Bounds in a column. The macro has to stand at global scope, outside
// the unnamed namespace.
Q_DECLARE_METATYPE(Bounds)

class TestSectorChoice : public QObject
{
    Q_OBJECT
private slots:
    void choice_data()
    {
        QTest::addColumn<int>("listIndex");
        QTest::addColumn<bool>("localView");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("previous");
        QTest::addColumn<Bounds>("bounds");

        // Found far, nearer, nearest: the nearest wins and the nearer one is left behind.
        // m04 lies exactly as near as m01 but comes later; the boxes whose id is not a plain
        // name, has a capital letter or is empty lie nearer still but never count.
        QTest::newRow("nearest centre") << 0 << true << -900000.0 << 700000.0 << "m01" << "m02" << M01;
        // Edges count as inside. The centre of m02, (0, 500000), is 1000000 away and that of m01,
        // (-1000000, 750000), is 1250000 away, so m02 wins.
        QTest::newRow("on the edges of three boxes") << 0 << true << 0.0 << 1500000.0 << "m02" << "m10" << M02;
        // With a single match, the old current sector becomes the previous one.
        QTest::newRow("other letter") << 1 << true << -900000.0 << 700000.0 << "s01" << "old" << S01;
        // x lies beyond the 500000 edge of s01. Without a match both sector names stay, but the
        // bounds still become the national ones.
        QTest::newRow("inside no box of the letter") << 1 << true << 900000.0 << 700000.0 << "old" << "older" << National;
        QTest::newRow("outside every box") << 0 << true << 5000000.0 << 5000000.0 << "old" << "older" << National;
        QTest::newRow("product without a letter") << 2 << true << -900000.0 << 700000.0 << "old" << "older" << National;
        // The national view sets the current sector without moving "old" into the previous one.
        QTest::newRow("national view") << 0 << false << -900000.0 << 700000.0 << "200" << "older" << National;
        // The point lies inside s01, which must be ignored here.
        QTest::newRow("national view, any point") << 1 << false << 0.0 << 0.0 << "200" << "older" << National;
    }
    void choice()
    {
        QFETCH(int, listIndex);
        QFETCH(bool, localView);
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(QString, current);
        QFETCH(QString, previous);
        QFETCH(Bounds, bounds);

        PlayerState player = Before();
        ChooseSector(player, Catalogue, Fixture("sectors.xml"), listIndex, localView, x, y);
        QCOMPARE(player.CurrentSector, current);
        QCOMPARE(player.PreviousSector, previous);
        QCOMPARE(player.MapXMin, bounds.xmin);
        QCOMPARE(player.MapXMax, bounds.xmax);
        QCOMPARE(player.MapYMin, bounds.ymin);
        QCOMPARE(player.MapYMax, bounds.ymax);
    }

    void productsWithoutSectors_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("radar") << "Reflectivity";
        QTest::newRow("planner") << "Hourly Weather Planner";
    }
    void productsWithoutSectors()
    {
        QFETCH(QString, name);
        PlayerState player = Before();
        player.ProductName = name;
        // For other products these arguments would select "200", so finding "old" shows that the
        // product name alone stops the change.
        ChooseSector(player, Catalogue, Fixture("sectors.xml"), 0, false, 0, 0);
        QCOMPARE(player.CurrentSector, QStringLiteral("old"));
        QCOMPARE(player.MapXMin, 1.0);
    }

    void noProductSelected_data()
    {
        QTest::addColumn<int>("listIndex");
        QTest::newRow("none") << -1;
        // The first index beyond the end, as valid ones stop at CatalogueEntries - 1.
        QTest::newRow("past the list") << CatalogueEntries;
    }
    void noProductSelected()
    {
        QFETCH(int, listIndex);
        PlayerState player = Before();
        QVERIFY_THROWS_EXCEPTION(RuntimeError,
                                 ChooseSector(player, Catalogue, Fixture("sectors.xml"), listIndex, false, 0, 0));
        // The exception must come before any field is changed.
        QCOMPARE(player.CurrentSector, QStringLiteral("old"));
        QCOMPARE(player.MapXMin, 1.0);
    }

    // No sector list yet: the bounds read as 0, and the national view is still "200".
    void emptySectorList()
    {
        PlayerState player = Before();
        ChooseSector(player, Catalogue, QString(), 0, false, 10, 10);
        QCOMPARE(player.CurrentSector, QStringLiteral("200"));
        // The marker was 1, so 0 shows that the bounds really were written.
        QCOMPARE(player.MapXMax, 0.0);
    }
};

QTEST_GUILESS_MAIN(TestSectorChoice)
#include "tst_sectorchoice.moc"
