/*
 * Builds the main window afresh in each test that needs one and checks its layout, its texts, its
 * shape and how it reacts to closing, dragging and selecting. The state behind State() and the
 * tray setting outlive a single window, so tests that depend on them set them first, and several
 * put them back at the end. Some tests read properties of a window that was never shown; those
 * about position, activation or the mask show it first and, where needed, wait until the window
 * system has done so. Table-driven tests take their rows from the function with the same name plus
 * _data.
 */
#include "core/HttpClients.h"
#include "core/WeatherState.h"
#include "platform/HttpClient.h"
#include "platform/widgets/DropDownList.h"
#include "platform/widgets/ImageView.h"
#include "platform/widgets/ProgramFonts.h"
#include "platform/widgets/ProgressBar.h"
#include "platform/widgets/TrayIcon.h"
#include "player/MainForm.h"
#include "player/OptionsMenu.h"
#include "player/PictureButton.h"
#include "player/WindowRegion.h"
#include "player/WindowStyle.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QLabel>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

class TestMainForm : public QObject
{
    Q_OBJECT
    QTemporaryDir m_app;

    // Marks widgets that let mouse events through, such as backgrounds lying under the controls.
    // controlsFitTheOutline() leaves them out; a background without this attribute would count as
    // a control there and fail the overlap check.
    static bool IsDecoration(const QWidget *w)
    {
        return w->testAttribute(Qt::WA_TransparentForMouseEvents);
    }

private slots:
    void initTestCase()
    {
        State().reset();
        // The folder belongs to a member of the test object, so it outlasts every form built here,
        // and QTemporaryDir deletes it at the end.
        State().AppPath = m_app.path();
    }

    void borderlessBlackWindow()
    {
        MainForm form;
        QCOMPARE(form.windowTitle(), QString("Skyvane"));
        QVERIFY(form.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(form.size(), QSize(824, 590));
        // Equal minimum and maximum sizes are what keep the window from being resized.
        QCOMPARE(form.minimumSize(), form.maximumSize());
        QCOMPARE(form.palette().color(QPalette::Window), QColor(Qt::black));
        QCOMPARE(form.font().pointSizeF(), 8.25);
    }

    void controlsByNameAndKind_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QSize>("size"); // empty where the size is free
        // A default QSize is -1 by -1 and therefore not valid, which makes the test skip the size
        // comparison for rows that carry it.
        const QSize free;
        for (const char *list : {"CategorySelection", "ProductSelection", "TimeSelection", "LocationSelection"})
            QTest::newRow(list) << list << "DropDownList" << QSize(149, 21);
        for (const char *label : {"Label12", "ProductLabel", "TimeLabel", "LocationLabel",
                                  "SevereWeatherLabel", "PersonalLabel", "CurrentConditionsCity"})
            QTest::newRow(label) << label << "QLabel" << free;
        QTest::newRow("Display1") << "Display1" << "ImageView" << QSize(554, 385);
        QTest::newRow("Display2") << "Display2" << "HtmlView" << QSize(553, 385);
        QTest::newRow("Legend") << "Legend" << "QLabel" << QSize(554, 35);
        QTest::newRow("ProgressBar") << "ProgressBar" << "ProgressBar" << QSize(625, 33);
        QTest::newRow("DisplayBackground") << "DisplayBackground" << "QLabel" << QSize(600, 420);
        QTest::newRow("ProductTitle") << "ProductTitle" << "QLabel" << free;
        for (const char *box : {"Channel", "NexradLabel", "TimeValue"})
            QTest::newRow(box) << box << "QLineEdit" << free;
        for (const char *button : {"BackButton", "NextButton", "PlayButton", "StopButton", "LocalButton",
                                   "NationalButton", "AreaZoomButton", "ZoomInButton", "ZoomOutButton",
                                   "ResetButton", "LegendButton", "MenuButton", "HelpButton", "ExitButton"})
            QTest::newRow(button) << button << "PictureButton" << QSize(25, 25);
        for (const char *button : {"PersonalAlertButton", "TornadoButton", "ThunderstormButton", "FloodButton"})
            QTest::newRow(button) << button << "PictureButton" << QSize(30, 30);
        QTest::newRow("WeatherConditionsBanner") << "WeatherConditionsBanner" << "HtmlView" << QSize(150, 144);
        QTest::newRow("Thumbnail") << "Thumbnail" << "ImageView" << QSize(150, 150);
        QTest::newRow("Sponsor0") << "Sponsor0" << "HtmlView" << QSize(468, 60);
        QTest::newRow("Sponsor1") << "Sponsor1" << "HtmlView" << QSize(150, 150);
        QTest::newRow("Sponsor2") << "Sponsor2" << "HtmlView" << QSize(702, 20);
        QTest::newRow("WeatherPlayerFrame") << "WeatherPlayerFrame" << "QLabel" << QSize(175, 250);
        QTest::newRow("CurrentConditionsFrame") << "CurrentConditionsFrame" << "QLabel" << QSize(175, 200);
        QTest::newRow("SponsorFrame") << "SponsorFrame" << "QLabel" << QSize(175, 250);
        QTest::newRow("ControlBackground") << "ControlBackground" << "QLabel" << QSize(620, 60);
        QTest::newRow("Picture3") << "Picture3" << "QLabel" << QSize(620, 60);
        QTest::newRow("Picture15") << "Picture15" << "QLabel" << QSize(776, 100);
        QTest::newRow("ImagePoints_0") << "ImagePoints_0" << "QFrame" << free;
        QTest::newRow("ImagePoints_60") << "ImagePoints_60" << "QFrame" << free;
        QTest::newRow("DisplayEdge_3") << "DisplayEdge_3" << "QFrame" << free;
    }
    void controlsByNameAndKind()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QSize, size);
        MainForm form;
        const QList<QWidget *> found = form.findChildren<QWidget *>(name);
        // Exactly one match is required: a missing control and two controls with the same object
        // name both fail.
        QCOMPARE(found.size(), 1);
        // inherits() goes by the class name in the meta-object and accepts subclasses too; on
        // failure the message names the class that was found.
        QVERIFY2(found.first()->inherits(kind.toLatin1()), found.first()->metaObject()->className());
        if (size.isValid())
            QCOMPARE(found.first()->size(), size);
    }

    void captionsAndTooltips()
    {
        MainForm form;
        QCOMPARE(form.Label12->text(), QString("Menu"));
        QCOMPARE(form.ProductLabel->text(), QString("Channel"));
        QCOMPARE(form.TimeLabel->text(), QString("Time"));
        QCOMPARE(form.LocationLabel->text(), QString("Location"));
        QCOMPARE(form.Channel->text(), QString("001"));
        QCOMPARE(form.NexradLabel->text(), QString("Local NEXRAD Radar"));
        QCOMPARE(form.ExitButton->toolTip(), QString("Hide"));
        QCOMPARE(form.MenuButton->toolTip(), QString("Options"));
        QCOMPARE(form.LegendButton->toolTip(), QString("Picture in Picture"));
        QCOMPARE(form.ThunderstormButton->toolTip(), QString("Severe Thunderstorm Warning"));
        // isHidden() tells whether the marker itself was hidden. isVisible() would prove nothing
        // here, since it is false for every child of a window that has not been shown.
        for (int i = 0; i < MainForm::MarkerCount; ++i)
            QVERIFY(form.ImagePoints[i]->isHidden());
    }

    // The city line shows a location's title as the user wrote it: markup stays characters.
    void cityLineIsPlainText()
    {
        MainForm form;
        const QString title = QStringLiteral("<b>9</b> Mile Road");
        form.CurrentConditionsCity->setText(title);
        // Parsed as rich text, the title would lose its tags and need less width than its raw
        // characters do.
        QVERIFY(form.CurrentConditionsCity->sizeHint().width()
                >= QFontMetrics(form.CurrentConditionsCity->font()).horizontalAdvance(title));
    }

    void serviceTimersWaitForStartUp()
    {
        MainForm form;
        QCOMPARE(form.UpdateTimer->interval(), 30000);
        QCOMPARE(form.Clock->interval(), 1000);
        QCOMPARE(form.ImageForwardTimer->interval(), 5000);
        QCOMPARE(form.UpdateTimer->objectName(), QString("UpdateTimer"));
        // Building the window sets the intervals but starts nothing, so no tick can arrive before
        // start-up has finished, nor in a test that merely creates a form.
        QVERIFY(!form.UpdateTimer->isActive() && !form.Clock->isActive() && !form.ImageForwardTimer->isActive());
    }

    // The downloads go through the window's three clients while it exists.
    void ownsTheHttpClients()
    {
        // Held by pointer so that the window can be destroyed in the middle of the test and the
        // clients looked up again afterwards.
        auto form = std::make_unique<MainForm>();
        QCOMPARE(HttpClients().Http.data(), form->Http);
        QCOMPARE(HttpClients().HttpData.data(), form->HttpData);
        QCOMPARE(HttpClients().HttpRadar.data(), form->HttpRadar);
        QCOMPARE(form->HttpRadar->objectName(), QString("HttpRadar"));
        QVERIFY(form->Http != form->HttpData && form->HttpData != form->HttpRadar);
        form.reset();
        QVERIFY(HttpClients().Http); // a stand-in once the window is gone
    }

    void fileListShowsTheTempFolderSorted()
    {
        // The subfolder is missing from the expected list: the list holds files, not folders.
        QVERIFY(QDir(m_app.path()).mkpath("temp/sub"));
        // The names are created out of order, so the expected order can't come from the order of
        // creation. Empty files are enough, as just their names are compared.
        for (const char *name : {"nexr.ktlx.202601151200.png", "historical.htm", "a.gif"}) {
            QFile file(m_app.filePath(QString("temp/") + name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        MainForm form;
        QVERIFY(form.FileList->isHidden());
        form.RefreshFileList();
        QStringList shown;
        for (int i = 0; i < form.FileList->count(); ++i)
            shown << form.FileList->item(i)->text();
        QCOMPARE(shown, (QStringList{"a.gif", "historical.htm", "nexr.ktlx.202601151200.png"}));
    }

    // Nothing the user works with lies outside the rounded outline, and no two of them overlap.
    void controlsFitTheOutline()
    {
        MainForm form;
        // The outline is built from a width of 800 while the window is 824 wide, so a control can
        // lie inside the window and still be cut off at the right.
        const QRegion region = MakeWindowRegion(800, 590, 1, 1, 0, 0, 15, 15);
        QList<QWidget *> shown;
        for (QWidget *w : form.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (w->isHidden() || IsDecoration(w) || w->objectName().startsWith("DisplayEdge"))
                continue;
            // Subtracting the outline leaves whatever part of the control sticks out. Working with
            // regions also catches a control whose corner reaches into a rounded corner, which a
            // comparison of bounding rectangles would miss.
            QVERIFY2((QRegion(w->geometry()) - region).isEmpty(), qPrintable(w->objectName()));
            shown << w;
        }
        // Guards the loops around it: if the filter dropped nearly everything, both checks would
        // pass without having tested much.
        QVERIFY(shown.size() > 40);
        for (int i = 0; i < shown.size(); ++i)
            for (int j = i + 1; j < shown.size(); ++j)
                QVERIFY2(!shown[i]->geometry().intersects(shown[j]->geometry()),
                         qPrintable(shown[i]->objectName() + " / " + shown[j]->objectName()));
    }

    // The frames behind the controls stay inside the window too; the frame-position bar lies
    // beside the left column's frames, not over them.
    void framesInsideTheWindow()
    {
        MainForm form;
        for (QWidget *w : form.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (w->objectName() == "FileList")
                continue; // a service, never shown
            // Measured against the full window rectangle rather than the rounded outline, and
            // decorations are included this time.
            QVERIFY2(form.rect().contains(w->geometry()), qPrintable(w->objectName()));
        }
        for (QWidget *frame : {static_cast<QWidget *>(form.CurrentConditionsFrame),
                               static_cast<QWidget *>(form.WeatherPlayerFrame),
                               static_cast<QWidget *>(form.SponsorFrame)})
            QVERIFY2(!frame->geometry().intersects(form.ProgressBar->geometry()), qPrintable(frame->objectName()));
    }

    // The bar is blue on black when the window is created, until the loop player colours it.
    void barColourAtCreation()
    {
        MainForm form;
        // The number keeps red in its lowest byte, so 0xFF0000 is blue, as the pixel compared
        // below with QColor(0, 0, 255) confirms.
        QCOMPARE(form.ProgressBar->BarColour(), 0xFF0000u);
        QCOMPARE(form.ProgressBar->BackColour(), QColor(Qt::black));
        form.ProgressBar->SetMax(4);
        // Value equal to maximum fills the whole bar, so the pixel in the middle shows the bar's
        // colour and not the black behind it.
        form.ProgressBar->SetValue(4);
        const QImage bar = form.ProgressBar->grab().toImage();
        QCOMPARE(QColor(bar.pixel(bar.width() / 2, bar.height() / 2)), QColor(0, 0, 255));
    }

    // Both image views draw a one-pixel line along the picture's edges.
    void pictureBorder()
    {
        MainForm form;
        // On an all-white picture a black pixel can only come from the line the view draws.
        QImage white(40, 30, QImage::Format_RGB32);
        white.fill(Qt::white);
        for (ImageView *view : {form.Display1, form.Thumbnail}) {
            QVERIFY(view->ImportFromPicture(white));
            // Scrolled to the origin, the picture's top left corner is inside the viewport that is
            // grabbed.
            view->SetScrollX(0);
            view->SetScrollY(0);
            const QImage shown = view->viewport()->grab().toImage();
            // Picture coordinates are converted to view coordinates, so the same check works for
            // both views although they differ in size. The point (5, 5) lies past the one-pixel
            // line.
            const QPoint corner = view->ViewPointOf(QPointF(0, 0)).toPoint();
            const QPoint inside = view->ViewPointOf(QPointF(5, 5)).toPoint();
            QCOMPARE(QColor(shown.pixel(corner)), QColor(Qt::black));
            QCOMPARE(QColor(shown.pixel(inside)), QColor(Qt::white));
        }
    }

    // Every text the window shows fits its control in the program's font, with the longest
    // texts the program writes there.
    void everyTextFits()
    {
        MainForm form;
        // Checked before anything is measured, because with a substitute font the widths below
        // would say nothing about the real window.
        QVERIFY2(TahomaLoaded(), "the Tahoma-metric font of fonts-wine is missing");
        QCOMPARE(QFontInfo(form.font()).family(), QString("Tahoma"));
        // 8.25 points at 96 dots per inch are 8.25 * 96 / 72 = 11 pixels.
        QCOMPARE(QFontInfo(form.font()).pixelSize(), 11);

        // Misfits are gathered and reported together at the end, so one run lists every text that
        // is too long instead of stopping at the first.
        QStringList problems;
        // Notes a problem when the text is wider than the given room or the font is taller than
        // the widget; the caller works out the room, as each kind of control loses a different
        // amount to its edges.
        const auto fitsLine = [&](const QWidget *w, const QString &text, int room) {
            const int needed = w->fontMetrics().horizontalAdvance(text);
            if (needed > room)
                problems << QStringLiteral("%1: \"%2\" needs %3 px of %4").arg(w->objectName(), text).arg(needed).arg(room);
            if (w->fontMetrics().height() > w->height())
                problems << w->objectName() + ": too low";
        };
        // Captions.
        for (QLabel *label : form.findChildren<QLabel *>()) {
            // ProductTitle may wrap, so a one-line measure would be wrong for it; it is checked
            // separately below.
            if (label->text().isEmpty() || label == form.ProductTitle)
                continue;
            fitsLine(label, label->text(), label->contentsRect().width());
        }
        // The two alert captions keep a gap between them and stay clear of the lists' panel.
        const auto textSpan = [](const QLabel *label) {
            const int w = label->fontMetrics().horizontalAdvance(label->text());
            // center() returns a whole pixel, and adding 0.5 gives that pixel's middle: a label at
            // x 10 with width 101 has center 60 and so 60.5. The span assumes text centred in its
            // label.
            const double centre = label->geometry().center().x() + 0.5;
            return std::pair<double, double>(centre - w / 2.0, centre + w / 2.0);
        };
        QVERIFY(textSpan(form.SevereWeatherLabel).second + 4 <= textSpan(form.PersonalLabel).first);
        QVERIFY(textSpan(form.PersonalLabel).second <= form.ControlBackground->x());

        // Text boxes: a frameless line edit keeps 2 pixels each side.
        const auto fitsBox = [&](QLineEdit *box, const QString &text) {
            box->setText(text);
            fitsLine(box, text, box->width() - 4);
        };
        // The font is proportional, so the widest line can't be told from the number of
        // characters; several zone names and digits are tried.
        fitsBox(form.TimeValue, "Local Time: 12:59:59 PM CDT");
        fitsBox(form.TimeValue, "Local Time: 12:59:59 PM MDT");
        fitsBox(form.TimeValue, "Local Time: 12:59:59 PM AKDT");
        fitsBox(form.TimeValue, "Local Time: 11:59:59 PM AKST");
        fitsBox(form.TimeValue, "Local Time: 1:19:47 AM CST");
        fitsBox(form.NexradLabel, form.NexradLabel->text());
        fitsBox(form.Channel, "001");

        // The title line: a product's name on one line and its time on the next at most.
        for (const char *title : {"Hourly Planner Thursday", "Hourly Planner Wednesday Night",
                                  "60-Hour Precipitation Wednesday 12:00 PM CDT",
                                  "60-Hour Precipitation Wednesday 12:00 PM AKDT",
                                  "Wayline by Road Wednesday Night, Sep 24", "Historical Conditions Last 48 Hours",
                                  "Reflectivity 12:00 PM CDT 12/31/25", "Reflectivity 12:00 PM AKST 12/31/25", "downloading image ..... 100%"}) {
            form.ProductTitle->setText(title);
            const QRect room = form.ProductTitle->contentsRect();
            // Wrapping happens between words, so a single long word can still exceed the width,
            // while too many lines exceed the height; both are compared.
            const QRect used = form.ProductTitle->fontMetrics().boundingRect(room, Qt::TextWordWrap, title);
            if (used.width() > room.width() || used.height() > room.height())
                problems << QStringLiteral("ProductTitle: \"%1\" needs %2 x %3 of %4 x %5")
                                .arg(QLatin1String(title)).arg(used.width()).arg(used.height())
                                .arg(room.width()).arg(room.height());
        }

        // The lists' shown entry.
        const auto fitsList = [&](DropDownList *list, const QString &entry) {
            list->Clear();
            list->AddItem(entry);
            // Inside a lambda QVERIFY leaves just the lambda: a failed selection is recorded and
            // this entry is not measured, but the remaining entries still are.
            QVERIFY(list->SetListIndex(0));
            QStyleOptionComboBox option;
            option.initFrom(list);
            // The style is asked for the edit field alone, so the room for text does not include
            // the drop-down arrow or the frame.
            const QRect field = list->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                              QStyle::SC_ComboBoxEditField, list);
            fitsLine(list, entry, field.width());
        };
        fitsList(form.TimeSelection, "Wednesday 12:00 PM CDT");
        fitsList(form.TimeSelection, "Wednesday Night, Sep 24");
        fitsList(form.TimeSelection, "12:00 PM CDT 12/31/25");
        fitsList(form.TimeSelection, "Wednesday 12:00 PM AKDT");
        fitsList(form.TimeSelection, "12:00 PM AKST 12/31/25");
        fitsList(form.ProductSelection, "021 60-Hour Precipitation");
        fitsList(form.ProductSelection, "003 Historical Conditions");
        fitsList(form.CategorySelection, "Monthly Newsletter");
        fitsList(form.CategorySelection, "Technical Support");
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
    }

    void regionStaysThroughHideAndShow()
    {
        MainForm form;
        const QRegion region = MakeWindowRegion(800, 590, 1, 1, 0, 0);
        // Applied before the window is first shown; the mask must then be in place on the first
        // show and again after a hide, otherwise the window would come back as a plain rectangle.
        form.ApplyWindowRegion(region);
        QCOMPARE(form.WindowRegion, region);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.mask(), region);
        form.hide();
        form.show();
        QCOMPARE(form.mask(), region);
    }

    void closingOnlyHides_data()
    {
        QTest::addColumn<bool>("tray");
        QTest::newRow("tray") << true;
        QTest::newRow("no tray: minimised, within reach") << false;
    }
    void closingOnlyHides()
    {
        QFETCH(bool, tray);
        // Forces the answer to whether a tray exists, so both rows run the same way on any
        // desktop.
        TrayIcon::SetSystemTrayAvailableForTests(tray);
        MainForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // This entry serves as a marker: finding it again at the end shows that closing kept the
        // window and its contents.
        form.LocationSelection->AddItem("Home");
        // close() returns false because the window refuses the close event.
        QVERIFY(!form.close());
        // With a tray the window disappears completely; without one it is minimised, since nothing
        // would be left to bring a hidden window back.
        QCOMPARE(form.isHidden(), tray);
        QCOMPARE(form.isMinimized(), !tray);
        int Cancel = 0;
        // The handler answers through its argument: 1 means the unload is cancelled, matching the
        // refused close above.
        form.Form_Unload(Cancel);
        QCOMPARE(Cancel, 1);
        // Back with what it held, from either state.
        form.ShowWindow();
        QVERIFY(form.isVisible());
        QVERIFY(!form.isMinimized());
        QCOMPARE(form.LocationSelection->ListCount(), 1);
        // An empty value ends the forced answer, so later tests see the real desktop again.
        TrayIcon::SetSystemTrayAvailableForTests(std::nullopt);
    }

    // The button has to behave like closing the window, so it runs through the same two rows.
    void exitButtonHides_data() { closingOnlyHides_data(); }
    void exitButtonHides()
    {
        QFETCH(bool, tray);
        TrayIcon::SetSystemTrayAvailableForTests(tray);
        MainForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTest::mouseClick(form.ExitButton, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(form.isHidden(), tray);
        QCOMPARE(form.isMinimized(), !tray);
        // BringToFront() has to undo both states, hidden and minimised, just as ShowWindow() does
        // in the closing test.
        form.BringToFront();
        QVERIFY(form.isVisible() && !form.isMinimized());
        TrayIcon::SetSystemTrayAvailableForTests(std::nullopt);
    }

    void helpSelectsTheSupportCategory()
    {
        MainForm form;
        QSignalSpy categoryClicks(form.CategorySelection, &DropDownList::Click);
        // Without categories there is nothing to select; the click ends quietly.
        form.HelpButton_Click();
        QCOMPARE(categoryClicks.count(), 0);
        // The early end also leaves the window as it was: it is not shown when there is no
        // category to select.
        QVERIFY(form.isHidden());

        for (const char *c : {"Forecasts", "Radar", "Maps"})
            form.CategorySelection->AddItem(c);
        form.HelpButton_Click(); // no "Technical Support" category: the first one
        QCOMPARE(categoryClicks.count(), 1);
        QCOMPARE(form.CategorySelection->ListIndex(), 0);
        QVERIFY(form.isVisible());

        // Hidden again so that being visible afterwards can only be the work of the second click.
        form.hide();
        State().Player.TechnicalSupportCategoryIndex = 2;
        form.HelpButton_Click();
        QCOMPARE(categoryClicks.count(), 2);
        QCOMPARE(form.CategorySelection->ListIndex(), 2);
        QVERIFY(form.isVisible());
        // State() is shared with the tests that follow, so the index is put back to 0.
        State().Player.TechnicalSupportCategoryIndex = 0;
    }

    void optionsMenuItems_data()
    {
        QTest::addColumn<bool>("tickerVisible");
        QTest::addColumn<bool>("line2");
        QTest::addColumn<bool>("showTicker");
        QTest::newRow("ticker hidden") << false << true << true;
        QTest::newRow("ticker shown") << true << false << false;
    }
    void optionsMenuItems()
    {
        QFETCH(bool, tickerVisible);
        QFETCH(bool, line2);
        QFETCH(bool, showTicker);
        // Line2 and ShowTicker go together and are the opposite of the argument: the menu offers
        // to show the ticker just while it is hidden. ShowSkyvane stays off in both cases.
        const OptionsMenuItems items = OptionsMenuItemsFor(tickerVisible);
        QVERIFY(!items.ShowSkyvane);
        QCOMPARE(items.Line2, line2);
        QCOMPARE(items.ShowTicker, showTicker);
    }

    void anyButtonOnTheSurfaceDragsTheWindow_data()
    {
        QTest::addColumn<Qt::MouseButton>("mouse");
        QTest::newRow("left") << Qt::LeftButton;
        QTest::newRow("right") << Qt::RightButton;
    }
    void anyButtonOnTheSurfaceDragsTheWindow()
    {
        QFETCH(Qt::MouseButton, mouse);
        MainForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QPoint start = form.pos();
        const QPoint surface(184, 300); // between the left column and the display
        // childAt() finding nothing proves that the point is bare window; if a control is ever
        // moved there, this fails rather than the drag.
        QVERIFY(!form.childAt(surface));
        QTest::mousePress(&form, mouse, {}, surface);
        QTest::mouseMove(&form, surface + QPoint(100, 50));
        QTest::mouseRelease(&form, mouse, {}, surface + QPoint(100, 50));
        // The window moves by the distance between press and pointer, not to the pointer's
        // position.
        QCOMPARE(form.pos(), start + QPoint(100, 50));
        // Where it was dragged to is what the settings save will store.
        QCOMPARE(State().MainWindowPlacement.Left, double(start.x() + 100));
        QCOMPARE(State().MainWindowPlacement.Top, double(start.y() + 50));
        // Centred has to be cleared along with storing the position, as a centred placement
        // ignores Left and Top.
        QVERIFY(!State().MainWindowPlacement.Centred);

        // A press on a control does not move the window.
        const QPoint onList = form.CategorySelection->geometry().center();
        const QPoint before = form.pos();
        QTest::mousePress(&form, Qt::LeftButton, {}, onList);
        QTest::mouseMove(&form, onList + QPoint(40, 40));
        QTest::mouseRelease(&form, Qt::LeftButton, {}, onList + QPoint(40, 40));
        QCOMPARE(form.pos(), before);
    }

    void placedFromTheSettingsOrCentred()
    {
        // The first number is the top and the second the left, so 120 and 80 become the point (80,
        // 120).
        State().MainWindowPlacement = WindowPlacement{false, 120.0, 80.0};
        {
            MainForm form;
            form.show();
            QCOMPARE(form.pos(), QPoint(80, 120));
        }
        // A default placement means centred. The first form is already gone at this point, so it
        // can't write its own position over this one.
        State().MainWindowPlacement = WindowPlacement{};
        MainForm form;
        form.show();
        const QRect screen = form.screen()->geometry();
        // 412 and 295 are half of the window's 824 by 590; on a 1920 by 1080 screen the result is
        // (548, 245).
        QCOMPARE(form.pos(), QPoint(screen.width() / 2 - 412, screen.height() / 2 - 295));
        // Hidden and shown again, it comes back where it was.
        form.move(30, 40);
        // The placement is meant for the first show: applied again on the second one, it would
        // throw the window back to the centre.
        form.hide();
        form.show();
        QCOMPARE(form.pos(), QPoint(30, 40));
    }

    // The location list shows what the settings load put into the program's location list,
    // and a choice in it selects there.
    void locationListFollowsTheLoadedTitles()
    {
        // The form exists before the list is filled, so the entries have to reach it as they are
        // added and not just when it is built.
        MainForm form;
        SelectionList &locations = State().LocationSelection;
        locations.clear();
        locations.addItem("Home");
        locations.addItem("Cabin");
        QCOMPARE(form.LocationSelection->ListCount(), 2);
        QCOMPARE(form.LocationSelection->List(1), QString("Cabin"));
        // Adding entries selects nothing; the index stays -1 until someone chooses.
        QCOMPARE(form.LocationSelection->ListIndex(), -1);
        int handled = 0;
        locations.Click = [&] { ++handled; };
        locations.setListIndex(1);
        QCOMPARE(form.LocationSelection->ListIndex(), 1);
        QCOMPARE(handled, 1);
        // The choice now starts in the window's list and travels to the program's list. The
        // handler count rises by exactly one, so the two lists do not keep answering each other.
        QVERIFY(form.LocationSelection->SetListIndex(0));
        QCOMPARE(locations.listIndex(), 0);
        QCOMPARE(handled, 2);
        // The handler refers to the local counter, and the list lives on after this function; left
        // in place, it would write to a variable that no longer exists.
        locations.Click = nullptr;
        locations.clear();
        QCOMPARE(form.LocationSelection->ListCount(), 0);
    }

    void losingTheFocusDropsAlwaysOnTop()
    {
        MainForm form;
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.MainWindowStyle->SetTopMost(true);
        QVERIFY(form.MainWindowStyle->TopMost());
        QVERIFY(form.isActiveWindow()); // raising it kept its activation
        // A second window of the same program takes the activation, so the loss of focus does not
        // depend on other programs on the desktop.
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        // Polls while events are processed, because the style may change a little after the other
        // window has become active.
        QTRY_VERIFY(!form.MainWindowStyle->TopMost());
    }
};

QTEST_MAIN(TestMainForm)
#include "tst_mainform.moc"
