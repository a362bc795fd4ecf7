// The map view's buttons on the main window: zoom in, out, by area and back, the local and
// national maps, the recentring on the location, and the legend's toggle.

#include "core/RadarFrames.h"
#include "core/RuntimeError.h"
#include "core/WeatherState.h"
#include "platform/Clock.h"
#include "platform/widgets/DropDownList.h"
#include "platform/widgets/ImageView.h"
#include "player/MainForm.h"
#include "player/MapProjection.h"
#include "player/PictureButton.h"
#include "tests/support/PcTimeZone.h"
#include "tests/support/TinyGif.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

namespace {

// Loads a fixture from the player directory as UTF-8 text. SKYVANE_FIXTURES has to be a string
// literal, because it is joined to "/player/" by literal concatenation at compile time.
QString Fixture(const char *name)
{
    QFile file(QStringLiteral(SKYVANE_FIXTURES "/player/") + QLatin1String(name));
    // A missing file aborts the whole run. QVERIFY cannot stand here, since it ends in a bare
    // return and this function returns a QString.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("fixture missing");
    return QString::fromUtf8(file.readAll());
}

// init sets the clock to this instant before each test. It lies in the same day and hour as the
// digits in the frame names written by initTestCase, so keep the two in step.
const QDateTime Now(QDate(2024, 6, 14), QTime(21, 30, 20), Qt::UTC);

// The radar site and the location, 0.55 degrees east and 0.13 north of it.
constexpr double SiteLon = -88.55, SiteLat = 42.97;
constexpr double Lon = -88.0, Lat = 43.1;
// Width and height differ, so a mix-up of the two axes shows in the centring checks.
constexpr int FrameW = 600, FrameH = 550;

// Gives each frame its own red value, 0, 40 and 80 for the three frames, so that one pixel of the
// shown picture tells which frame is loaded.
QRgb FrameColour(int i)
{
    return qRgb(40 * i, 100, 200);
}

// What a button should look like after an action. The picture is a bare file name; CheckLook puts
// the icons directory in front of it before comparing.
struct Look
{
    bool enabled;
    bool visible;
    QString picture;
};

} // namespace

// Runs a real MainForm against a temporary application directory with made-up icons and radar
// frames. The forms work on the global State(), so init rebuilds it before each test and no test
// relies on what another left there.
class TestMainFormZoom : public QObject
{
    Q_OBJECT
    QTemporaryDir m_app;
    // Made in initTestCase and held by the test object, so it stays in force through all the
    // tests.
    std::unique_ptr<PcTimeZone> m_utc;

    QString Icon(const QString &file) const { return m_app.filePath("icons/" + file); }

    // A failing QCOMPARE returns from this helper only. The failure is recorded, but the calling
    // test carries on with its next line.
    void CheckLook(const PictureButton *button, const Look &look)
    {
        QCOMPARE(button->isEnabled(), look.enabled);
        QCOMPARE(button->Visible(), look.visible);
        QCOMPARE(button->PicturePath(), Icon(look.picture));
    }

    // Where the view shows a picture point, against where the location should sit: the
    // view's middle, moved by `shiftX`, `shiftY` picture pixels. Rounding the scroll values
    // may move it by half a picture pixel.
    static void CheckCentred(const ImageView &view, QPointF picturePoint, double shiftX = 0, double shiftY = 0)
    {
        const QPointF at = view.ViewPointOf(picturePoint);
        const double z = view.Zoom();
        // The shift is given in picture pixels while the view measures in its own, so it is scaled
        // by the zoom: -12 at zoom 1.331 is about 16 view pixels to the left.
        const double wantX = view.width() / 2.0 + shiftX * z;
        const double wantY = view.height() / 2.0 + shiftY * z;
        // Half a picture pixel covers 0.5 * z view pixels, 0.6655 at zoom 1.331. The 1e-9 absorbs
        // floating-point error when the offset is exactly half.
        QVERIFY2(std::abs(at.x() - wantX) <= 0.5 * z + 1e-9 && std::abs(at.y() - wantY) <= 0.5 * z + 1e-9,
                 qPrintable(QString("shown at %1,%2, wanted %3,%4").arg(at.x()).arg(at.y()).arg(wantX).arg(wantY)));
    }

    // The location's pixel on a radar frame, and where the radar view puts it: 12 picture
    // pixels left of the middle and 2 below it.
    static void CheckRadarCentred(const ImageView &view)
    {
        // A degree is 100 pixels across and 140 down. The location falls at column 300 + 55 = 355
        // and row 275 - 18.2 = 256.8; rows grow southwards, hence site minus location for the
        // latitude.
        CheckCentred(view, {FrameW / 2.0 + 100 * (Lon - SiteLon), FrameH / 2.0 + 140 * (SiteLat - Lat)}, -12, 2);
    }

    // A form showing the radar category, its newest frame selected.
    std::unique_ptr<MainForm> RadarForm()
    {
        auto form = std::make_unique<MainForm>();
        // Fills the category list from the catalogue text set in init. It has to come before
        // findText, which searches that list.
        form->GetAvailableCategories();
        const int radar = form->CategorySelection->findText("NEXRAD Radar");
        // QVERIFY needs a function that returns nothing, so it is wrapped in a lambda. If the
        // selection fails, the failure is recorded and the form is still returned to the test.
        [&] { QVERIFY(form->CategorySelection->SetListIndex(radar)); }();
        // Has to follow the selection above, because it takes the length of the time list as it
        // stands at this moment.
        State().Player.TimeIndexMax = form->TimeSelection->ListCount() - 1;
        return form;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(QDir().mkpath(m_app.filePath("icons")));
        QVERIFY(QDir().mkpath(m_app.filePath("temp")));
        // The suffixes give each button a plain picture, a pressed one ("legendr.gif") and a
        // disabled one ("zoomoutd.gif"), the names the tests compare with.
        QVERIFY(WriteButtonPictures(m_app.filePath("icons"), {"", "r", "d"}));
        for (int i = 0; i < 3; ++i) {
            QImage frame(FrameW, FrameH, QImage::Format_RGB32);
            frame.fill(FrameColour(i));
            // The index is padded to two digits, so the names end in 00, 01 and 02 and frame 2 is
            // the newest.
            QVERIFY(frame.save(m_app.filePath("temp/" + RadarFrameName("kmkx", QString("0614202421%1").arg(i, 2, 10, QChar('0')), "png")), "PNG"));
        }
        m_utc = std::make_unique<PcTimeZone>("UTC");
    }

    // Runs before each test and before each data row. The reset has to come first, or it would
    // wipe the values set after it.
    void init()
    {
        State().reset();
        State().AppPath = m_app.path();
        State().ProductCatalogueText = Fixture("products.xml");
        State().SectorListText = Fixture("sectors.xml");
        LocationProfile &location = State().LocationProfiles[0];
        // Upper case here, while the frame files were named with "kmkx".
        location[Profile::NEXRADLocation] = "KMKX";
        location[Profile::TimeZone] = "0";
        location[Profile::Dst] = "0";
        location[Profile::Longitude] = QString::number(Lon);
        location[Profile::Latitude] = QString::number(Lat);
        location[Profile::NEXRADLongitude] = QString::number(SiteLon);
        location[Profile::NEXRADLatitude] = QString::number(SiteLat);
        // "0" means the legend is shown, which is the state the legend test starts from.
        State().LegendFlag = "0";
        Clock::set(Now);
    }

    // The clock is global, so the fixed time is taken off once the last test has run.
    void cleanupTestCase() { Clock::useSystemClock(); }

    // Each zoom step keeps the location in the middle; Zoom Out stops at no zoom.
    void radarZoomSteps()
    {
        auto form = RadarForm();
        ImageView &view = *form->Display1;
        QCOMPARE(view.ImageWidth(), FrameW);
        QCOMPARE(view.Zoom(), 1.0);
        CheckRadarCentred(view);

        // Each click multiplies the zoom by 1.1, so three give 1.1 * 1.1 * 1.1 = 1.331. The
        // product is not exact in binary, hence the fuzzy comparison.
        for (int i = 0; i < 3; ++i)
            QTest::mouseClick(form->ZoomInButton, Qt::LeftButton);
        QVERIFY(qFuzzyCompare(view.Zoom(), 1.331));
        QCOMPARE(view.MouseMode(), 0);
        CheckRadarCentred(view);
        CheckLook(form->ZoomOutButton, {true, true, "zoomout.gif"});
        CheckLook(form->AreaZoomButton, {true, true, "zmarea.gif"});
        CheckLook(form->ResetButton, {true, true, "reset.gif"});

        // A new frame is recentred at the zoom in force.
        view.SetScrollX(0);
        view.SetScrollY(0);
        // With both scrolls moved to 0 the location is off centre, so the check after this step
        // passes only if loading the frame recentres it. Back goes from frame 2 to frame 1.
        form->BackButton_Click();
        QCOMPARE(view.Picture().pixel(0, 0), FrameColour(1));
        CheckRadarCentred(view);

        // Reset has to undo three steps at once and also disable itself and Zoom Out, as there is
        // nothing left to undo.
        QTest::mouseClick(form->ResetButton, Qt::LeftButton);
        QCOMPARE(view.Zoom(), 1.0);
        CheckRadarCentred(view);
        CheckLook(form->ZoomInButton, {true, true, "zoomin.gif"});
        CheckLook(form->ZoomOutButton, {false, true, "zoomoutd.gif"});
        CheckLook(form->AreaZoomButton, {true, true, "zmarea.gif"});
        CheckLook(form->ResetButton, {false, true, "resetd.gif"});
    }

    // Zoom Out multiplies by 0.9. From 1.1 that gives 0.99, which is raised to 1.0; from 1.21 it
    // gives 1.089, which is above the limit and stays.
    void zoomOut_data()
    {
        QTest::addColumn<int>("stepsIn");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<bool>("atLimit");
        QTest::newRow("from 1.0") << 0 << 1.0 << true;
        QTest::newRow("from 1.1: 0.99 is the limit") << 1 << 1.0 << true;
        QTest::newRow("from 1.21: 1.089 stays") << 2 << 1.089 << false;
    }
    void zoomOut()
    {
        QFETCH(int, stepsIn);
        QFETCH(double, zoom);
        QFETCH(bool, atLimit);
        auto form = RadarForm();
        for (int i = 0; i < stepsIn; ++i)
            form->ZoomInButton_Click();
        // Mode 3 is the one Area Zoom sets. Starting from it shows that Zoom Out puts the mouse
        // mode back to 0.
        form->Display1->SetMouseMode(3);
        form->ZoomOutButton_Click();
        QVERIFY(qFuzzyCompare(form->Display1->Zoom(), zoom));
        QCOMPARE(form->Display1->MouseMode(), 0);
        CheckRadarCentred(*form->Display1);
        CheckLook(form->AreaZoomButton, {true, true, "zmarea.gif"});
        // At the limit both Zoom Out and Reset go off; above it both stay on, as the earlier Zoom
        // In left them.
        if (atLimit) {
            CheckLook(form->ZoomOutButton, {false, true, "zoomoutd.gif"});
            CheckLook(form->ResetButton, {false, true, "resetd.gif"});
        } else {
            CheckLook(form->ZoomOutButton, {true, true, "zoomout.gif"});
            CheckLook(form->ResetButton, {true, true, "reset.gif"});
        }
    }

    // The user drags a rectangle to zoom into; while that zoom is in force new frames are not
    // recentred, and Reset returns to the whole picture with the location in the middle.
    void areaZoomAndBack()
    {
        auto form = RadarForm();
        form->show();
        ImageView &view = *form->Display1;
        QTest::mouseClick(form->AreaZoomButton, Qt::LeftButton);
        QCOMPARE(view.MouseMode(), 3);
        CheckLook(form->ZoomInButton, {false, true, "zoomind.gif"});
        CheckLook(form->ZoomOutButton, {false, true, "zoomoutd.gif"});
        CheckLook(form->AreaZoomButton, {false, true, "zmaread.gif"});
        CheckLook(form->ResetButton, {true, true, "reset.gif"});

        // The drag is sent to the viewport, the child widget that receives a scroll area's mouse
        // events, not to the view itself.
        QWidget *surface = view.viewport();
        // Taken before the drag, because the zoom changes which picture point lies under a view
        // position.
        const QPointF cornerPicture = view.PicturePointOf(QPointF(100, 100));
        QTest::mousePress(surface, Qt::LeftButton, {}, QPoint(100, 100));
        QTest::mouseMove(surface, QPoint(238, 196));
        QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(238, 196));
        // The rectangle is 138 by 96 view pixels. In a view of 554 by 385 both sides call for a
        // zoom of about 4.
        QVERIFY(view.Zoom() > 3.9);
        // The rectangle's corner is now near the view's corner.
        QVERIFY(view.ViewPointOf(cornerPicture).x() < 10 && view.ViewPointOf(cornerPicture).y() < 10);

        // The zoom and scroll are noted so that the new frame can be shown to leave them alone.
        // Next goes from the last frame round to frame 0.
        const double zoom = view.Zoom();
        const int scrollX = view.ScrollX(), scrollY = view.ScrollY();
        form->NextButton_Click();
        QCOMPARE(view.Picture().pixel(0, 0), FrameColour(0));
        QCOMPARE(view.Zoom(), zoom);
        QCOMPARE(view.ScrollX(), scrollX);
        QCOMPARE(view.ScrollY(), scrollY);

        QTest::mouseClick(form->ResetButton, Qt::LeftButton);
        QCOMPARE(view.Zoom(), 1.0);
        QCOMPARE(view.MouseMode(), 0);
        CheckRadarCentred(view);
        CheckLook(form->AreaZoomButton, {true, true, "zmarea.gif"});
    }

    // Projected maps: the location's map point comes to the view's middle, with no fixed
    // shift.
    void mapZoom()
    {
        // No category is selected, so the form recentres by the map projection and not by the
        // radar site.
        MainForm form;
        // Only the picture's size matters here; its pixels are left unset and are not read.
        QVERIFY(form.Display1->ImportFromPicture(QImage(640, 480, QImage::Format_RGB32)));
        PlayerState &player = State().Player;
        // The bounds are 2000000 by 1500000 metres on 640 by 480 pixels, 3125 metres to a pixel
        // both ways, so the map is not stretched.
        player.MapXMin = -2000000;
        player.MapXMax = 0;
        player.MapYMin = 0;
        player.MapYMax = 1500000;
        State().LocationProfiles[0][Profile::Longitude] = "-105.5";
        State().LocationProfiles[0][Profile::Latitude] = "55.25";
        double X = 0, Y = 0;
        LatLongToXY(-105.5, 55.25, X, Y);
        // Columns count from the west edge and rows from the north edge, so Y is taken from
        // MapYMax.
        const QPointF point((X - player.MapXMin) / 2000000 * 640, (player.MapYMax - Y) / 1500000 * 480);

        // The handler is called directly, so an error in it would reach the test. A click through
        // the button would swallow it, as recentringFailures shows.
        form.ZoomInButton_Click();
        QVERIFY(qFuzzyCompare(form.Display1->Zoom(), 1.1));
        CheckCentred(*form.Display1, point);
        form.ZoomInButton_Click();
        CheckCentred(*form.Display1, point);
        form.ResetButton_Click();
        QCOMPARE(form.Display1->Zoom(), 1.0);
        CheckCentred(*form.Display1, point);
    }

    // National shows the whole national map without recentring; Local goes back to the
    // location's sector and keeps the zoom.
    void nationalAndLocal()
    {
        double X = 0, Y = 0;
        // The inverse fills its first two arguments with longitude and latitude, so here X holds
        // degrees of longitude and Y degrees of latitude. The map point is the one whose sector
        // the Local button later finds as "m01".
        XYToLatLong(X, Y, -900000, 700000);
        State().LocationProfiles[0][Profile::Longitude] = QString::number(X);
        State().LocationProfiles[0][Profile::Latitude] = QString::number(Y);
        MainForm form;
        form.GetAvailableCategories();
        QVERIFY(form.CategorySelection->SetListIndex(form.CategorySelection->findText("Forecast Maps")));
        QCOMPARE(State().Player.ProductName, QStringLiteral("Forecast Radar"));
        form.TimeSelection->Clear();
        // One entry with a known text replaces the listed times, so that the title can be compared
        // word for word.
        form.TimeSelection->AddItem("Friday 3 PM");
        QVERIFY(form.TimeSelection->SetListIndex(0));
        QVERIFY(form.Display1->ImportFromPicture(QImage(640, 480, QImage::Format_RGB32)));
        // Puts the two buttons in the state that goes with a local map. National has to be enabled
        // and visible, or the click below would not reach its handler.
        form.LocalButtonState("False", "False", "");
        form.NationalButtonState("True", "True", "");

        // Zoom, mouse mode and scroll all start away from their resting values. The zoom and the
        // mode should come back to 1.0 and 0, while 17 and -4 should survive, which shows that
        // nothing was recentred.
        form.Display1->SetZoom(1.21);
        form.Display1->SetMouseMode(3);
        form.Display1->SetScrollX(17);
        form.Display1->SetScrollY(-4);
        QTest::mouseClick(form.NationalButton, Qt::LeftButton);
        CheckLook(form.LocalButton, {true, true, "local.gif"});
        CheckLook(form.NationalButton, {false, false, "nationald.gif"});
        CheckLook(form.ZoomInButton, {false, true, "zoomind.gif"});
        CheckLook(form.ZoomOutButton, {false, true, "zoomoutd.gif"});
        CheckLook(form.AreaZoomButton, {false, true, "zmaread.gif"});
        CheckLook(form.ResetButton, {false, true, "resetd.gif"});
        QCOMPARE(State().Player.LocalRadarView, QStringLiteral("False"));
        QCOMPARE(State().Player.CurrentSector, QStringLiteral("200"));
        // The bounds change along with the sector, since later recentring works out pixels from
        // them.
        QCOMPARE(State().Player.MapXMax, 3500000.0);
        QCOMPARE(form.Display1->Zoom(), 1.0);
        QCOMPARE(form.Display1->MouseMode(), 0);
        QCOMPARE(form.Display1->ScrollX(), 17);
        QCOMPARE(form.Display1->ScrollY(), -4);
        QCOMPARE(form.ProductTitle->text(), QStringLiteral("Forecast Radar Friday 3 PM"));
        // The frames are listed anew for the national map.
        QVERIFY(State().FrameUrls[0].contains(".200."));

        // Local leaves the zoom buttons' visibility as it finds it.
        form.ZoomInButtonState("", "False", "");
        // The zoom and mouse mode are moved off their resting values again, this time to show that
        // Local keeps both.
        form.Display1->SetZoom(1.21);
        form.Display1->SetMouseMode(3);
        // A marker text, so that the check below proves the title was written anew and not left
        // over.
        form.ProductTitle->setText("old");
        QTest::mouseClick(form.LocalButton, Qt::LeftButton);
        CheckLook(form.LocalButton, {false, false, "locald.gif"});
        CheckLook(form.NationalButton, {true, true, "national.gif"});
        // Enabled again but still hidden, because the test hid it before the click.
        CheckLook(form.ZoomInButton, {true, false, "zoomin.gif"});
        CheckLook(form.ZoomOutButton, {false, true, "zoomoutd.gif"});
        CheckLook(form.AreaZoomButton, {true, true, "zmarea.gif"});
        QCOMPARE(State().Player.LocalRadarView, QStringLiteral("True"));
        QCOMPARE(State().Player.CurrentSector, QStringLiteral("m01"));
        QCOMPARE(State().Player.MapXMin, -2000000.0);
        QCOMPARE(form.Display1->Zoom(), 1.21);
        QCOMPARE(form.Display1->MouseMode(), 3);
        QCOMPARE(form.ProductTitle->text(), QStringLiteral("Forecast Radar Friday 3 PM"));
        QVERIFY(State().FrameUrls[0].contains(".m01."));
    }

    // The legend toggles on the press; the release shows the plain picture again.
    void legend()
    {
        MainForm form;
        form.show();
        QVERIFY(!form.Legend->isHidden());
        // Press and release are sent apart, because the pressed picture is shown only between
        // them.
        QTest::mousePress(form.LegendButton, Qt::LeftButton);
        QCOMPARE(form.LegendButton->PicturePath(), Icon("legendr.gif"));
        QVERIFY(form.Legend->isHidden());
        QCOMPARE(State().LegendFlag, QStringLiteral("1"));
        QTest::mouseRelease(form.LegendButton, Qt::LeftButton);
        QCOMPARE(form.LegendButton->PicturePath(), Icon("legend.gif"));

        // The right mouse button toggles the legend just as the left one does, and this second
        // toggle brings the flag back to "0".
        QTest::mousePress(form.LegendButton, Qt::RightButton);
        QTest::mouseRelease(form.LegendButton, Qt::RightButton);
        QVERIFY(!form.Legend->isHidden());
        QCOMPARE(State().LegendFlag, QStringLiteral("0"));
    }

    // A recentring that cannot be worked out ends the handler; what it set before stays.
    void recentringFailures_data()
    {
        QTest::addColumn<bool>("picture");
        QTest::addColumn<double>("mapWidth");
        QTest::newRow("no picture") << false << 1000.0;
        // The bounds run from 0 to 0, so a map point has no column: the division by the map's
        // width cannot be done.
        QTest::newRow("map bounds without width") << true << 0.0;
    }
    void recentringFailures()
    {
        QFETCH(bool, picture);
        QFETCH(double, mapWidth);
        MainForm form;
        if (picture)
            QVERIFY(form.Display1->ImportFromPicture(QImage(640, 480, QImage::Format_RGB32)));
        State().Player.MapXMax = mapWidth;
        State().Player.MapYMax = 1000;
        form.Display1->SetZoom(1.5);
        form.Display1->SetMouseMode(3);
        form.Display1->SetScrollX(5);
        // The handler sets the zoom, the mouse mode and the buttons before it works out the scroll
        // position. The error therefore leaves a zoom of 1.0 and mode 0, but the old scroll of 5.
        QVERIFY_THROWS_EXCEPTION(RuntimeError, form.ResetButton_Click());
        QCOMPARE(form.Display1->Zoom(), 1.0);
        QCOMPARE(form.Display1->MouseMode(), 0);
        QCOMPARE(form.Display1->ScrollX(), 5);
        CheckLook(form.ResetButton, {false, true, "resetd.gif"});

        // Through the button the error ends the click quietly.
        form.Display1->SetZoom(1.5);
        // The first reset disabled this button, and a disabled button ignores clicks, so it has to
        // be enabled again.
        form.ResetButtonState("True", "True", "");
        form.show();
        QTest::mouseClick(form.ResetButton, Qt::LeftButton);
        QCOMPARE(form.Display1->Zoom(), 1.0);
    }
};

// The forms are widgets and need the full application object that QTEST_MAIN creates.
QTEST_MAIN(TestMainFormZoom)
#include "tst_mainformzoom.moc"
