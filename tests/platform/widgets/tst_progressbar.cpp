/*
 * Checks that a progress bar keeps its value between its bounds whichever setter is called, that
 * the filled share follows from value and bounds, and that its colour numbers are read with red in
 * the lowest byte. Each test makes its own bar, so nothing carries over from one to the next.
 */
#include "platform/widgets/ProgressBar.h"

#include <QTest>

class TestProgressBar : public QObject
{
    Q_OBJECT
private slots:
    void valueStaysWithinBounds_data()
    {
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("max");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("kept");
        QTest::newRow("inside") << 0 << 13 << 5 << 5;
        QTest::newRow("above max") << 0 << 13 << 20 << 13;
        QTest::newRow("below min") << 2 << 13 << -1 << 2;
        QTest::newRow("at max") << 0 << 65 << 65 << 65;
        // With both bounds at 0 there is one value left, so 3 is kept as 0.
        QTest::newRow("single time") << 0 << 0 << 3 << 0;
    }
    void valueStaysWithinBounds()
    {
        QFETCH(int, min);
        QFETCH(int, max);
        QFETCH(int, value);
        QFETCH(int, kept);
        ProgressBar bar;
        bar.SetMin(min);
        bar.SetMax(max);
        bar.SetValue(value);
        QCOMPARE(bar.Value(), kept);
    }

    // A product with fewer times lowers Max below the frame shown: the value follows.
    void loweringMaxPullsValueBack()
    {
        ProgressBar bar;
        bar.SetMax(65);
        bar.SetValue(40);
        bar.SetMax(12);
        QCOMPARE(bar.Value(), 12);
        // Min 20 stands above Max 12 until the next call, so the bounds may cross for a moment.
        // Once Max is 30, the old value 12 must have come up to 20.
        bar.SetMin(20);
        bar.SetMax(30);
        QCOMPARE(bar.Value(), 20);
    }

    void filledShare()
    {
        ProgressBar bar;
        bar.SetMax(0);
        QCOMPARE(bar.FilledShare(), 0.0); // no division by an empty range
        bar.SetMax(4);
        bar.SetValue(1);
        QCOMPARE(bar.FilledShare(), 0.25);
    }

    void barColourIsBlueGreenRed()
    {
        QCOMPARE(ProgressBar::ColourOf(0x000000FF), QColor(255, 0, 0));
        QCOMPARE(ProgressBar::ColourOf(0x00FF0000), QColor(0, 0, 255));
        QCOMPARE(ProgressBar::ColourOf(0x0000FFFF), QColor(255, 255, 0));

        ProgressBar bar;
        bar.resize(100, 20);
        bar.SetMax(1);
        // The value equals Max, so the bar is full and the pixel read at its middle must show the
        // bar's colour.
        bar.SetValue(1);
        bar.SetBarColour(0x0000FF00);
        QCOMPARE(bar.BarColour(), 0x0000FF00u);
        const QImage shown = bar.grab().toImage();
        QCOMPARE(QColor(shown.pixel(50, 10)), QColor(0, 255, 0));
    }
};

QTEST_MAIN(TestProgressBar)
#include "tst_progressbar.moc"
