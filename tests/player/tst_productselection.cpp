// The road of one product choice on the main window, against the local server: the product
// list's handler, its time list, the frame it shows, its buttons and its legend.

#include "core/DateText.h"
#include "core/RuntimeError.h"
#include "core/WeatherState.h"
#include "platform/Clock.h"
#include "platform/widgets/DropDownList.h"
#include "platform/widgets/HtmlView.h"
#include "platform/widgets/ImageView.h"
#include "platform/widgets/ProgressBar.h"
#include "player/Lists.h"
#include "player/MainForm.h"
#include "player/PictureButton.h"
#include "player/MapProjection.h"
#include "player/ProductFrames.h"
#include "products/MapPointForecast.h"
#include "tests/support/LocalServer.h"
#include "tests/support/PcTimeZone.h"
#include "tests/support/TinyGif.h"

#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <map>

namespace {

// Tuesday, 15 July 2025, 2:37 PM in Chicago.
const QDateTime Now(QDate(2025, 7, 15), QTime(19, 37), Qt::UTC);

struct Product
{
    const char *name;
    int category;
    const char *code;
    int period;
    QString file;
    const char *id;
    const char *type;
};

// Category 0: forecast maps; 1: observed maps; 2: products served by name; 3: web pages.
QString Catalogue(const QString &base)
{
    const QList<Product> products = {
        {"Forecast Radar", 0, "3", 60, "fcstradar", "m", "gif"},
        {"Daily Highs", 0, "6", 3, "highs", "m", "gif"},
        {"Wayline by Road", 0, "4", 2, "fcsttemp", "m", "gif"},
        {"Bad Stem", 0, "0", 1, "../../skyv", "m", "gif"},
        {"Current Temperatures", 1, "0", 1, "curtemp", "m", "gif"},
        {"Satellite", 1, "10", 1, "satellite", "s", "png"},
        {"Hourly Planner", 2, "2", 60, "hplanner", "m", "htm"},
        {"Weekly Planner", 2, "9", 1, "wplanner", "m", "htm"},
        {"Historical Conditions", 2, "0", 1, "history", "m", "htm"},
        {"Reflectivity", 2, "0", 1, "nexrad", "m", "png"},
        {"1-Hour Precipitation", 2, "0", 1, "nexrad1hr", "m", "png"},
        {"Total Precipitation", 2, "0", 1, "nexradtot", "m", "png"},
        {"Help Topics", 3, "url", 1, base + "/skyvane/help/index.htm", "m", "htm"},
        {"Local Page", 3, "url", 1, "file:///etc/hostname", "m", "htm"},
    };
    QString xml = "<catalogue><model>18z</model><modelx>12z</modelx><height>385</height><width>554</width>"
                  "<menu>Forecast Maps</menu><menu>Observed</menu><menu>Planners</menu><menu>Pages</menu>";
    for (const Product &p : products)
        xml += QStringLiteral("<entry><product>%1</product><category>%2</category><code>%3</code>"
                              "<period>%4</period><file>%5</file><id>%6</id><type>%7</type></entry>")
                   .arg(QLatin1String(p.name)).arg(p.category).arg(QLatin1String(p.code)).arg(p.period)
                   .arg(p.file.toHtmlEscaped(), QLatin1String(p.id), QLatin1String(p.type));
    return xml + "</catalogue>";
}

QStringList Entries(const DropDownList &list)
{
    QStringList entries;
    for (int i = 0; i < list.ListCount(); ++i)
        entries << list.List(i);
    return entries;
}

// Each button's state in the table's words: on, off or hidden (or what it is instead).
QStringList ButtonStates(const MainForm &form)
{
    const std::pair<PictureButton *, const char *> buttons[] = {
        {form.BackButton, "back"},     {form.NextButton, "next"},       {form.PlayButton, "play"},
        {form.StopButton, "stop"},     {form.LocalButton, "local"},     {form.NationalButton, "national"},
        {form.ZoomInButton, "zoomin"}, {form.ZoomOutButton, "zoomout"}, {form.AreaZoomButton, "zmarea"},
        {form.ResetButton, "reset"},   {form.LegendButton, "legend"},
    };
    QStringList states;
    for (const auto &[button, base] : buttons) {
        const QString picture = QFileInfo(button->PicturePath()).fileName();
        const QString plain = QLatin1String(base) + ".gif";
        const QString disabled = QLatin1String(base) + "d.gif";
        if (button->isEnabled() && button->Visible() && picture == plain)
            states << "on";
        else if (!button->isEnabled() && button->Visible() && picture == disabled)
            states << "off";
        else if (!button->isEnabled() && !button->Visible() && picture == disabled)
            states << "hidden";
        else
            states << QStringLiteral("%1 %2 %3").arg(button->isEnabled()).arg(button->Visible()).arg(picture);
    }
    return states;
}

QStringList Row(const char *cells)
{
    return QString::fromLatin1(cells).split(' ');
}

} // namespace

class TestProductSelection : public QObject
{
    Q_OBJECT
    LocalServer m_server;
    QTemporaryDir m_app;
    QDir m_temp;
    QDir m_legends;

    // Shows the product whose entry ends in `name`, as the user would pick it.
    // Shows the product whose entry ends in `name`, as the user would pick it: from the
    // product list shown, else after choosing its category.
    static void Choose(MainForm &form, const QString &name)
    {
        auto pick = [&] {
            for (int p = 0; p < form.ProductSelection->ListCount(); ++p)
                if (form.ProductSelection->List(p).mid(4) == name)
                    return form.ProductSelection->SetListIndex(p);
            return false;
        };
        if (pick())
            return;
        for (int c = 0; c < form.CategorySelection->ListCount(); ++c) {
            QVERIFY(form.CategorySelection->SetListIndex(c));
            if (pick())
                return;
        }
        QFAIL(qPrintable("no product " + name));
    }

    // Shows the product shown once more, as a click on its entry does.
    static void ChooseAgain(MainForm &form)
    {
        QVERIFY(form.ProductSelection->SetListIndex(form.ProductSelection->ListIndex()));
    }

    // Dates the files of the temp folder at the test's present time, as if just downloaded.
    void DateTempFiles(const QDateTime &when)
    {
        for (const QString &name : m_temp.entryList(QDir::Files)) {
            QFile file(m_temp.filePath(name));
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(when, QFileDevice::FileModificationTime));
        }
    }

    static QString FrameName(int k) { return QFileInfo(State().FrameFiles[k]).fileName(); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_server.start({"--clock", "2025-07-15T19:37:00Z"}));
        for (const char *folder : {"icons", "temp", "legends"})
            QVERIFY(QDir().mkpath(m_app.filePath(folder)));
        m_temp = QDir(m_app.filePath("temp"));
        m_legends = QDir(m_app.filePath("legends"));
        QVERIFY(WriteButtonPictures(m_app.filePath("icons"), {"", "r", "d", "s"}));
    }

    void init()
    {
        State().reset();
        Clock::set(Now);
        WeatherState &s = State();
        s.AppPath = m_app.path();
        s.LegendFlag = "0";
        s.Hosts.ImageServer = m_server.baseUrl() + "/skyvane/images/";
        s.Hosts.FileServer = m_server.baseUrl() + "/skyvane/files/";
        s.ProductCatalogueText = Catalogue(m_server.baseUrl());
        s.SectorListText = QString::fromUtf8(m_server.get("/skyvane/products/sectors.18z.sys"));
        s.LocationIndexMax = "0";
        LocationProfile &chicago = s.LocationProfiles[0];
        chicago[Profile::City] = "Chicago";
        chicago[Profile::State] = "IL";
        chicago[Profile::TimeZone] = "-6";
        chicago[Profile::Dst] = "1";
        chicago[Profile::Latitude] = "41.88";
        chicago[Profile::Longitude] = "-87.63";
        chicago[Profile::NEXRADLocation] = "KLOT";
        chicago[Profile::NEXRADServer] = m_server.baseUrl() + "/nexrad";
        // Slot k is 8:00 AM local (1:00 PM UTC) + k hours; the coming hour at 2:37 PM is slot 7.
        for (int k = 0; k < HourlySlots; ++k) {
            const QDateTime lt = QDateTime(QDate(2025, 7, 15), QTime(8, 0), Qt::UTC).addSecs(3600LL * k);
            s.HourlyForecasts[0][k].Lt = DateText(lt);
            s.HourlyForecasts[0][k].Ut = DateText(lt.addSecs(5 * 3600));
        }
        for (const QString &name : m_temp.entryList(QDir::Files | QDir::Hidden))
            m_temp.remove(name);
        for (const QString &name : m_legends.entryList(QDir::Files | QDir::Hidden))
            m_legends.remove(name);
        QVERIFY(m_server.control("/_control/fault?clear=1"));
        m_server.clearLog();
    }

    void cleanup() { Clock::useSystemClock(); }

    // Filling the category list shows category 0, product 0 at time 0: a forecast map frame
    // downloaded into the temp folder and shown in the image view, with its legend.
    void cascadeToAShownFrame()
    {
        MainForm form;
        form.GetAvailableCategories();
        QCOMPARE(form.CategorySelection->ListIndex(), 0);
        QCOMPARE(form.ProductSelection->Text(), QString("001 Forecast Radar"));
        QCOMPARE(form.TimeSelection->ListIndex(), 0);
        QCOMPARE(form.TimeSelection->ListCount(), 53); // slots 7 to 59
        QCOMPARE(form.TimeSelection->Text(), QString("Tuesday 3:00 PM CDT"));
        const PlayerState &p = State().Player;
        QCOMPARE(p.ProductName, QString("Forecast Radar"));
        QCOMPARE(p.HourIndex, 7);
        QCOMPARE(p.FrameOffset, 7);
        QCOMPARE(p.TimeIndexMax, 59);
        QVERIFY(p.CurrentSector.startsWith('m'));

        // Code 3 shows entry HourIndex: forecast hour 8 of the 18z run.
        const QString name = "fcstradar." + p.CurrentSector + ".18z.008.gif";
        QCOMPARE(FrameName(7), name);
        QVERIFY(m_temp.exists(name));
        QVERIFY(form.Display1->isVisibleTo(&form));
        QVERIFY(!form.Display2->isVisibleTo(&form));
        const QImage frame(m_temp.filePath(name));
        QCOMPARE(form.Display1->Picture().size(), QSize(554, 385));
        QCOMPARE(form.Display1->Picture().convertToFormat(QImage::Format_RGB32), frame.convertToFormat(QImage::Format_RGB32));

        QCOMPARE(form.ProductTitle->text(), QString("Forecast Radar Tuesday 3:00 PM CDT"));
        QCOMPARE(form.ProgressBar->Max(), 52);
        QCOMPARE(form.ProgressBar->Value(), 0);
        QCOMPARE(form.Channel->text(), QString("001"));
        QVERIFY(form.Channel->isEnabled());

        // The legend came from the file server once and shows.
        QVERIFY(m_legends.exists("fcstradar_legend.gif"));
        QVERIFY(form.Legend->isVisibleTo(&form));
        QVERIFY(!form.Legend->pixmap().isNull());
        const QStringList log = m_server.requestLog();
        QCOMPARE(log.count("/skyvane/files/legends/fcstradar_legend.gif"), 1);
        QCOMPARE(log.count("/skyvane/images/" + name), 1);

        // The location mark sits on Chicago's pixel of the map.
        const QPointF corner = LocationMarkCorner(-87.63, 41.88);
        QFrame *mark = form.ImagePoints[0];
        QVERIFY(mark->isVisibleTo(&form));
        QVERIFY(!mark->isEnabled());
        QCOMPARE(mark->mapTo(&form, QPoint(0, 0)), form.Display1->pos() + QPoint(qRound(corner.x()), qRound(corner.y())));
        QVERIFY(!form.ImagePoints[1]->isVisibleTo(&form));
        QCOMPARE(p.PreviousSector, p.CurrentSector);

        // Another time downloads its frame; coming back shows the kept copy without a request.
        m_server.clearLog();
        QVERIFY(form.TimeSelection->SetListIndex(2));
        QCOMPARE(p.HourIndex, 9);
        QCOMPARE(form.ProgressBar->Value(), 2);
        QCOMPARE(m_server.requestLog(), QStringList{"/skyvane/images/fcstradar." + p.CurrentSector + ".18z.010.gif"});
        DateTempFiles(Now.addSecs(-5 * 3600));
        m_server.clearLog();
        QVERIFY(form.TimeSelection->SetListIndex(0));
        QCOMPARE(m_server.requestLog(), QStringList{});
        QCOMPARE(form.Display1->Picture().convertToFormat(QImage::Format_RGB32), frame.convertToFormat(QImage::Format_RGB32));
        // Seven hours on, the copy is fetched again.
        DateTempFiles(Now.addSecs(-7 * 3600));
        QVERIFY(form.TimeSelection->SetListIndex(0));
        QCOMPARE(m_server.requestLog(), QStringList{"/skyvane/images/" + name});

        // A second choice of the product finds the legend in its folder.
        QVERIFY(form.ProductSelection->SetListIndex(0));
        QCOMPARE(m_server.requestLog().count("/skyvane/files/legends/fcstradar_legend.gif"), 0);
    }

    // The forecast radar map carries the location marks after every choice of it: chosen
    // again, chosen back after another product, or after a change to a location of the same
    // sector (each product choice hides the markers first). Seattle and Tacoma lie in the
    // first sector of the list, so choosing it again leaves the sector as it was.
    void marksFollowEveryChoiceOfTheMap()
    {
        WeatherState &s = State();
        s.LocationIndexMax = "1";
        LocationProfile &seattle = s.LocationProfiles[0];
        seattle[Profile::City] = "Seattle";
        seattle[Profile::State] = "WA";
        seattle[Profile::Latitude] = "47.61";
        seattle[Profile::Longitude] = "-122.33";
        LocationProfile &tacoma = s.LocationProfiles[1];
        tacoma = seattle;
        tacoma[Profile::City] = "Tacoma";
        tacoma[Profile::Latitude] = "47.25";
        tacoma[Profile::Longitude] = "-122.44";
        s.LocationSelection.addItem("Seattle, WA");
        s.LocationSelection.addItem("Tacoma, WA");
        MainForm form;
        form.GetAvailableCategories();
        QCOMPARE(s.Player.ProductName, QString("Forecast Radar"));
        const QString sector = s.Player.CurrentSector;
        QCOMPARE(sector, QString("m01"));
        auto marked = [&form] {
            return form.ImagePoints[0]->isVisibleTo(&form) && form.ImagePoints[1]->isVisibleTo(&form)
                && !form.ImagePoints[2]->isVisibleTo(&form);
        };
        QVERIFY(marked());

        ChooseAgain(form);
        QVERIFY(marked());

        Choose(form, "Current Temperatures");
        QVERIFY(!form.ImagePoints[0]->isVisibleTo(&form));
        Choose(form, "Forecast Radar");
        QVERIFY(marked());

        s.LocationSelection.setListIndex(1);
        QCOMPARE(s.LocationIndex, 1);
        QCOMPARE(s.Player.CurrentSector, sector);
        QVERIFY(marked());
        // The marks sit on each location's pixel of the map.
        for (int k = 0; k < 2; ++k) {
            const LocationProfile &p = s.LocationProfiles[k];
            const QPointF corner = LocationMarkCorner(p[Profile::Longitude].toDouble(), p[Profile::Latitude].toDouble());
            QCOMPARE(form.ImagePoints[k]->mapTo(&form, QPoint(0, 0)), form.Display1->pos() + QPoint(qRound(corner.x()), qRound(corner.y())));
        }
        s.LocationSelection.clear();
    }

    // A map smaller than the view is drawn centred in it: the marks sit on the pixels where
    // the view draws their places, and a click on a mark asks for the point the mark shows.
    void marksSitOnTheirPlacesOnACentredMap()
    {
        WeatherState &s = State();
        s.ProductCatalogueText.replace("<height>385</height><width>554</width>", "<height>352</height><width>512</width>");
        MainForm form;
        form.GetAvailableCategories();
        QCOMPARE(s.Player.ProductName, QString("Forecast Radar"));
        QCOMPARE(s.Player.MapImageWidth, QString("512"));
        // The frame on show, 512 x 352 this time; shown again as a new sector's map.
        QVERIFY(WriteTinyGif(State().FrameFiles[s.Player.HourIndex], SolidImage(512, 352, qRgb(200, 220, 240))));
        DateTempFiles(Now);
        s.Player.PreviousSector.clear();
        form.LoadProductFrames();
        QCOMPARE(form.Display1->Picture().size(), QSize(512, 352));
        QCOMPARE(form.Display1->ScrollX(), -21);
        QCOMPARE(form.Display1->ScrollY(), -16);

        const QPointF corner = LocationMarkCorner(-87.63, 41.88);
        const QPoint pixel(qRound(corner.x()) + 3, qRound(corner.y()) + 3);
        QFrame *mark = form.ImagePoints[0];
        QVERIFY(mark->isVisibleTo(&form));
        const QPoint centre = mark->mapTo(&form, QPoint(3, 3));
        QCOMPARE(centre, form.Display1->viewport()->mapTo(&form, pixel + QPoint(21, 16)));

        QSignalSpy released(form.Display1, &ImageView::MouseUp);
        QTest::mouseClick(form.Display1->viewport(), Qt::RightButton, {}, form.Display1->viewport()->mapFrom(&form, centre));
        QCOMPARE(released.size(), 1);
        const MapClickView view{form.Display1->Zoom(), form.Display1->ScrollX(), form.Display1->ScrollY(), 1};
        double mapX = 0;
        double mapY = 0;
        QVERIFY(MapPointOfClick(view, released[0][2].toFloat(), released[0][3].toFloat(), mapX, mapY));
        double placeX = 0;
        double placeY = 0;
        LatLongToXY(-87.63, 41.88, placeX, placeY);
        // Within the one pixel the mark's centre was rounded to.
        const double metresX = (s.Player.MapXMax - s.Player.MapXMin) / 512;
        const double metresY = (s.Player.MapYMax - s.Player.MapYMin) / 352;
        QVERIFY2(qAbs(mapX - placeX) <= metresX && qAbs(mapY - placeY) <= metresY,
                 qPrintable(QString("clicked %1, %2; the place is %3, %4").arg(mapX).arg(mapY).arg(placeX).arg(placeY)));
    }

    // After a zoom or a scroll the next frame's marks are placed on the zoomed and scrolled
    // map: places now beyond the visible part of the map must not get a mark drawn over the
    // buttons, the legend or the scroll bars around it, and places in view keep their marks
    // on them.
    void marksStayInsideTheMapView_data()
    {
        QTest::addColumn<QStringList>("steps"); // the buttons clicked before Next
        QTest::newRow("zoom in") << QStringList{"zoom in", "zoom in", "zoom in"};
        QTest::newRow("undo") << QStringList{"zoom in", "zoom in", "zoom in", "undo"};
        QTest::newRow("local") << QStringList{"zoom in", "zoom in", "zoom in", "national", "local"};
    }
    void marksStayInsideTheMapView()
    {
        QFETCH(QStringList, steps);
        WeatherState &s = State();
        MainForm form;
        form.show();
        form.GetAvailableCategories();
        QCOMPARE(s.Player.ProductName, QString("Forecast Radar"));
        const std::map<QString, PictureButton *> buttons = {
            {"zoom in", form.ZoomInButton}, {"undo", form.ResetButton}, {"national", form.NationalButton},
            {"local", form.LocalButton},    {"next", form.NextButton},
        };
        auto click = [&](const QString &step) {
            PictureButton *button = buttons.at(step);
            QVERIFY2(button->isEnabled() && button->Visible(), qPrintable(step));
            QTest::mouseClick(button, Qt::LeftButton);
        };
        for (const QString &step : steps)
            click(step);
        // The scroll bars a zoom calls for come with the layout's next turn, as between clicks.
        QCoreApplication::processEvents();

        // Beside Chicago, places just beyond each edge of the part of the map in view (next
        // frame keeps the zoom and the scroll): left and below well beyond, above and right
        // by less than a mark's half, so their marks straddle the edge.
        const QWidget *viewport = form.Display1->viewport();
        const QRect shown = viewport->rect();
        const QPoint beyond[] = {{shown.left() - 10, shown.center().y()}, {shown.center().x() + 40, shown.top() - 2},
                                 {shown.right() + 3, shown.center().y() + 30}, {shown.center().x() - 40, shown.bottom() + 10}};
        const double metresX = (s.Player.MapXMax - s.Player.MapXMin) / s.Player.MapImageWidth.toDouble();
        const double metresY = (s.Player.MapYMax - s.Player.MapYMin) / s.Player.MapImageHeight.toDouble();
        int last = 0;
        for (const QPoint &viewPoint : beyond) {
            const QPointF pixel = form.Display1->PicturePointOf(viewPoint);
            double lon = 0;
            double lat = 0;
            XYToLatLong(lon, lat, s.Player.MapXMin + pixel.x() * metresX, s.Player.MapYMax - pixel.y() * metresY);
            LocationProfile &place = s.LocationProfiles[++last];
            place = s.LocationProfiles[0];
            place[Profile::Longitude] = QString::number(lon, 'f', 2);
            place[Profile::Latitude] = QString::number(lat, 'f', 2);
        }
        s.LocationIndexMax = QString::number(last);

        click("next");
        QCOMPARE(form.TimeSelection->ListIndex(), 1);
        QCoreApplication::processEvents();
        QCOMPARE(viewport->rect(), shown);
        const QPoint viewAt = viewport->mapTo(&form, QPoint(0, 0));
        const QRect mapView(viewAt, shown.size());
        // Where the view draws a place's pixel, in view pixels.
        auto drawnAt = [&](int k) {
            const LocationProfile &p = s.LocationProfiles[k];
            const QPointF corner = LocationMarkCorner(p[Profile::Longitude].toDouble(), p[Profile::Latitude].toDouble());
            return form.Display1->ViewPointOf(corner + QPointF(3, 3));
        };
        for (int k = 0; k <= last; ++k) {
            QCOMPARE(shown.contains(drawnAt(k).toPoint()), k == 0);
            const QFrame *mark = form.ImagePoints[k];
            const QRect drawn = mark->visibleRegion().translated(mark->mapTo(&form, QPoint(0, 0))).boundingRect();
            QVERIFY2(drawn.isEmpty() || mapView.contains(drawn),
                     qPrintable(QString("mark %1 drawn at %2, %3 to %4, %5, the map view is %6, %7 to %8, %9")
                                    .arg(k).arg(drawn.left()).arg(drawn.top()).arg(drawn.right()).arg(drawn.bottom())
                                    .arg(mapView.left()).arg(mapView.top()).arg(mapView.right()).arg(mapView.bottom())));
        }

        // Chicago, in view, has its whole mark on its place.
        const QFrame *mark = form.ImagePoints[0];
        QVERIFY(mark->isVisible());
        QCOMPARE(mark->visibleRegion(), QRegion(mark->rect()));
        const QPointF pixel = drawnAt(0);
        const QPointF place = viewAt + pixel;
        const QPoint centre = mark->mapTo(&form, QPoint(3, 3));
        QVERIFY2(qAbs(centre.x() - place.x()) <= 1 && qAbs(centre.y() - place.y()) <= 1,
                 qPrintable(QString("mark at %1, %2; its place at %3, %4").arg(centre.x()).arg(centre.y())
                                .arg(place.x()).arg(place.y())));

        // A click on the mark, where the window receives it, reaches the map at the place.
        QSignalSpy released(form.Display1, &ImageView::MouseUp);
        QTest::mouseClick(form.windowHandle(), Qt::RightButton, {}, centre);
        QCOMPARE(released.size(), 1);
        const QPointF clicked(released[0][2].toFloat(), released[0][3].toFloat());
        QVERIFY2(qAbs(clicked.x() - pixel.x()) <= 1 && qAbs(clicked.y() - pixel.y()) <= 1,
                 qPrintable(QString("clicked %1, %2; the place is at %3, %4").arg(clicked.x()).arg(clicked.y())
                                .arg(pixel.x()).arg(pixel.y())));

        // The marks are placed with a frame, not moved by a later zoom or scroll.
        click("zoom in");
        QCoreApplication::processEvents();
        QScrollBar *bar = form.Display1->verticalScrollBar();
        QVERIFY(bar->isVisible());
        const int scrollY = form.Display1->ScrollY();
        bar->setValue(bar->value() + 10);
        QVERIFY(form.Display1->ScrollY() != scrollY);
        QCOMPARE(mark->mapTo(&form, QPoint(3, 3)), centre);
    }

    // Single images (codes 0, 2, 10) are downloaded on every showing.
    void singleImagesAlwaysDownloaded()
    {
        MainForm form;
        form.GetAvailableCategories();
        Choose(form, "Current Temperatures");
        const QString name = FrameName(0);
        QVERIFY(name.startsWith("curtemp.") && name.endsWith(".gif"));
        QVERIFY(m_temp.exists(name));
        QCOMPARE(State().Player.TimeIndexMax, 0);
        m_server.clearLog();
        QVERIFY(form.TimeSelection->SetListIndex(0));
        QCOMPARE(m_server.requestLog(), QStringList{"/skyvane/images/" + name});
        // A png frame goes through the file loader.
        Choose(form, "Satellite");
        QVERIFY(FrameName(0).startsWith("satellite.s"));
        QCOMPARE(form.Display1->Picture().size(), QSize(554, 385));
    }

    // A download that fails leaves no file behind, so the next showing asks again.
    void failedDownloadsLeaveNoFile_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("server error") << "status=500";
        QTest::newRow("not found") << "status=404";
        QTest::newRow("cut short") << "body=truncated";
        QTest::newRow("empty reply") << "body=empty";
    }
    void failedDownloadsLeaveNoFile()
    {
        QFETCH(QString, fault);
        MainForm form;
        QVERIFY(m_server.control("/_control/fault?path=/skyvane/images/*&" + fault));
        QVERIFY(m_server.control("/_control/fault?path=/skyvane/files/legends/*&" + fault));
        form.GetAvailableCategories();
        QCOMPARE(form.ProductSelection->Text(), QString("001 Forecast Radar"));
        QCOMPARE(m_temp.entryList(QDir::Files | QDir::Hidden), QStringList{});
        QCOMPARE(m_legends.entryList(QDir::Files | QDir::Hidden), QStringList{});
        QVERIFY(form.Display1->Picture().isNull());
        QVERIFY(!form.Legend->isVisibleTo(&form));
        // The rest of the selection ran: title, buttons, progress.
        QCOMPARE(form.ProductTitle->text(), QString("Forecast Radar Tuesday 3:00 PM CDT"));
        QCOMPARE(ButtonStates(form), Row("on on on off hidden on on off on off on"));

        QVERIFY(m_server.control("/_control/fault?clear=1"));
        QVERIFY(form.ProductSelection->SetListIndex(0));
        QVERIFY(m_temp.exists(FrameName(7)));
        QVERIFY(m_legends.exists("fcstradar_legend.gif"));
        QVERIFY(form.Legend->isVisibleTo(&form));
        QVERIFY(!form.Display1->Picture().isNull());
    }

    // A failed download keeps an older copy of the frame, which is shown.
    void failedDownloadShowsOlderCopy()
    {
        MainForm form;
        form.GetAvailableCategories();
        Choose(form, "Current Temperatures");
        const QString path = State().FrameFiles[0];
        QVERIFY(QFile::exists(path));
        QVERIFY(WriteTinyGif(path, SolidImage(40, 30, qRgb(200, 10, 10))));
        QVERIFY(m_server.control("/_control/fault?path=/skyvane/images/*&status=503"));
        QVERIFY(form.TimeSelection->SetListIndex(0));
        QCOMPARE(form.Display1->Picture().size(), QSize(40, 30));
    }

    void namedProducts_data()
    {
        QTest::addColumn<QString>("product");
        QTest::addColumn<QStringList>("times");
        QTest::addColumn<int>("display");        // 1 image view, 2 HTML view
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("buttons"); // Back Next Play Stop Local National ZoomIn ZoomOut AreaZoom Reset Legend
        QTest::addColumn<int>("timeIndexMax");

        QTest::newRow("Hourly Planner") << "Hourly Planner"
            << QStringList{"Tuesday", "Tuesday Night", "Wednesday", "Wednesday Night", "Thursday"} << 2
            << "Hourly Planner Tuesday" << Row("on on off off off off off off off off off") << 59;
        // Without an extended forecast the planner periods fill only the first days.
        QTest::newRow("Weekly Planner") << "Weekly Planner" << QStringList{"07/15 thru "} << 2
            << "Weekly Planner" << Row("off off off off off off off off off off off") << 0;
        QTest::newRow("Historical Conditions") << "Historical Conditions" << QStringList{"Last 48 Hours"} << 2
            << "Historical Conditions Last 48 Hours" << Row("off off off off off off off off off off off") << 59;
        QTest::newRow("web page") << "Help Topics" << QStringList{""} << 2
            << "" << Row("off off off off off off off off off off off") << -1;
        // The radar products show what the radar server gave for Chicago's site, KLOT.
        QTest::newRow("Reflectivity") << "Reflectivity" << QStringList{"02:37 PM CDT 07/15/25"} << 1
            << "Reflectivity 02:37 PM CDT 07/15/25" << Row("off off off off off off on off on off off") << 0;
        QTest::newRow("1-Hour Precipitation") << "1-Hour Precipitation" << QStringList{"Latest"} << 1
            << "1-Hour Precipitation Latest" << Row("off off off off off off on off on off off") << 0;
        QTest::newRow("Total Precipitation") << "Total Precipitation" << QStringList{"Latest"} << 1
            << "Total Precipitation Latest" << Row("off off off off off off on off on off off") << 0;
        QTest::newRow("catalogue product, local map") << "Daily Highs"
            << QStringList{"Wednesday, Jul 16", "Thursday, Jul 17", "Friday, Jul 18"} << 1
            << "Daily Highs Wednesday, Jul 16" << Row("on on on off hidden on on off on off on") << 2;
    }
    void namedProducts()
    {
        QFETCH(QString, product);
        QFETCH(QStringList, times);
        QFETCH(int, display);
        QFETCH(QString, title);
        QFETCH(QStringList, buttons);
        QFETCH(int, timeIndexMax);
        PcTimeZone utc("UTC");
        QFile page(m_temp.filePath("historical.htm"));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write("<html><body>Observations</body></html>");
        page.close();

        MainForm form;
        form.GetAvailableCategories();
        Choose(form, product);
        // What the product leaves alone keeps what was there before.
        State().Player.TimeIndexMax = -1;
        State().Player.FrameOffset = -1;
        ChooseAgain(form);
        QCOMPARE(State().Player.ProductName, product);
        QCOMPARE(Entries(*form.TimeSelection), times);
        QCOMPARE(form.TimeSelection->ListIndex(), 0);
        QCOMPARE(form.Display1->isVisibleTo(&form), display == 1);
        QCOMPARE(form.Display2->isVisibleTo(&form), display == 2);
        if (!title.isEmpty())
            QCOMPARE(form.ProductTitle->text(), title);
        QCOMPARE(ButtonStates(form), buttons);
        QCOMPARE(State().Player.TimeIndexMax, timeIndexMax);
        QCOMPARE(State().Player.FrameOffset, timeIndexMax == -1 ? -1 : 0);
        QCOMPARE(form.Legend->isVisibleTo(&form), product == "Daily Highs");
        if (display == 1)
            QVERIFY(!form.Display1->Picture().isNull());
        QCOMPARE(form.Display1->Zoom(), 1.0);
        if (product == "Historical Conditions")
            QCOMPARE(form.Display2->FilePath(), QFileInfo(page).absoluteFilePath());
        if (product.endsWith("Precipitation")) {
            const QString directory = product.startsWith("1-Hour") ? "DS.78ohp" : "DS.80stp";
            QVERIFY(m_server.requestLog().contains("/nexrad/radar/images/" + directory + "/SI.klot/latest.gif"));
        }
        if (product == "Hourly Planner")
            QCOMPARE(State().Player.HourIndex, 7); // from the time selection of entry 0
    }

    // A web page product shows its page and leaves the location list, the time list, their
    // labels and the title disabled until another product is chosen.
    void webPage()
    {
        MainForm form;
        form.GetAvailableCategories();
        Choose(form, "Help Topics");
        form.Display1->SetZoom(2.0);
        ChooseAgain(form);
        QCOMPARE(form.Display2->Url(), m_server.baseUrl() + "/skyvane/help/index.htm");
        QVERIFY(form.Display2->toPlainText().startsWith("Skyvane Help"));
        for (QWidget *w : std::initializer_list<QWidget *>{form.LocationLabel, form.LocationSelection, form.ProductTitle,
                                                          form.TimeSelection, form.TimeLabel})
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        QCOMPARE(form.Display1->Zoom(), 2.0);
        QVERIFY(!form.Legend->isVisibleTo(&form));

        // An address that is not http or https is not opened.
        m_server.clearLog();
        Choose(form, "Local Page");
        QVERIFY(form.Display2->Url().isEmpty());
        QVERIFY(form.Display2->Text().isEmpty());

        Choose(form, "Forecast Radar");
        for (QWidget *w : std::initializer_list<QWidget *>{form.LocationLabel, form.LocationSelection, form.ProductTitle,
                                                          form.TimeSelection, form.TimeLabel})
            QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
        QCOMPARE(form.Display1->Zoom(), 1.0);
    }

    // With the map in the national view every catalogue product gets the national layout.
    void nationalView()
    {
        MainForm form;
        form.GetAvailableCategories();
        form.NationalButtonState("False", "False", "");
        Choose(form, "Daily Highs");
        QCOMPARE(ButtonStates(form), Row("on on on off on hidden off off off off on"));
        QCOMPARE(State().Player.LocalRadarView, QString("False"));
        QCOMPARE(State().Player.CurrentSector, QString("200"));
        QVERIFY(FrameName(1).startsWith("highs.200.18z.018."));
    }

    void legendFlag_data()
    {
        QTest::addColumn<QString>("flag");
        QTest::addColumn<bool>("shown");
        QTest::newRow("0") << "0" << true;
        QTest::newRow("1") << "1" << false;
    }
    void legendFlag()
    {
        QFETCH(QString, flag);
        QFETCH(bool, shown);
        State().LegendFlag = flag;
        MainForm form;
        form.GetAvailableCategories();
        QCOMPARE(form.Legend->isVisibleTo(&form), shown);
        QCOMPARE(ButtonStates(form).last(), QString("on"));
    }

    // A stem that is not a plain file name names no frame and no legend.
    void unsafeStem()
    {
        MainForm form;
        form.GetAvailableCategories();
        m_server.clearLog();
        Choose(form, "Bad Stem");
        QCOMPARE(m_server.requestLog(), QStringList{});
        QVERIFY(!form.Legend->isVisibleTo(&form));
        QCOMPARE(QDir(m_app.path()).entryList({"skyv*"}, QDir::Files), QStringList{});
    }

    void timeLabelAndChannel()
    {
        MainForm form;
        form.GetAvailableCategories();
        Choose(form, "Wayline by Road");
        QCOMPARE(form.TimeLabel->text(), QString("Departure Time"));
        QCOMPARE(form.Channel->text(), QString("003"));
        State().ClockValues.ChannelCounter = 3;
        form.Channel->setEnabled(false);
        Choose(form, "Daily Highs");
        QCOMPARE(form.TimeLabel->text(), QString("Time"));
        QCOMPARE(form.Channel->text(), QString("002"));
        QVERIFY(form.Channel->isEnabled());
        QCOMPARE(State().ClockValues.ChannelCounter, 0);
    }

    // An entry too short to hold a number and a name ends the selection at once.
    void shortEntry()
    {
        MainForm form;
        form.GetAvailableCategories();
        const QString before = State().Player.ProductName;
        form.ProductSelection->Clear();
        form.ProductSelection->AddItem("01");
        QVERIFY(form.ProductSelection->SetListIndex(0));
        QCOMPARE(State().Player.ProductName, before);
    }
};

QTEST_MAIN(TestProductSelection)
#include "tst_productselection.moc"
