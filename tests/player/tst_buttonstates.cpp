/*
 * Checks the player's picture buttons: the text arguments of their setters, the pictures they show
 * on press and release, and what happens when a picture file is missing. initTestCase writes a
 * small GIF for each button and suffix into a temporary icons folder and points State().AppPath to
 * its parent, where each MainForm then finds its pictures. State() is shared by the tests, so the
 * two that switch AppPath to an empty folder set it back for those that follow.
 */
#include "core/IconPath.h"
#include "core/RuntimeError.h"
#include "core/WeatherState.h"
#include "player/ButtonStates.h"
#include "player/MainForm.h"
#include "player/PictureButton.h"
#include "tests/support/TinyGif.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Stems of the picture files. A suffix picks the variant: "zoomin" gives zoomin.gif when plain,
// zoominr.gif when pressed and zoomind.gif for the d picture. A base that a test uses must be
// listed here, or its file is not written.
const char *const Bases[] = {"local", "national", "back", "next", "play", "stop", "exit", "help",
                             "menu", "zoomin", "zoomout", "zmarea", "reset", "legend",
                             "personal", "flood", "tstorm", "tornado"};
}

class TestButtonStates : public QObject
{
    Q_OBJECT
    QTemporaryDir m_app;

    // Full path of a picture. PicturePath() gives full paths too, so the tests can compare the two
    // directly.
    QString Icon(const QString &file) const { return m_app.filePath("icons/" + file); }

private slots:
    void initTestCase()
    {
        QVERIFY(QDir().mkpath(m_app.filePath("icons")));
        int shade = 0;
        for (const char *base : Bases)
            for (const char *suffix : {"", "r", "d", "s"}) {
                const QString file = QString("%1%2.gif").arg(base, suffix);
                // Steps of 37 modulo 256 run 37, 74, 111 and on to 222, then wrap to 3. As 37 is
                // odd, no value comes back within the 72 files, so each picture is asked for in a
                // red of its own.
                shade = (shade + 37) % 256;
                QVERIFY(WriteTinyGif(Icon(file), SolidImage(25, 25, qRgb(shade, 80, 160))));
            }
        // The reset comes first, so that whatever it clears, the path set next stays.
        State().reset();
        State().AppPath = m_app.path();
    }

    void booleanValue_data()
    {
        QTest::addColumn<QString>("text");
        // Where valid is false, the call must throw RuntimeError and the value column is not
        // looked at.
        QTest::addColumn<bool>("valid");
        QTest::addColumn<bool>("value");
        QTest::newRow("True") << "True" << true << true;
        QTest::newRow("False") << "False" << true << false;
        QTest::newRow("lower case") << "true" << true << true;
        QTest::newRow("upper case") << "FALSE" << true << false;
        // Numbers are accepted beside the words: 1 and -1 both count as true, 0 as false.
        QTest::newRow("number") << "1" << true << true;
        QTest::newRow("zero") << "0" << true << false;
        QTest::newRow("minus one") << "-1" << true << true;
        QTest::newRow("word") << "yes" << false << false;
        // A blank is an error here. The setters treat an empty argument differently: it means
        // "leave as it is".
        QTest::newRow("blank") << " " << false << false;
    }
    void booleanValue()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(bool, value);
        if (valid)
            QCOMPARE(BooleanValue(text), value);
        else
            QVERIFY_THROWS_EXCEPTION(RuntimeError, BooleanValue(text));
    }

    // Each row starts from an enabled, shown button with "play.gif".
    void setterArguments_data()
    {
        QTest::addColumn<QString>("enabled");
        QTest::addColumn<QString>("visible");
        QTest::addColumn<QString>("picture");
        // When fails is true a RuntimeError is expected, but the three After columns are still
        // checked, because a setter may have done part of its work before it throws.
        QTest::addColumn<bool>("fails");
        QTest::addColumn<bool>("enabledAfter");
        QTest::addColumn<bool>("visibleAfter");
        QTest::addColumn<QString>("pictureAfter");
        QTest::newRow("all empty: nothing changes") << "" << "" << "" << false << true << true << "play.gif";
        QTest::newRow("disable only") << "False" << "" << "" << false << false << true << "play.gif";
        QTest::newRow("hide only") << "" << "False" << "" << false << true << false << "play.gif";
        QTest::newRow("picture only") << "" << "" << "playd.gif" << false << true << true << "playd.gif";
        QTest::newRow("all three") << "False" << "True" << "playd.gif" << false << false << true << "playd.gif";
        QTest::newRow("enable again") << "True" << "True" << "play.gif" << false << true << true << "play.gif";
        // This row and the next fix the order of work: enabled first, then visible, then the
        // picture. With "maybe" as the first argument nothing has changed yet; with "maybe" as the
        // second the button is already disabled, but it is still shown with play.gif.
        QTest::newRow("bad enabled text: nothing done") << "maybe" << "False" << "playd.gif" << true << true << true << "play.gif";
        QTest::newRow("bad visible text: enabled done") << "False" << "maybe" << "playd.gif" << true << false << true << "play.gif";
        // A picture that cannot be loaded shows none, and is no error for the caller.
        QTest::newRow("missing picture: no picture") << "False" << "False" << "nothere.gif" << false << false << false << "";
    }
    void setterArguments()
    {
        QFETCH(QString, enabled);
        QFETCH(QString, visible);
        QFETCH(QString, picture);
        QFETCH(bool, fails);
        QFETCH(bool, enabledAfter);
        QFETCH(bool, visibleAfter);
        QFETCH(QString, pictureAfter);

        MainForm form;
        form.PlayButtonState("True", "True", Icon("play.gif"));
        // An empty column must reach the setter as an empty path. Passed through Icon() it would
        // become the path of the icons folder, which is not empty and would count as a picture to
        // load.
        const QString path = picture.isEmpty() ? QString() : Icon(picture);
        if (fails)
            QVERIFY_THROWS_EXCEPTION(RuntimeError, form.PlayButtonState(enabled, visible, path));
        else
            form.PlayButtonState(enabled, visible, path);
        QCOMPARE(form.PlayButton->isEnabled(), enabledAfter);
        // Visible() is asked instead of QWidget's isVisible(), which is false for any child whose
        // window is not on screen.
        QCOMPARE(form.PlayButton->Visible(), visibleAfter);
        QCOMPARE(form.PlayButton->PicturePath(), pictureAfter.isEmpty() ? QString() : Icon(pictureAfter));
        // The path and the loaded picture must agree: a picture that failed to load leaves both
        // empty, with no old image under a new path.
        QCOMPARE(form.PlayButton->Picture().isNull(), pictureAfter.isEmpty());
        // The other buttons are untouched.
        QVERIFY(form.StopButton->isEnabled());
    }

    // Every setter works on its own button, PersonalButtonState on PersonalAlertButton.
    void eachSetterReachesItsButton()
    {
        MainForm form;
        using Setter = void (MainForm::*)(const QString &, const QString &, const QString &);
        // Pairs each setter with the button it must reach and the stem of that button's pictures.
        // A new setter needs a row here and its stem in Bases.
        const struct { Setter setter; PictureButton *button; const char *base; } family[] = {
            {&MainForm::LocalButtonState, form.LocalButton, "local"},
            {&MainForm::NationalButtonState, form.NationalButton, "national"},
            {&MainForm::BackButtonState, form.BackButton, "back"},
            {&MainForm::NextButtonState, form.NextButton, "next"},
            {&MainForm::PlayButtonState, form.PlayButton, "play"},
            {&MainForm::StopButtonState, form.StopButton, "stop"},
            {&MainForm::ExitButtonState, form.ExitButton, "exit"},
            {&MainForm::HelpButtonState, form.HelpButton, "help"},
            {&MainForm::MenuButtonState, form.MenuButton, "menu"},
            {&MainForm::ZoomInButtonState, form.ZoomInButton, "zoomin"},
            {&MainForm::ZoomOutButtonState, form.ZoomOutButton, "zoomout"},
            {&MainForm::AreaZoomButtonState, form.AreaZoomButton, "zmarea"},
            {&MainForm::ResetButtonState, form.ResetButton, "reset"},
            {&MainForm::LegendButtonState, form.LegendButton, "legend"},
            {&MainForm::PersonalButtonState, form.PersonalAlertButton, "personal"},
            {&MainForm::FloodButtonState, form.FloodButton, "flood"},
            {&MainForm::ThunderstormButtonState, form.ThunderstormButton, "tstorm"},
            {&MainForm::TornadoButtonState, form.TornadoButton, "tornado"},
        };
        for (const auto &member : family) {
            const QString file = Icon(QString("%1d.gif").arg(member.base));
            (form.*member.setter)("False", "False", file);
            // The alert buttons are disabled from the start, so for them isEnabled() alone would
            // prove nothing; the visible flag is checked with it. The stem serves as the message
            // and names the row that failed.
            QVERIFY2(!member.button->isEnabled() && !member.button->Visible(), member.base);
            QCOMPARE(member.button->PicturePath(), file);
        }
    }

    void designPictureIsThePlainOne()
    {
        MainForm form;
        // Alert buttons start greyed out: no alert is known before the first check.
        for (PictureButton *button : {form.TornadoButton, form.ThunderstormButton, form.FloodButton,
                                      form.PersonalAlertButton})
            QVERIFY2(!button->isEnabled(), qPrintable(button->objectName()));
        QCOMPARE(form.TornadoButton->PicturePath(), Icon("tornadod.gif"));
        QCOMPARE(form.PersonalAlertButton->PicturePath(), Icon("personald.gif"));
        QCOMPARE(form.ZoomInButton->PicturePath(), Icon("zoomin.gif"));
        // The test GIFs are all 25 by 25, so the 30 by 30 of an alert button does not come from
        // its picture.
        QCOMPARE(form.TornadoButton->size(), QSize(30, 30));
        QCOMPARE(form.ZoomInButton->size(), QSize(25, 25));
    }

    void pressShowsPressedReleaseShowsPlain_data()
    {
        QTest::addColumn<Qt::MouseButton>("mouse");
        QTest::newRow("left") << Qt::LeftButton;
        QTest::newRow("right") << Qt::RightButton;
        QTest::newRow("middle") << Qt::MiddleButton;
    }
    void pressShowsPressedReleaseShowsPlain()
    {
        QFETCH(Qt::MouseButton, mouse);
        MainForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The button showed another picture before the press; the release still shows plain.
        // (Zoom In's own click leaves its picture alone.)
        form.ZoomInButtonState("", "", Icon("zoomind.gif"));
        // Press and release are sent separately, because the pressed picture can only be seen
        // between the two.
        QTest::mousePress(form.ZoomInButton, mouse, {}, QPoint(5, 5));
        QCOMPARE(form.ZoomInButton->PicturePath(), Icon("zoominr.gif"));
        QTest::mouseRelease(form.ZoomInButton, mouse, {}, QPoint(5, 5));
        QCOMPARE(form.ZoomInButton->PicturePath(), Icon("zoomin.gif"));
        QVERIFY(form.ZoomInButton->isEnabled());
        QVERIFY(form.ZoomInButton->Visible());
    }

    void disabledButtonIgnoresPress()
    {
        MainForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.BackButtonState("False", "True", Icon("backd.gif"));
        // A disabled QWidget drops mouse events, so neither the press nor the release may replace
        // the d picture.
        QTest::mouseClick(form.BackButton, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(form.BackButton->PicturePath(), Icon("backd.gif"));
    }

    void legendAndAlertButtons()
    {
        MainForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The legend's press belongs to the legend toggle, which shows the pressed picture;
        // its release shows the plain picture.
        form.LegendButtonState("", "", Icon("legendd.gif"));
        QTest::mousePress(form.LegendButton, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(form.LegendButton->PicturePath(), Icon("legendr.gif"));
        QTest::mouseRelease(form.LegendButton, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(form.LegendButton->PicturePath(), Icon("legend.gif"));
        // Alert buttons keep their picture through a click.
        form.TornadoButtonState("", "", Icon("tornados.gif"));
        QTest::mouseClick(form.TornadoButton, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(form.TornadoButton->PicturePath(), Icon("tornados.gif"));
    }

    // A location change whose button pictures are missing (as at start-up, step 9, with an
    // icons folder that lost them) still changes the location and raises no run-time error,
    // which would end the start-up and delete the cache.
    void locationChangeWithoutPictures()
    {
        QTemporaryDir empty;
        // The path is switched before the form is made, so its first pictures are missing as well
        // as those the location change asks for.
        State().AppPath = empty.path();
        MainForm form;
        SelectionList &locations = State().LocationSelection;
        locations.addItem("Chicago, IL");
        locations.addItem("Phoenix, AZ");
        // The highest index as text: two locations, 0 and 1.
        State().LocationIndexMax = "1";
        bool failed = false;
        try {
            // Setting the index runs the location change before the call returns, so an error
            // raised by it would arrive in the catch below.
            locations.setListIndex(1);
        } catch (const RuntimeError &) {
            failed = true;
        }
        // Set back before the checks, because a failing QVERIFY leaves the test at once and later
        // tests would then look in the empty folder.
        State().AppPath = m_app.path();
        QVERIFY(!failed);
        QCOMPARE(State().LocationIndex, 1);
        // The button is shown although it has no picture: a failed load does not stop the rest of
        // the change.
        QVERIFY(form.NationalButton->Visible());
        QVERIFY(form.NationalButton->Picture().isNull());
        QVERIFY(form.NationalButton->PicturePath().isEmpty());
        locations.clear();
    }

    void missingPressedPictureEndsHandlerQuietly()
    {
        QTemporaryDir empty;
        State().AppPath = empty.path();
        MainForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The click sends a press and a release, and both ask for a file that is not there. The
        // path stays empty and the test simply runs on.
        QTest::mouseClick(form.NextButton, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(form.NextButton->PicturePath().isEmpty());
        State().AppPath = m_app.path();
    }
};

// The tests create widgets and wait for windows, so they need a full QApplication.
QTEST_MAIN(TestButtonStates)
#include "tst_buttonstates.moc"
