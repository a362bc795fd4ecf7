/*
 * Checks the conversion from degrees to map metres and its inverse, first against known points and
 * then against each other over a grid. Map metres are counted from 100 W, 50 N, with x growing
 * eastwards and y northwards. The inverse rounds to two decimals and throws for the centre itself
 * and for points 2R or more away. Both functions hand back their results through reference
 * arguments, so the tests preset those to see what was written.
 */
#include "core/RuntimeError.h"
#include "player/MapProjection.h"

#include <QTest>

#include <cmath>

namespace {
// The sphere's radius in metres. The projection fits the whole sphere in a disc of radius 2R,
// which is why the failure rows are measured in R.
constexpr double R = 6370997;
}

class TestMapProjection : public QObject
{
    Q_OBJECT
private slots:
    // Points whose map metres are known, with the degrees the inverse gives back.
    void knownPoints_data()
    {
        QTest::addColumn<double>("longitude");
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::newRow("the centre") << -100.0 << 50.0 << 0.0 << 0.0;
        QTest::newRow("90 W 40 N") << -90.0 << 40.0 << 852329.142 << -1055513.385;
        // Straight south the distance is 2R * sin(half the angle): 12741994 * sin(10 degrees) is
        // about 2212624 metres.
        QTest::newRow("central meridian, 30 N") << -100.0 << 30.0 << 0.0 << -2212623.973;
        QTest::newRow("south-west corner") << -125.0 << 24.0 << -2561808.553 << -2473708.824;
        QTest::newRow("north-west corner") << -125.0 << 49.0 << -1784219.161 << 190701.870;
        QTest::newRow("north-east corner") << -66.0 << 49.0 << 2380682.171 << 444309.930;
        QTest::newRow("south-east corner") << -66.0 << 24.0 << 3432185.773 << -2141412.481;
        QTest::newRow("Alaska") << -150.0 << 61.0 << -2446757.352 << 2131096.643;
        QTest::newRow("Hawaii") << -157.5 << 20.7 << -5630480.889 << -1126282.482;
    }
    void knownPoints()
    {
        QFETCH(double, longitude);
        QFETCH(double, latitude);
        QFETCH(double, x);
        QFETCH(double, y);

        // Preset to 1, so that the expected zeros of the centre have to be written by the call.
        double X = 1, Y = 1;
        LatLongToXY(longitude, latitude, X, Y);
        // The table is given to a millimetre, and so is the tolerance.
        QVERIFY2(std::fabs(X - x) < 0.001, qPrintable(QString::number(X, 'f', 4)));
        QVERIFY2(std::fabs(Y - y) < 0.001, qPrintable(QString::number(Y, 'f', 4)));

        if (x == 0 && y == 0)
            return; // the inverse cannot take the centre (below)
        double lon = 0, lat = 0;
        XYToLatLong(lon, lat, x, y);
        QCOMPARE(lon, longitude);
        QCOMPARE(lat, latitude);
    }

    // QCOMPARE on doubles is relative, and against 0.0 it leaves no tolerance, so even a tiny
    // rounding residue would fail.
    void centreIsExactlyZero()
    {
        double X = 1, Y = 1;
        LatLongToXY(-100, 50, X, Y);
        QCOMPARE(X, 0.0);
        QCOMPARE(Y, 0.0);
    }

    // Every two-decimal point of the map area comes back as it went in.
    void roundTripOverTheMapArea()
    {
        int points = 0;
        for (double lat = 18.37; lat <= 72; lat += 1.73) {
            for (double lon = -170.11; lon <= -60; lon += 2.39) {
                // Adding up the steps gathers floating-point error, so the points are rounded to
                // the two decimals the inverse can give back.
                const double longitude = std::round(lon * 100) / 100;
                const double latitude = std::round(lat * 100) / 100;
                double X = 0, Y = 0, backLon = 0, backLat = 0;
                LatLongToXY(longitude, latitude, X, Y);
                XYToLatLong(backLon, backLat, X, Y);
                QVERIFY2(std::fabs(backLon - longitude) < 0.01 && std::fabs(backLat - latitude) < 0.01,
                         qPrintable(QStringLiteral("%1, %2 came back as %3, %4")
                                        .arg(longitude).arg(latitude).arg(backLon).arg(backLat)));
                ++points;
            }
        }
        // Guards against loops that hardly run. The grid has at least 31 rows of 47 points, 1457
        // in all.
        QVERIFY(points > 1000);
    }

    void inverseGivesTwoDecimals()
    {
        double lon = 0, lat = 0;
        XYToLatLong(lon, lat, 123456.789, -654321.987);
        QCOMPARE(std::round(lon * 100) / 100, lon);
        QCOMPARE(std::round(lat * 100) / 100, lat);
    }

    // The one-argument arctangent folds a longitude difference beyond 90 degrees back.
    void farWestFoldsBack()
    {
        double X = 0, Y = 0, lon = 0, lat = 0;
        LatLongToXY(-200, 50, X, Y);
        XYToLatLong(lon, lat, X, Y);
        // -200 is 100 degrees west of the central meridian, and the arctangent gives +80 for it,
        // so the result is -100 + 80 = -20.
        QCOMPARE(lon, -20.0);
        QCOMPARE(lat, 50.0);

        XYToLatLong(lon, lat, -9000000, 0);
        // The arctangent stays within 90 degrees of the central meridian at -100, which bounds the
        // longitude to -190 and -10.
        QVERIFY(lon > -190 && lon < -10);
    }

    void inverseFailures_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::newRow("the exact centre") << 0.0 << 0.0;
        QTest::newRow("exactly 2R away") << 2 * R << 0.0;
        QTest::newRow("beyond 2R") << 0.0 << -2.5 * R;
    }
    void inverseFailures()
    {
        QFETCH(double, x);
        QFETCH(double, y);
        // Values the inverse could not leave by chance. They have to survive, so the error comes
        // before either argument is written.
        double lon = 7, lat = 8;
        QVERIFY_THROWS_EXCEPTION(RuntimeError, XYToLatLong(lon, lat, x, y));
        QCOMPARE(lon, 7.0);
        QCOMPARE(lat, 8.0);
    }
};

QTEST_GUILESS_MAIN(TestMapProjection)
#include "tst_mapprojection.moc"
