/*
 * Checks the calculations behind the map view's buttons without opening a window: the zoom steps,
 * the button settings of each action, the scroll position that centres a location, and the
 * legend's toggle. Sizes, zoom and map bounds go in as plain values and a result comes back, so
 * the tests share no state. The centring tests work backwards: from the returned scroll they find
 * the picture point in the view's middle and compare it with the location's own pixel.
 */
#include "core/RuntimeError.h"
#include "player/MapZoom.h"

#include <QTest>
#include <cmath>

// Needed for the QFETCH columns of this type. The macro specialises a Qt template, so it has to
// stand outside the unnamed namespace.
Q_DECLARE_METATYPE(ViewGeometry)

namespace {

// Builds one expected table entry. The switches are texts, "True" or "False", in the order
// enabled, visible, picture.
ViewButtonSetting Set(ViewButton button, const char *enabled, const char *visible, const char *picture)
{
    return {button, {QString::fromLatin1(enabled), QString::fromLatin1(visible), QString::fromLatin1(picture)}};
}

// Takes the west and east edges, then the south and north ones. The other fields of the state keep
// their defaults.
PlayerState Bounds(double xmin, double xmax, double ymin, double ymax)
{
    PlayerState player;
    player.MapXMin = xmin;
    player.MapXMax = xmax;
    player.MapYMin = ymin;
    player.MapYMax = ymax;
    return player;
}

// Display1's size.
constexpr int ViewW = 554;
// An odd height, so half of it is 192.5 and the rounding of half pixels comes into play.
constexpr int ViewH = 385;

} // namespace

class TestMapZoom : public QObject
{
    Q_OBJECT
private slots:
    void zoomSteps()
    {
        // Three steps in from no zoom; there is no upper limit.
        double zoom = NoZoom;
        for (int i = 0; i < 3; ++i)
            zoom = ZoomedIn(zoom);
        QVERIFY(qFuzzyCompare(zoom, 1.331));
        QVERIFY(!AtLowerZoomLimit(zoom));
        double far = NoZoom;
        for (int i = 0; i < 100; ++i)
            far = ZoomedIn(far);
        // 1.1 to the power of 100 is about 13780.
        QVERIFY(far > 13000);

        // Out from 1.1 lands at 0.99: the lower limit.
        const double out = ZoomedOut(ZoomedIn(NoZoom));
        QVERIFY(qFuzzyCompare(out, 0.99));
        QVERIFY(AtLowerZoomLimit(out));

        // In twice and out once stays zoomed.
        const double kept = ZoomedOut(ZoomedIn(ZoomedIn(NoZoom)));
        // 1.21 * 0.9 = 1.089. A step out does not quite undo a step in, so the zoom does not
        // return to the earlier 1.1.
        QVERIFY(qFuzzyCompare(kept, 1.089));
        QVERIFY(!AtLowerZoomLimit(kept));

        // Out at no zoom is at the limit; exactly 1.0 counts as the limit too.
        QVERIFY(AtLowerZoomLimit(ZoomedOut(NoZoom)));
        QVERIFY(AtLowerZoomLimit(NoZoom));
    }

    // One row for each action, with the settings it hands out. A button without an entry, such as
    // Reset under Local, is not part of that action, and a stray entry would fail the comparison.
    void buttonTables_data()
    {
        QTest::addColumn<ViewButtonSettings>("actual");
        QTest::addColumn<ViewButtonSettings>("expected");
        using B = ViewButton;
        QTest::newRow("Local") << LocalViewButtons() << ViewButtonSettings{
            Set(B::Local, "False", "False", "locald.gif"), Set(B::National, "True", "True", "national.gif"),
            Set(B::ZoomIn, "True", "", "zoomin.gif"), Set(B::ZoomOut, "False", "", "zoomoutd.gif"),
            Set(B::AreaZoom, "True", "", "zmarea.gif")};
        QTest::newRow("National") << NationalViewButtons() << ViewButtonSettings{
            Set(B::Local, "True", "True", "local.gif"), Set(B::National, "False", "False", "nationald.gif"),
            Set(B::ZoomIn, "False", "True", "zoomind.gif"), Set(B::ZoomOut, "False", "True", "zoomoutd.gif"),
            Set(B::AreaZoom, "False", "True", "zmaread.gif"), Set(B::Reset, "False", "True", "resetd.gif")};
        QTest::newRow("Area Zoom") << AreaZoomButtons() << ViewButtonSettings{
            Set(B::ZoomIn, "False", "True", "zoomind.gif"), Set(B::ZoomOut, "False", "True", "zoomoutd.gif"),
            Set(B::AreaZoom, "False", "True", "zmaread.gif"), Set(B::Reset, "True", "True", "reset.gif")};
        QTest::newRow("Zoom In") << ZoomInButtons() << ViewButtonSettings{
            Set(B::ZoomOut, "True", "True", "zoomout.gif"), Set(B::AreaZoom, "True", "True", "zmarea.gif"),
            Set(B::Reset, "True", "True", "reset.gif")};
        // Zoom Out lists only Area Zoom. Zoom Out and Reset get their settings from the next
        // table, and only when the limit is reached.
        QTest::newRow("Zoom Out") << ZoomOutButtons() << ViewButtonSettings{
            Set(B::AreaZoom, "True", "True", "zmarea.gif")};
        QTest::newRow("Zoom Out at the limit") << LowerZoomLimitButtons() << ViewButtonSettings{
            Set(B::ZoomOut, "False", "True", "zoomoutd.gif"), Set(B::Reset, "False", "True", "resetd.gif")};
        QTest::newRow("Reset") << ResetButtons() << ViewButtonSettings{
            Set(B::ZoomIn, "True", "True", "zoomin.gif"), Set(B::ZoomOut, "False", "True", "zoomoutd.gif"),
            Set(B::AreaZoom, "True", "True", "zmarea.gif"), Set(B::Reset, "False", "True", "resetd.gif")};
    }
    void buttonTables()
    {
        QFETCH(ViewButtonSettings, actual);
        QFETCH(ViewButtonSettings, expected);
        QCOMPARE(actual, expected);
    }

    void nexradCentreFixedShift()
    {
        // Location at the radar site, no zoom, a frame as large as the view.
        QCOMPARE(NexradCentre({ViewW, ViewH, ViewW, ViewH, 1.0}, -97.5, 35.2, -97.5, 35.2), (ScrollPosition{12, -2}));
        // One degree east and half a degree south of the site: 100 and 70 pixels on.
        QCOMPARE(NexradCentre({ViewW, ViewH, ViewW, ViewH, 1.0}, -96.5, 34.7, -97.5, 35.2), (ScrollPosition{112, 68}));
    }

    void nexradCentreBringsTheLocationToTheMiddle_data()
    {
        QTest::addColumn<ViewGeometry>("view");
        QTest::addColumn<double>("lon");
        QTest::addColumn<double>("lat");
        QTest::newRow("frame larger than the view") << ViewGeometry{600, 550, ViewW, ViewH, 1.0} << -96.9 << 35.55;
        QTest::newRow("zoomed 1.331") << ViewGeometry{600, 550, ViewW, ViewH, 1.331} << -98.2 << 34.9;
        // At 2.5 the 400 by 300 frame covers 1000 by 750 view pixels, so it is smaller than the
        // view only before zooming.
        QTest::newRow("zoomed 2.5, frame smaller") << ViewGeometry{400, 300, ViewW, ViewH, 2.5} << -97.3 << 35.0;
    }
    void nexradCentreBringsTheLocationToTheMiddle()
    {
        QFETCH(ViewGeometry, view);
        QFETCH(double, lon);
        QFETCH(double, lat);
        const double siteLon = -97.5, siteLat = 35.2;
        const ScrollPosition scroll = NexradCentre(view, lon, lat, siteLon, siteLat);
        // The location's pixel in the frame, and the picture point in the view's middle.
        const double px = view.ImageWidth / 2.0 + 100 * (lon - siteLon);
        // Rows grow southwards, so a location north of the site gets a smaller row.
        const double py = view.ImageHeight / 2.0 + 140 * (siteLat - lat);
        // Scroll positions count picture pixels. Half the view covers ViewWidth / (2 * Zoom) of
        // them, 554 / 5 = 110.8 at zoom 2.5.
        const double midX = scroll.ScrollX + view.ViewWidth / (2 * view.Zoom);
        const double midY = scroll.ScrollY + view.ViewHeight / (2 * view.Zoom);
        // The corner sits 12 picture pixels further right and 2 up, whatever the zoom.
        QVERIFY2(std::abs(midX - 12 - px) <= 0.5, qPrintable(QString::number(midX - 12 - px)));
        // The scroll is a whole number, so rounding may move the middle by up to half a picture
        // pixel.
        QVERIFY2(std::abs(midY + 2 - py) <= 0.5, qPrintable(QString::number(midY + 2 - py)));
    }

    void mapCentreAtTheMapsCentre()
    {
        // The middle of these bounds is x = 0 and y = (-500000 + 700000) / 2 = 100000. The y range
        // is lopsided on purpose of the check: taking 0 for its middle would fail.
        const PlayerState player = Bounds(-1000000, 1000000, -500000, 700000);
        QCOMPARE(MapCentre({ViewW, ViewH, ViewW, ViewH, 1.0}, 0, 100000, player), (ScrollPosition{0, 0}));
    }

    void mapCentreBringsTheLocationToTheMiddle_data()
    {
        QTest::addColumn<ViewGeometry>("view");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::newRow("no zoom, north-west") << ViewGeometry{800, 600, ViewW, ViewH, 1.0} << -600000.0 << 400000.0;
        QTest::newRow("zoomed 1.21, south-east") << ViewGeometry{800, 600, ViewW, ViewH, 1.21} << 750000.0 << -350000.0;
        QTest::newRow("zoomed 3") << ViewGeometry{640, 480, ViewW, ViewH, 3.0} << 12345.0 << 54321.0;
    }
    void mapCentreBringsTheLocationToTheMiddle()
    {
        QFETCH(ViewGeometry, view);
        QFETCH(double, x);
        QFETCH(double, y);
        const PlayerState player = Bounds(-1000000, 1000000, -500000, 700000);
        const ScrollPosition scroll = MapCentre(view, x, y, player);
        // The map point's pixel: columns grow eastwards from the west edge, rows southwards
        // from the north edge.
        const double px = (x - player.MapXMin) / (player.MapXMax - player.MapXMin) * view.ImageWidth;
        // For the south-east row, x = 750000 gives 0.875 * 800 = 700 and y = -350000 gives 1050000
        // / 1200000 * 600 = 525.
        const double py = (player.MapYMax - y) / (player.MapYMax - player.MapYMin) * view.ImageHeight;
        // No fixed shift here, unlike the radar frames: the map point itself belongs in the
        // middle.
        QVERIFY(std::abs(scroll.ScrollX + view.ViewWidth / (2 * view.Zoom) - px) <= 0.5);
        QVERIFY(std::abs(scroll.ScrollY + view.ViewHeight / (2 * view.Zoom) - py) <= 0.5);
    }

    void halvesGoToEven()
    {
        // 12 + (277 - 138.5) + 23 = 173.5 goes to 174; -2 + (192.5 - 96.25) + 82.5 = 176.75 to 177.
        QCOMPARE(NexradCentre({600, 550, ViewW, ViewH, 2.0}, -97.5, 35.2, -97.5, 35.2), (ScrollPosition{174, 177}));
        // 0.5 of a pixel from the centre goes to 0, 1.5 to 2.
        const PlayerState player = Bounds(-277, 277, -192.5, 192.5);
        // The bounds are as large as the view, so one map unit is one pixel. Going to 0 from 0.5
        // is what tells this rounding from rounding halves up, which would give 1. A y of -1.5 is
        // south of the centre and so scrolls down by 1.5.
        QCOMPARE(MapCentre({ViewW, ViewH, ViewW, ViewH, 1.0}, 0.5, -1.5, player), (ScrollPosition{0, 2}));
    }

    void failures_data()
    {
        QTest::addColumn<ViewGeometry>("view");
        QTest::addColumn<double>("width");
        QTest::newRow("no picture") << ViewGeometry{0, 0, ViewW, ViewH, 1.0} << 1000.0;
        QTest::newRow("zoom 0") << ViewGeometry{ViewW, ViewH, ViewW, ViewH, 0.0} << 1000.0;
        QTest::newRow("map without width") << ViewGeometry{ViewW, ViewH, ViewW, ViewH, 1.0} << 0.0;
    }
    // Besides its own case, each row tries a location 3e7 degrees east. At 100 pixels a degree
    // that is about 3e9 pixels, more than a 32-bit int can hold.
    void failures()
    {
        QFETCH(ViewGeometry, view);
        QFETCH(double, width);
        // The west edge is 0, so the row's width is also the east edge, and a width of 0 leaves
        // nothing to divide by.
        const PlayerState player = Bounds(0, width, 0, 1000);
        QVERIFY_THROWS_EXCEPTION(RuntimeError, MapCentre(view, 0, 0, player));
        // The radar calculation does not use the map bounds, so the row without width is no
        // failure for it.
        if (width != 0)
            QVERIFY_THROWS_EXCEPTION(RuntimeError, NexradCentre(view, -97, 35, -97.5, 35.2));
        // A scroll position beyond what the view can take.
        QVERIFY_THROWS_EXCEPTION(RuntimeError, NexradCentre({ViewW, ViewH, ViewW, ViewH, 1.0}, 3e7, 35, -97.5, 35.2));
    }

    void legendToggles()
    {
        LegendToggle first = ToggledLegend(QStringLiteral("0"));
        QCOMPARE(first.LegendFlag, QStringLiteral("1"));
        QVERIFY(!first.LegendVisible);
        // Takes the flag the first call returned, as two presses in a row would, and has to end
        // where it began.
        LegendToggle second = ToggledLegend(first.LegendFlag);
        QCOMPARE(second.LegendFlag, QStringLiteral("0"));
        QVERIFY(second.LegendVisible);
        // Any value other than 0 counts as hidden.
        QCOMPARE(ToggledLegend(QStringLiteral("-1")).LegendFlag, QStringLiteral("0"));
    }
};

// Only calculations are tested, so no GUI application is needed.
QTEST_GUILESS_MAIN(TestMapZoom)
#include "tst_mapzoom.moc"
