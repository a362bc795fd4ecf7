// The catalogue lists, the location and category changes, the sector choice and the radar
// views of the main window, driven through its lists as the program drives them.

#include "core/RadarFrames.h"
#include "core/RuntimeError.h"
#include "core/WeatherState.h"
#include "platform/Clock.h"
#include "platform/widgets/DropDownList.h"
#include "platform/widgets/HtmlView.h"
#include "platform/widgets/ImageView.h"
#include "player/MainForm.h"
#include "player/PictureButton.h"
#include "tests/support/PcTimeZone.h"
#include "tests/support/TinyGif.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// The result is a value, so QVERIFY cannot be used here: it returns without one. qFatal ends the
// whole run instead when the file cannot be opened. SKYVANE_FIXTURES must be a string literal,
// since it is joined to the path at compile time.
QString Fixture(const char *name)
{
    QFile file(QStringLiteral(SKYVANE_FIXTURES "/player/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("fixture missing");
    return QString::fromUtf8(file.readAll());
}

// Copies the entries in list order, so one comparison checks count, order and text together.
QStringList Entries(const DropDownList &list)
{
    QStringList entries;
    for (int i = 0; i < list.ListCount(); ++i)
        entries << list.List(i);
    return entries;
}

// Frames are told apart by their colour.
QRgb FrameColour(int minute)
{
    // Callers pass minutes since midnight, and the remainder fits them into the red channel: 21:10
    // is 1270 and gives 246, 21:20 is 1280 and gives 0. Two frames 256 minutes apart would look
    // alike, so pick times in a test with that in mind.
    return qRgb(minute % 256, 100, 200);
}

// "Now" for the radar tests: 6/14/2024 21:30 GMT, a PC on UTC.
const QDateTime Now(QDate(2024, 6, 14), QTime(21, 30, 20), Qt::UTC);

} // namespace

// The tests share one application directory and the global State(). What keeps them apart is init,
// which resets the state and empties the temp directory before each test, and cleanup, which puts
// the clock back. A test that needs frames, a fixed time or a location profile sets them up
// itself, before the call that reads them.
class TestMainFormPlayer : public QObject
{
    Q_OBJECT
    QTemporaryDir m_app;
    // A default QDir means the current directory. initTestCase must point this at the temp
    // directory before init runs, because init deletes every file found in it.
    QDir m_temp;

    QString Icon(const QString &file) const { return m_app.filePath("icons/" + file); }

    // Writes one frame of 6/14/2024 at the given GMT time. The stamp is month, day, year, hour and
    // minute, each padded: 21:05 would give 061420242105. A failed QVERIFY in here marks the test
    // as failed but returns from this helper alone, so the calling test runs on.
    void WriteFrame(const QString &site, int hour, int minute, const QString &extension = "png")
    {
        const QString stamp = QStringLiteral("0614%1%2%3").arg(2024).arg(hour, 2, 10, QLatin1Char('0')).arg(minute, 2, 10, QLatin1Char('0'));
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(FrameColour(hour * 60 + minute));
        // The extension goes into the file name only; the contents are PNG whatever it says.
        QVERIFY(image.save(m_temp.filePath(RadarFrameName(site, stamp, extension)), "PNG"));
    }

    // Frames are filled with a single colour, so one pixel identifies them. The 0 for an empty
    // view cannot be mistaken for a frame, because qRgb sets the alpha byte to 255, even where red
    // is 0.
    static QRgb Shown(const ImageView &view) { return view.Picture().isNull() ? 0 : view.Picture().pixel(0, 0); }

private slots:
    void initTestCase()
    {
        QVERIFY(QDir().mkpath(m_app.filePath("icons")));
        QVERIFY(QDir().mkpath(m_app.filePath("temp")));
        m_temp = QDir(m_app.filePath("temp"));
        QVERIFY(WriteButtonPictures(m_app.filePath("icons"), {"", "r", "d"}));
    }

    void init()
    {
        // The reset has to come first, or it would wipe the path and the catalogue texts set
        // below.
        State().reset();
        State().AppPath = m_app.path();
        State().ProductCatalogueText = Fixture("products.xml");
        State().SectorListText = Fixture("sectors.xml");
        // Frames left by an earlier test would turn up in the next one's lists: locationChange and
        // radarList both use site klot on the same day.
        for (const QString &name : m_temp.entryList(QDir::Files))
            m_temp.remove(name);
    }

    // QTest calls this after a failed test too, so a time fixed by one test does not reach the
    // next, such as thumbnailTakesNewestAtAnyAge, which sets none.
    void cleanup() { Clock::useSystemClock(); }

    // Filling the category list selects category 0, which lists its products and selects
    // product 0.
    void categoriesCascade()
    {
        MainForm form;
        form.GetAvailableCategories();
        QCOMPARE(Entries(*form.CategorySelection),
                 (QStringList{"Weather Planners", "Forecast Maps", "NEXRAD Radar", "Technical Support",
                              "Share Skyvane", "Monthly Newsletter"}));
        QCOMPARE(form.CategorySelection->ListIndex(), 0);
        QCOMPARE(Entries(*form.ProductSelection),
                 (QStringList{"001 Hourly Planner", "005 Weekly Planner", "008 Historical Conditions", "012 Old Maps"}));
        QCOMPARE(form.ProductSelection->ListIndex(), 0);
        // The name is stored without the number that leads the list entry.
        QCOMPARE(State().Player.ProductName, QStringLiteral("Hourly Planner"));
        const auto &map = State().Player.ProductIndexMap;
        // Maps a row of the product list to the product's place in the whole catalogue, counted
        // from 0. The numbers in the entries count from 1, so row 1, "005 Weekly Planner", maps to
        // 4.
        QCOMPARE((QList<int>{map[0], map[1], map[2], map[3]}), (QList<int>{0, 4, 7, 11}));
        QCOMPARE(State().Player.TechnicalSupportCategoryIndex, 3);
        QCOMPARE(State().Player.ShareCategoryIndex, 4);
        QCOMPARE(State().Player.NewsletterCategoryIndex, 5);
        QCOMPARE(State().Player.ProductModel, QStringLiteral("06z"));
    }

    // Under category 1 the banner keeps the forecast panel that the time selection put there;
    // any other shows the current conditions again.
    void categoryChangeAndBanner()
    {
        MainForm form;
        form.GetAvailableCategories();
        form.WeatherConditionsBanner->SetText("forecast panel");
        QVERIFY(form.CategorySelection->SetListIndex(1));
        QCOMPARE(Entries(*form.ProductSelection),
                 (QStringList{"002 Forecast Radar", "003 Temperature", "006 Satellite", "009 Daily Highs"}));
        QCOMPARE(State().Player.ProductName, QStringLiteral("Forecast Radar"));
        // The text planted above does not contain this phrase, so the banner must have been
        // written anew during the category change.
        QVERIFY(form.WeatherConditionsBanner->Text().contains(QStringLiteral("Forecast Conditions")));

        QVERIFY(form.CategorySelection->SetListIndex(5));
        QCOMPARE(Entries(*form.ProductSelection), QStringList{"013 This Month"});
        // The map is refilled for each category: the single row now stands for entry 013, place
        // 12.
        QCOMPARE(State().Player.ProductIndexMap[0], 12);
        QVERIFY(form.WeatherConditionsBanner->Text() != QStringLiteral("forecast panel"));
    }

    // An empty catalogue, or a category without products, selects nothing and leaves what is
    // shown as it was.
    void emptyLists()
    {
        MainForm form;
        form.GetAvailableCategories();
        // A marker: had the refill below selected a product, its name would have replaced this
        // one.
        State().Player.ProductName = "shown";
        State().ProductCatalogueText = "<catalogue><menu>Empty</menu></catalogue>";
        form.GetAvailableCategories();
        QCOMPARE(Entries(*form.CategorySelection), QStringList{"Empty"});
        QCOMPARE(form.ProductSelection->ListCount(), 0);
        QCOMPARE(form.ProductSelection->ListIndex(), -1);
        QCOMPARE(State().Player.ProductName, QStringLiteral("shown"));

        // Text that does not parse counts as an empty catalogue: the call returns normally and the
        // list loses the entries it had.
        State().ProductCatalogueText = "not xml";
        form.GetAvailableCategories();
        QCOMPARE(form.CategorySelection->ListCount(), 0);
        QCOMPARE(form.CategorySelection->ListIndex(), -1);
    }

    void loopButtons_data()
    {
        QTest::addColumn<int>("entries");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("none") << 0 << false;
        QTest::newRow("one") << 1 << false;
        // Two entries are the least that can loop, so the switch lies between this row and the one
        // before.
        QTest::newRow("two") << 2 << true;
        QTest::newRow("many") << 7 << true;
    }
    void loopButtons()
    {
        QFETCH(int, entries);
        QFETCH(bool, enabled);
        MainForm form;
        for (int i = 0; i < entries; ++i)
            form.TimeSelection->AddItem(QString::number(i));
        // The count comes from the time list itself; this test never sets Player.TimeIndexMax.
        form.BackNextPlayStopState();
        const QString d = enabled ? "" : "d";
        // The first element spells out std::pair because the element type is deduced from it; the
        // bare braces after it are converted to that type.
        for (auto [button, base] : {std::pair{form.BackButton, "back"}, {form.NextButton, "next"}, {form.PlayButton, "play"}}) {
            QCOMPARE(button->isEnabled(), enabled);
            QVERIFY(button->Visible());
            QCOMPARE(button->PicturePath(), Icon(QString("%1%2.gif").arg(base, d)));
        }
        // Stop is disabled in every row, also with many entries, because no loop is playing.
        QVERIFY(!form.StopButton->isEnabled());
        QVERIFY(form.StopButton->Visible());
        QCOMPARE(form.StopButton->PicturePath(), Icon("stopd.gif"));
    }

    // A location change shows the National button, hides the Local one, shows the new site's
    // newest frame in the thumbnail and rebuilds the product for it.
    void locationChange()
    {
        // PC zone and clock are fixed so that frame ages do not depend on the machine: at 21:30
        // the 21:10 frame is 20 minutes old and the 15:00 one 390.
        PcTimeZone utc("UTC");
        Clock::set(Now);
        State().LocationProfiles[0][Profile::NEXRADLocation] = "KMKX";
        State().LocationProfiles[1][Profile::NEXRADLocation] = "KLOT";
        State().LocationProfiles[1][Profile::TimeZone] = "-6";
        State().LocationProfiles[1][Profile::Dst] = "1";
        WriteFrame("kmkx", 21, 20);
        WriteFrame("klot", 21, 10);
        WriteFrame("klot", 15, 0); // long expired, still the thumbnail's if it were the newest
        MainForm form;
        form.GetAvailableCategories();
        // Both buttons start in the opposite of the state expected later, so the checks cannot
        // pass unless the location change sets them.
        form.LocalButtonState("True", "True", "");
        form.NationalButtonState("False", "False", "");
        State().LocationSelection.addItem("Milwaukee");
        State().LocationSelection.addItem("Chicago");

        // Emptied so that the name checked below can only come from a product selected again by
        // the location change.
        State().Player.ProductName.clear();
        State().LocationSelection.setListIndex(1);
        QCOMPARE(State().LocationIndex, 1);
        QVERIFY(form.NationalButton->Visible());
        QVERIFY(form.NationalButton->isEnabled());
        QCOMPARE(form.NationalButton->PicturePath(), Icon("national.gif"));
        QVERIFY(!form.LocalButton->Visible());
        QVERIFY(!form.LocalButton->isEnabled());
        QCOMPARE(form.LocalButton->PicturePath(), Icon("locald.gif"));
        QCOMPARE(Shown(*form.Thumbnail), FrameColour(21 * 60 + 10));
        QCOMPARE(State().Player.ProductName, QStringLiteral("Hourly Planner"));

        // The product shown is rebuilt for the new location: here Chicago's radar.
        QVERIFY(form.CategorySelection->SetListIndex(2));
        // Going to Milwaukee and back makes the next selection a real change of location while the
        // radar category is open.
        State().LocationSelection.setListIndex(0);
        QCOMPARE(Shown(*form.Thumbnail), FrameColour(21 * 60 + 20));
        State().LocationSelection.setListIndex(1);
        // 21:10 GMT less 6 hours, plus 1 for daylight time, is 16:10. The 15:00 frame is past the
        // 180 minute limit and is not listed.
        QCOMPARE(Entries(*form.TimeSelection), QStringList{"04:10 PM CDT 06/14/24"});
        QCOMPARE(Shown(*form.Display1), FrameColour(21 * 60 + 10));
    }

    // A cleared location list keeps the current location.
    void noLocationSelected()
    {
        MainForm form;
        State().LocationSelection.addItem("Milwaukee");
        State().LocationIndex = 0;
        // The error passes through setListIndex to the caller, and the check after it shows that
        // -1 was not stored as the location first.
        QVERIFY_THROWS_EXCEPTION(RuntimeError, State().LocationSelection.setListIndex(-1));
        QCOMPARE(State().LocationIndex, 0);
    }

    // The newer frame is written first, so neither writing order nor file age can explain the
    // choice. Unlike NexradLoad, the thumbnail deletes nothing: both files are still there
    // afterwards.
    void thumbnailTakesNewestAtAnyAge()
    {
        State().LocationProfiles[0][Profile::NEXRADLocation] = "KLOT";
        WriteFrame("klot", 9, 0);
        WriteFrame("klot", 8, 0);
        MainForm form;
        form.ThumbnailDisplay("nexr", "klot");
        QCOMPARE(Shown(*form.Thumbnail), FrameColour(9 * 60));
        QCOMPARE(m_temp.entryList(QDir::Files).size(), 2);
    }

    // Frames up to 180 minutes old are listed in local time, older ones deleted; the newest is
    // selected and shown, and each entry shows its own frame.
    void radarList()
    {
        PcTimeZone utc("UTC");
        Clock::set(Now);
        State().LocationProfiles[0][Profile::NEXRADLocation] = "KLOT";
        State().LocationProfiles[0][Profile::TimeZone] = "-6";
        State().LocationProfiles[0][Profile::Dst] = "1";
        WriteFrame("klot", 18, 29); // 181 minutes
        // With the clock at 21:30:20 this frame is really 180 minutes and 20 seconds old, yet it
        // must stay: the seconds do not count against the limit.
        WriteFrame("klot", 18, 30); // 180 minutes
        WriteFrame("klot", 21, 20);
        WriteFrame("kmkx", 12, 0);  // another site: neither listed nor deleted
        MainForm form;
        form.NexradLoad("nexr", "klot");
        // Oldest first, in the location's time: 18:30 GMT less 6 hours plus 1 is 13:30, and 21:20
        // becomes 16:20.
        QCOMPARE(Entries(*form.TimeSelection), (QStringList{"01:30 PM CDT 06/14/24", "04:20 PM CDT 06/14/24"}));
        QVERIFY(!m_temp.exists("nexr.klot.061420241829.png"));
        QVERIFY(m_temp.exists("nexr.klot.061420241830.png"));
        QVERIFY(m_temp.exists("nexr.kmkx.061420241200.png"));
        QCOMPARE(form.TimeSelection->ListIndex(), 1);

        // The selection shows its frame once product selection has made the list the radar's.
        State().Player.ProductName = "Reflectivity";
        // Entry 1 is already selected; it is set again now that the product name is in place, so
        // that the selection shows its picture.
        QVERIFY(form.TimeSelection->SetListIndex(1));
        QCOMPARE(Shown(*form.Display1), FrameColour(21 * 60 + 20));
        QVERIFY(form.TimeSelection->SetListIndex(0));
        QCOMPARE(Shown(*form.Display1), FrameColour(18 * 60 + 30));

        // Loop buttons from the two entries, view buttons from the radar's row.
        QVERIFY(form.PlayButton->isEnabled());
        QVERIFY(!form.LocalButton->isEnabled() && form.LocalButton->Visible());
        QCOMPARE(form.NationalButton->PicturePath(), Icon("nationald.gif"));
        QVERIFY(form.ZoomInButton->isEnabled());
        QVERIFY(!form.ZoomOutButton->isEnabled());
        QVERIFY(form.AreaZoomButton->isEnabled());
        QCOMPARE(form.AreaZoomButton->PicturePath(), Icon("zmarea.gif"));
        QVERIFY(!form.ResetButton->isEnabled());
        QCOMPARE(form.LegendButton->PicturePath(), Icon("legendd.gif"));
    }

    void noRadarFrames()
    {
        PcTimeZone utc("UTC");
        Clock::set(Now);
        State().LocationProfiles[0][Profile::NEXRADLocation] = "KLOT";
        WriteFrame("kmkx", 21, 0);
        MainForm form;
        // A leftover from another product, which the load must clear even though it finds no frame
        // to put in its place.
        form.TimeSelection->AddItem("old entry");
        form.NexradLoad("nexr", "klot");
        QCOMPARE(form.TimeSelection->ListCount(), 0);
        QCOMPARE(form.TimeSelection->ListIndex(), -1);
        QCOMPARE(form.PlayButton->PicturePath(), Icon("playd.gif"));
        // The loop buttons follow the number of entries, but the view buttons follow the radar
        // product, so Zoom In keeps its enabled picture with an empty list.
        QCOMPARE(form.ZoomInButton->PicturePath(), Icon("zoomin.gif"));
    }

    // An entry whose frame file has gone keeps the picture shown.
    void missingFrameKeepsThePicture()
    {
        PcTimeZone utc("UTC");
        Clock::set(Now);
        State().LocationProfiles[0][Profile::NEXRADLocation] = "KLOT";
        // Set before the load, unlike in radarList, so the newest frame is shown by the selection
        // that NexradLoad makes itself.
        State().Player.ProductName = "Reflectivity";
        WriteFrame("klot", 21, 0);
        WriteFrame("klot", 21, 10);
        MainForm form;
        form.NexradLoad("nexr", "klot");
        QCOMPARE(Shown(*form.Display1), FrameColour(21 * 60 + 10));
        // Removed after the list was built, so the entry is still there to select. The selection
        // succeeds, and the view keeps the 21:10 colour, red 246, where 21:00 would give 236.
        QVERIFY(m_temp.remove("nexr.klot.061420242100.png"));
        QVERIFY(form.TimeSelection->SetListIndex(0));
        QCOMPARE(Shown(*form.Display1), FrameColour(21 * 60 + 10));
    }

    // A click on the thumbnail opens the radar category and its first product, unless a loop
    // plays.
    void thumbnailClick()
    {
        PcTimeZone utc("UTC");
        Clock::set(Now);
        State().LocationProfiles[0][Profile::NEXRADLocation] = "KLOT";
        State().LocationProfiles[0][Profile::TimeZone] = "-5";
        State().LocationProfiles[0][Profile::Dst] = "1";
        WriteFrame("klot", 21, 0);
        MainForm form;
        form.GetAvailableCategories();

        // The active timer alone counts as a playing loop here; Play is not pressed and the
        // buttons are left as they were.
        form.ImageForwardTimer->start();
        form.Thumbnail_Click();
        QCOMPARE(form.CategorySelection->ListIndex(), 0);
        form.ImageForwardTimer->stop();

        // One click runs the whole cascade: category 2 lists its products, product 0 is selected,
        // and that selection fills the time list with the site's frame. 21:00 GMT less 5 hours
        // plus 1 is 17:00.
        form.Thumbnail_Click();
        QCOMPARE(form.CategorySelection->ListIndex(), 2);
        QCOMPARE(form.ProductSelection->ListIndex(), 0);
        QCOMPARE(State().Player.ProductName, QStringLiteral("Reflectivity"));
        QCOMPARE(Entries(*form.TimeSelection), QStringList{"05:00 PM EDT 06/14/24"});
    }

    // The second menu differs from the fixture's "NEXRAD Radar" only in its small r. The click
    // must not take it for the radar category, so the match depends on case.
    void thumbnailClickWithoutRadarCategory()
    {
        State().ProductCatalogueText = "<c><menu>A</menu><menu>NEXRAD radar</menu><product>P</product></c>";
        MainForm form;
        form.GetAvailableCategories();
        form.Thumbnail_Click();
        QCOMPARE(form.CategorySelection->ListIndex(), 0);
    }

    // The local view is the one with the National button showing.
    void sectorByView()
    {
        MainForm form;
        form.GetAvailableCategories();
        QVERIFY(form.CategorySelection->SetListIndex(1)); // Forecast Radar, letter "m"
        form.NationalButtonState("", "True", "");
        form.GetSectorID(1, -900000, 700000);
        // In the local view the sector is the product's letter followed by the number in two
        // digits, here 1 as 01.
        QCOMPARE(State().Player.CurrentSector, QStringLiteral("m01"));
        QCOMPARE(State().Player.MapXMax, 0.0);

        form.NationalButtonState("", "False", "");
        form.GetSectorID(2, 0, 0);
        QCOMPARE(State().Player.CurrentSector, QStringLiteral("200"));
        QCOMPARE(State().Player.MapXMax, 3500000.0);

        // No product selected: nothing changes.
        form.ProductSelection->Clear();
        // The view and arguments are those that gave m01 above, so a sector still at 200 proves
        // that the call stopped for want of a product.
        form.NationalButtonState("", "True", "");
        form.GetSectorID(1, -900000, 700000);
        QCOMPARE(State().Player.CurrentSector, QStringLiteral("200"));
    }
};

// Supplies main with the application object that the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestMainFormPlayer)
#include "tst_mainformplayer.moc"
