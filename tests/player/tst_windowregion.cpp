#include "player/WindowRegion.h"

#include <QTest>

class TestWindowRegion : public QObject
{
    Q_OBJECT
private slots:
    void startUpRegion_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<bool>("inside");
        QTest::newRow("middle") << QPoint(400, 300) << true;
        QTest::newRow("top edge middle") << QPoint(400, 0) << true;
        QTest::newRow("left edge middle") << QPoint(0, 300) << true;
        QTest::newRow("last column") << QPoint(799, 300) << true;
        QTest::newRow("right 24 pixels") << QPoint(800, 300) << false;
        QTest::newRow("far right") << QPoint(823, 300) << false;
        QTest::newRow("last row") << QPoint(400, 589) << true;
        QTest::newRow("below") << QPoint(400, 590) << false;
        QTest::newRow("top-left corner") << QPoint(0, 0) << false;
        QTest::newRow("bottom-left corner") << QPoint(0, 589) << false;
        QTest::newRow("top-right corner") << QPoint(799, 0) << false;
        QTest::newRow("bottom-right corner") << QPoint(799, 589) << false;
        // The top is 2 pixels above the window, so the top corners are flatter: row 0 starts
        // at 37, where a rectangle starting at row 0 would start later.
        QTest::newRow("row 0 from 37") << QPoint(37, 0) << true;
        QTest::newRow("row 0 not 36") << QPoint(36, 0) << false;
        QTest::newRow("bottom corner deeper") << QPoint(37, 589) << false;
        QTest::newRow("inside corner band") << QPoint(20, 20) << true;
    }
    void startUpRegion()
    {
        QFETCH(QPoint, point);
        QFETCH(bool, inside);
        const QRegion region = MakeWindowRegion(800, 590, 1, 1, 0, 0, 15, 15);
        QCOMPARE(region.contains(point), inside);
    }

    void startUpRegionBounds()
    {
        const QRegion region = MakeWindowRegion(800, 590, 1, 1, 0, 0, 15, 15);
        QCOMPARE(region.boundingRect(), QRect(QPoint(0, -2), QPoint(799, 589)));
        // Symmetric left and right.
        for (int y : {-2, 0, 10, 30, 560, 589}) {
            int left = 0;
            while (!region.contains(QPoint(left, y)))
                ++left;
            QVERIFY2(region.contains(QPoint(799 - left, y)) && !region.contains(QPoint(800 - left, y)),
                     qPrintable(QString("row %1").arg(y)));
        }
    }

    // At 120 dots per inch (12 twips per pixel) every length grows by 1.25, halves to even.
    void scaledForOtherResolutions()
    {
        const QRegion region = MakeWindowRegion(800, 590, 1, 1, 0, 0, 12, 12);
        // Top -2.5 -> -2, right 1000, bottom 737.5 -> 738.
        QCOMPARE(region.boundingRect(), QRect(QPoint(0, -2), QPoint(999, 737)));
        const QRegion offset = MakeWindowRegion(100, 50, 2.0f, 1.0f, 10, 20, 15, 15);
        QCOMPARE(offset.boundingRect(), QRect(QPoint(10, 18), QPoint(209, 69)));
    }

    void roundRectEdgeCases()
    {
        QVERIFY(RoundRectRegion(10, 10, 10, 50, 4, 4).isEmpty());
        // Corner ellipse larger than the rectangle is cut down to it: a full ellipse.
        const QRegion ellipse = RoundRectRegion(0, 0, 20, 20, 100, 100);
        QVERIFY(ellipse.contains(QPoint(10, 10)));
        QVERIFY(!ellipse.contains(QPoint(0, 0)));
        QVERIFY(ellipse.contains(QPoint(0, 10)));
        // No rounding: the plain rectangle.
        QCOMPARE(RoundRectRegion(0, 0, 30, 20, 0, 0), QRegion(0, 0, 30, 20));
    }
};

QTEST_MAIN(TestWindowRegion)
#include "tst_windowregion.moc"
