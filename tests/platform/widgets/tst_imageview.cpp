/*
 * Checks a picture view: loading, zoom, scroll, centring and mouse input. The expected numbers
 * rest on one mapping, picture point = Scroll + view point / Zoom, with Scroll counted in picture
 * pixels. A centred picture therefore has Scroll = (picture size - view size / Zoom) / 2, which is
 * negative when the view shows more than the picture holds. Each test makes its own view; only the
 * temporary folder for picture files is shared.
 */
#include "platform/widgets/ImageView.h"
#include "tests/support/TinyGif.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {
// qRgb gives opaque values, so the tests set the alpha bits of a pixel they read before comparing
// it with these.
const QRgb Red = qRgb(255, 0, 0), Green = qRgb(0, 255, 0), Blue = qRgb(0, 0, 255),
           Yellow = qRgb(255, 255, 0);
}

class TestImageView : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    // Writes the image into the shared folder and returns its path. GIF goes through the test
    // helper because Qt's image writer does not support that format; for other names QImage picks
    // the format from the ending.
    QString Save(const QString &name, const QImage &image)
    {
        const QString path = m_dir.filePath(name);
        if (name.endsWith(".gif"))
            WriteTinyGif(path, image);
        else
            image.save(path);
        return path;
    }

private slots:
    void loadsPngAndGif_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("png") << "frame.png";
        QTest::newRow("gif") << "frame.gif";
    }
    void loadsPngAndGif()
    {
        QFETCH(QString, name);
        const QString path = Save(name, QuadrantImage(40, 30, Red, Green, Blue, Yellow));
        ImageView view;
        QVERIFY(view.ImportFromFile(path));
        QCOMPARE(view.ImageWidth(), 40);
        QCOMPARE(view.ImageHeight(), 30);
        // The last pixel of a 40 x 30 picture lies in the bottom-right quadrant, so this shows
        // that the picture was decoded to its end and not flipped.
        QCOMPARE(view.Picture().pixel(39, 29) | 0xFF000000u, Yellow);
    }

    void unreadableFileKeepsPicture()
    {
        ImageView view;
        QVERIFY(view.ImportFromFile(Save("ok.png", SolidImage(10, 8, Red))));
        QVERIFY(!view.ImportFromFile(m_dir.filePath("missing.gif")));
        QFile junk(m_dir.filePath("junk.gif"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("not a picture");
        junk.close();
        QVERIFY(!view.ImportFromFile(junk.fileName()));
        // Still the width of ok.png, after both a missing file and a file with a picture's name
        // but no picture in it.
        QCOMPARE(view.ImageWidth(), 10);
        QVERIFY(!view.ImportFromPicture(QImage()));
    }

    void zoomReadsBackWhatWasSet()
    {
        ImageView view;
        QCOMPARE(view.Zoom(), 1.0);
        // 1.1 cubed is about 1.331 and has no exact binary form. QCOMPARE allows doubles only a
        // tiny relative difference, so a zoom stored in single precision would fail here.
        QVERIFY(view.SetZoom(1.1 * 1.1 * 1.1));
        QCOMPARE(view.Zoom(), 1.1 * 1.1 * 1.1);
        QVERIFY(!view.SetZoom(0.0));
        QVERIFY(!view.SetZoom(-2.0));
        QCOMPARE(view.Zoom(), 1.1 * 1.1 * 1.1);
    }

    // Scroll values are what callers wrote, also outside the picture (radar recentring
    // writes -2).
    void scrollIsNotClamped()
    {
        ImageView view;
        view.resize(100, 100);
        // Picture and view have the same size, so centring leaves the scroll at 0 and the values
        // read below come from the setters.
        QVERIFY(view.ImportFromPicture(SolidImage(100, 100, Red)));
        view.SetScrollX(12);
        view.SetScrollY(-2);
        QCOMPARE(view.ScrollX(), 12);
        QCOMPARE(view.ScrollY(), -2);
        view.SetScrollX(-500);
        QCOMPARE(view.ScrollX(), -500);
    }

    // What the view shows at a point is the picture point Scroll + point / Zoom.
    void drawsPictureAtZoomAndScroll()
    {
        ImageView view;
        view.resize(40, 30);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(view.ImportFromPicture(QuadrantImage(80, 60, Red, Green, Blue, Yellow)));
        QVERIFY(view.SetZoom(2.0));
        // Scroll is set after the import, because importing the first picture centres it and would
        // overwrite these values.
        view.SetScrollX(30);
        view.SetScrollY(20);
        // View (4, 4) shows picture (32, 22): top-left quadrant; view (30, 24) shows (45, 32):
        // bottom-right.
        QCOMPARE(view.PicturePointOf(QPointF(4, 4)), QPointF(32, 22));
        QCOMPARE(view.ViewPointOf(QPointF(45, 32)), QPointF(30, 24));
        const QImage shown = view.viewport()->grab().toImage();
        QCOMPARE(shown.pixel(4, 4) | 0xFF000000u, Red);
        QCOMPARE(shown.pixel(30, 24) | 0xFF000000u, Yellow);
        // View (30, 4) shows picture (45, 22), right of the middle at 40 and above the middle at
        // 30: the top-right quadrant.
        QCOMPARE(shown.pixel(30, 4) | 0xFF000000u, Green);
    }

    void newPictureIsCentredAndLoopFramesKeepTheView()
    {
        ImageView view;
        view.resize(50, 40);
        QVERIFY(view.ImportFromPicture(SolidImage(100, 80, Red)));
        // At zoom 1 the 50 x 40 view leaves (100 - 50) / 2 = 25 and (80 - 40) / 2 = 20.
        QCOMPARE(view.ScrollX(), 25);
        QCOMPARE(view.ScrollY(), 20);
        // A frame of the same size keeps the user's zoom and scroll.
        QVERIFY(view.SetZoom(2.0));
        view.SetScrollX(7);
        QVERIFY(view.ImportFromPicture(SolidImage(100, 80, Green)));
        QCOMPARE(view.Zoom(), 2.0);
        QCOMPARE(view.ScrollX(), 7);
        // A picture of another size is centred at the zoom in force.
        QVERIFY(view.ImportFromPicture(SolidImage(60, 30, Blue)));
        QCOMPARE(view.ScrollX(), 18); // (60 - 50 / 2) / 2 = 17.5, half to even
        // (30 - 40 / 2) / 2 = 5, as the zoom of 2 set earlier still holds.
        QCOMPARE(view.ScrollY(), 5);
    }

    void autoZoomFitsThePicture()
    {
        ImageView thumb;
        thumb.resize(150, 150);
        thumb.SetAutoZoom(true);
        QVERIFY(thumb.ImportFromPicture(SolidImage(300, 200, Red)));
        // The tighter side decides: 150 / 300 = 0.5 for the width against 150 / 200 = 0.75 for the
        // height.
        QCOMPARE(thumb.Zoom(), 0.5);
        QCOMPARE(thumb.ScrollX(), 0);
        QCOMPARE(thumb.ScrollY(), -50); // centred: 200 picture pixels shown, 100 of them empty
    }

    void rectangleZoomByDragging()
    {
        ImageView view;
        view.resize(200, 100);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(view.ImportFromPicture(SolidImage(200, 100, Red)));
        // With scroll 0 and zoom 1, view and picture coordinates coincide, so the dragged corners
        // can be read as picture points below.
        QCOMPARE(view.ScrollX(), 0);
        QSignalSpy ups(&view, &ImageView::MouseUp);

        // Normal mode: a drag does not zoom.
        QTest::mousePress(view.viewport(), Qt::LeftButton, {}, QPoint(50, 25));
        QTest::mouseMove(view.viewport(), QPoint(150, 75));
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, QPoint(150, 75));
        QCOMPARE(view.Zoom(), 1.0);

        view.SetMouseMode(ImageView::RectangleZoomMode);
        QTest::mousePress(view.viewport(), Qt::LeftButton, {}, QPoint(50, 25));
        QTest::mouseMove(view.viewport(), QPoint(150, 75));
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, QPoint(150, 75));
        // The 100 x 50 rectangle fills the 200 x 100 view, its centre (100, 50) in the middle.
        QCOMPARE(view.Zoom(), 2.0);
        // At zoom 2 the view covers 100 x 50 picture pixels, so centring on (100, 50) gives 100 -
        // 50 = 50 here and 50 - 25 = 25 vertically.
        QCOMPARE(view.ScrollX(), 50);
        QCOMPARE(view.ScrollY(), 25);
        // The mode outlasts the drag; a further drag would zoom again without setting it anew.
        QCOMPARE(view.MouseMode(), int(ImageView::RectangleZoomMode));

        // One MouseUp for each drag, whether or not it zoomed. The arguments checked are the
        // button, 1 for left, and the release point in view pixels, not picture pixels.
        QCOMPARE(ups.count(), 2);
        const QList<QVariant> last = ups.last();
        QCOMPARE(last.at(0).toInt(), 1);
        QCOMPARE(last.at(2).toFloat(), 150.0f);
        QCOMPARE(last.at(3).toFloat(), 75.0f);
    }

    void tinyRectangleIsAClickNotAZoom()
    {
        ImageView view;
        view.resize(200, 100);
        QVERIFY(view.ImportFromPicture(SolidImage(200, 100, Red)));
        // One narrow side is enough for a refusal: the rectangle is 40 high but only 2 wide.
        QVERIFY(!view.ZoomToRectangle(QRect(10, 10, 2, 40)));
        QCOMPARE(view.Zoom(), 1.0);
    }

    void mouseNotifications()
    {
        ImageView view;
        view.resize(100, 100);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QSignalSpy ups(&view, &ImageView::MouseUp);
        QSignalSpy clicks(&view, &ImageView::Click);
        QTest::mouseClick(view.viewport(), Qt::RightButton, Qt::ShiftModifier, QPoint(10, 20));
        QCOMPARE(ups.count(), 1);
        // The right button is reported as 2 and Shift as 1. A right click sends MouseUp without
        // Click; the left click below does send Click.
        QCOMPARE(ups.at(0).at(0).toInt(), 2);
        QCOMPARE(ups.at(0).at(1).toInt(), 1);
        QCOMPARE(clicks.count(), 0);
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(10, 20));
        QCOMPARE(clicks.count(), 1);
    }
};

QTEST_MAIN(TestImageView)
#include "tst_imageview.moc"
