// The image loop player on the main window: Play, Stop, Back, Next and the loop timer over
// the radar frames of the current location, as the user drives them.

#include "core/RadarFrames.h"
#include "core/WeatherState.h"
#include "platform/Clock.h"
#include "platform/HttpClient.h"
#include "platform/widgets/DropDownList.h"
#include "platform/widgets/ImageView.h"
#include "platform/widgets/ProgressBar.h"
#include "player/MainForm.h"
#include "player/PictureButton.h"
#include "tests/support/PcTimeZone.h"
#include "tests/support/TinyGif.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// "Now": 6/14/2024 21:30 GMT, a PC on UTC; the location's clock is GMT too.
const QDateTime Now(QDate(2024, 6, 14), QTime(21, 30, 20), Qt::UTC);
constexpr int Frames = 5;

// Frame i was taken at 21:0i GMT and is told apart by its colour.
QRgb FrameColour(int i)
{
    return qRgb(40 * i, 100, 200);
}

} // namespace

class TestMainFormLoop : public QObject
{
    Q_OBJECT
    QTemporaryDir m_app;
    std::unique_ptr<PcTimeZone> m_utc;

    QString Icon(const QString &file) const { return m_app.filePath("icons/" + file); }
    static QRgb Shown(const ImageView &view) { return view.Picture().isNull() ? 0 : view.Picture().pixel(0, 0); }

    // A form showing the radar loop of the current location, its newest frame selected.
    std::unique_ptr<MainForm> RadarForm()
    {
        auto form = std::make_unique<MainForm>();
        State().Player.ProductName = QStringLiteral("Reflectivity");
        form->NexradLoad(QStringLiteral("nexr"), QStringLiteral("kmkx"));
        State().Player.TimeIndexMax = form->TimeSelection->ListCount() - 1;
        return form;
    }

    // Every property the player sets, in one line, for telling "nothing changed".
    static QString Snapshot(const MainForm &form)
    {
        QStringList parts{QString::number(form.ProgressBar->BarColour(), 16),
                          QString::number(form.TimeSelection->ListIndex()), form.ProductTitle->text(),
                          form.ImageForwardTimer->isActive() ? "playing" : "stopped"};
        for (const PictureButton *b : {form.PlayButton, form.StopButton, form.BackButton, form.NextButton})
            parts << QString("%1/%2/%3").arg(b->isEnabled()).arg(b->Visible()).arg(QFileInfo(b->PicturePath()).fileName());
        for (const DropDownList *l : {form.CategorySelection, form.LocationSelection, form.ProductSelection, form.TimeSelection})
            parts << (l->isEnabled() ? "on" : "off");
        return parts.join(' ');
    }

    void CheckButtons(const MainForm &form, bool playing)
    {
        const QString d = playing ? "d" : "";
        QCOMPARE(form.PlayButton->isEnabled(), !playing);
        QCOMPARE(form.PlayButton->PicturePath(), Icon("play" + d + ".gif"));
        QCOMPARE(form.StopButton->isEnabled(), playing);
        QCOMPARE(form.StopButton->PicturePath(), Icon(playing ? "stop.gif" : "stopd.gif"));
        QCOMPARE(form.BackButton->isEnabled(), !playing);
        QCOMPARE(form.BackButton->PicturePath(), Icon("back" + d + ".gif"));
        QCOMPARE(form.NextButton->isEnabled(), !playing);
        QCOMPARE(form.NextButton->PicturePath(), Icon("next" + d + ".gif"));
        for (const PictureButton *b : {form.PlayButton, form.StopButton, form.BackButton, form.NextButton})
            QVERIFY(b->Visible());
        for (const DropDownList *l : {form.CategorySelection, form.LocationSelection, form.ProductSelection, form.TimeSelection})
            QCOMPARE(l->isEnabled(), !playing);
        QCOMPARE(form.ProgressBar->BarColour(), playing ? 0x00FF00u : 0xFF0000u);
        QCOMPARE(form.ImageForwardTimer->isActive(), playing);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(QDir().mkpath(m_app.filePath("icons")));
        QVERIFY(QDir().mkpath(m_app.filePath("temp")));
        QVERIFY(WriteButtonPictures(m_app.filePath("icons"), {"", "r", "d"}));
        for (int i = 0; i < Frames; ++i) {
            QImage frame(40, 30, QImage::Format_RGB32);
            frame.fill(FrameColour(i));
            QVERIFY(frame.save(m_app.filePath("temp/" + RadarFrameName("kmkx", QString("0614202421%1").arg(i, 2, 10, QChar('0')), "png")), "PNG"));
        }
        m_utc = std::make_unique<PcTimeZone>("UTC");
    }

    void init()
    {
        State().reset();
        State().AppPath = m_app.path();
        State().LocationProfiles[0][Profile::NEXRADLocation] = "KMKX";
        State().LocationProfiles[0][Profile::TimeZone] = "0";
        State().LocationProfiles[0][Profile::Dst] = "0";
        Clock::set(Now);
    }

    void cleanupTestCase() { Clock::useSystemClock(); }

    // Play locks the lists and runs the loop from the entry shown; each tick shows the next
    // frame, from the last back to the first; Stop leaves the last frame shown.
    void playAndStop()
    {
        auto form = RadarForm();
        QCOMPARE(form->TimeSelection->ListIndex(), Frames - 1);
        form->show();

        QTest::mouseClick(form->PlayButton, Qt::LeftButton);
        CheckButtons(*form, true);
        QCOMPARE(form->ImageForwardTimer->interval(), 200);
        // Play itself moves nothing: the first step comes one interval later.
        QCOMPARE(form->TimeSelection->ListIndex(), Frames - 1);

        QTRY_COMPARE(form->TimeSelection->ListIndex(), 0);
        QCOMPARE(Shown(*form->Display1), FrameColour(0));
        QCOMPARE(form->ProductTitle->text(), "Reflectivity " + form->TimeSelection->List(0));
        // The bar shows the frame's place in the loop.
        QCOMPARE(form->ProgressBar->Max(), Frames - 1);
        QCOMPARE(form->ProgressBar->Value(), 0);
        QTRY_COMPARE(form->TimeSelection->ListIndex(), 1);
        QCOMPARE(Shown(*form->Display1), FrameColour(1));
        QCOMPARE(form->ProgressBar->Value(), 1);
        QCOMPARE(form->ProductTitle->text(), "Reflectivity " + form->TimeSelection->List(1));

        QTest::mouseClick(form->StopButton, Qt::LeftButton);
        CheckButtons(*form, false);
        const int last = form->TimeSelection->ListIndex();
        QCOMPARE(Shown(*form->Display1), FrameColour(last));
        QTest::qWait(500);
        QCOMPARE(form->TimeSelection->ListIndex(), last);
    }

    void interval_data()
    {
        QTest::addColumn<QString>("product");
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("interval");
        QTest::newRow("Reflectivity, any count") << "Reflectivity" << 67 << 200;
        QTest::newRow("reflectivity in small letters") << "reflectivity" << 32 << 312;
        QTest::newRow("32 entries") << "Temperature" << 32 << 312;
        QTest::newRow("2 entries") << "Temperature" << 2 << 5000;
        QTest::newRow("67 entries") << "Temperature" << 67 << 149;
    }
    void interval()
    {
        QFETCH(QString, product);
        QFETCH(int, entries);
        QFETCH(int, interval);
        MainForm form;
        for (int i = 0; i < entries; ++i)
            form.TimeSelection->AddItem(QString::number(i));
        State().Player.ProductName = product;
        State().Player.TimeIndexMax = entries - 1;
        form.PlayButton_Click();
        QVERIFY(form.ImageForwardTimer->isActive());
        QCOMPARE(form.ImageForwardTimer->interval(), interval);
        form.StopButton_Click();
    }

    // A product of one time, or a time list with nothing in it, has nothing to play.
    void playWithNothingToPlay_data()
    {
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("timeIndexMax");
        QTest::newRow("one time") << 3 << 0;
        QTest::newRow("empty list") << 0 << 5;
    }
    void playWithNothingToPlay()
    {
        QFETCH(int, entries);
        QFETCH(int, timeIndexMax);
        MainForm form;
        for (int i = 0; i < entries; ++i)
            form.TimeSelection->AddItem(QString::number(i));
        form.BackNextPlayStopState();
        State().Player.TimeIndexMax = timeIndexMax;
        const QString before = Snapshot(form);
        form.PlayButton_Click();
        QCOMPARE(Snapshot(form), before);
    }

    void backAndNext_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<bool>("next");
        QTest::addColumn<int>("to");
        QTest::newRow("Back on the first stays") << 0 << false << 0;
        QTest::newRow("Back with nothing selected") << -1 << false << 0;
        QTest::newRow("Back one") << 3 << false << 2;
        QTest::newRow("Next one") << 2 << true << 3;
        QTest::newRow("Next on the last wraps") << Frames - 1 << true << 0;
        QTest::newRow("Next with nothing selected") << -1 << true << 0;
    }
    void backAndNext()
    {
        QFETCH(int, from);
        QFETCH(bool, next);
        QFETCH(int, to);
        auto form = RadarForm();
        QVERIFY(form->TimeSelection->SetListIndex(from));
        // A loop that plays (as far as the timer goes) is stopped by the step.
        form->ImageForwardTimer->start(100000);
        form->ProgressBar->SetBarColour(0x00FF00);
        if (next)
            form->NextButton_Click();
        else
            form->BackButton_Click();
        QCOMPARE(form->TimeSelection->ListIndex(), to);
        QCOMPARE(Shown(*form->Display1), FrameColour(to));
        QCOMPARE(form->ProductTitle->text(), "Reflectivity " + form->TimeSelection->List(to));
        QCOMPARE(form->ProgressBar->BarColour(), 0xFF0000u);
        QVERIFY(!form->ImageForwardTimer->isActive());
    }

    // After each step the player writes the title line itself: the product's name and the
    // entry, also where the time selection writes none (the weekly planner) and over the
    // download line a frame's download left there.
    void stepsWriteTheTitleLine()
    {
        MainForm form;
        State().Player.ProductName = "Weekly Planner";
        for (const char *entry : {"07/15 thru 07/26", "07/27 thru 08/07", "08/08 thru 08/19"})
            form.TimeSelection->AddItem(entry);
        State().Player.TimeIndexMax = 2;
        form.ProductTitle->setText("downloading image ..... 37%");
        form.NextButton_Click();
        QCOMPARE(form.ProductTitle->text(), QStringLiteral("Weekly Planner 07/15 thru 07/26"));
        form.NextButton_Click();
        QCOMPARE(form.ProductTitle->text(), QStringLiteral("Weekly Planner 07/27 thru 08/07"));
        form.ProductTitle->setText("downloading image ..... 99%");
        form.BackButton_Click();
        QCOMPARE(form.ProductTitle->text(), QStringLiteral("Weekly Planner 07/15 thru 07/26"));
        form.ImageForwardTimer_Timer();
        QCOMPARE(form.ProductTitle->text(), QStringLiteral("Weekly Planner 07/27 thru 08/07"));
    }

    // With one time Back and Next only turn the bar blue.
    void backAndNextWithOneTime()
    {
        auto form = RadarForm();
        State().Player.TimeIndexMax = 0;
        form->ImageForwardTimer->start(100000);
        for (void (MainForm::*step)() : {&MainForm::BackButton_Click, &MainForm::NextButton_Click}) {
            form->ProgressBar->SetBarColour(0x00FF00);
            form->ProductTitle->setText("title");
            (form.get()->*step)();
            QCOMPARE(form->ProgressBar->BarColour(), 0xFF0000u);
            QCOMPARE(form->TimeSelection->ListIndex(), Frames - 1);
            QCOMPARE(form->ProductTitle->text(), QStringLiteral("title"));
            QVERIFY(form->ImageForwardTimer->isActive());
        }
    }

    // A tick tests neither the product nor TimeIndexMax; with one entry it always selects it,
    // and with none it ends quietly.
    void ticks()
    {
        MainForm form;
        State().Player.ProductName = "Weekly Planner";
        form.TimeSelection->AddItem("only");
        form.ImageForwardTimer_Timer();
        QCOMPARE(form.TimeSelection->ListIndex(), 0);
        form.ImageForwardTimer_Timer();
        QCOMPARE(form.TimeSelection->ListIndex(), 0);
        QCOMPARE(form.ProductTitle->text(), QStringLiteral("Weekly Planner only"));

        form.TimeSelection->Clear();
        form.ProductTitle->setText("kept");
        form.ImageForwardTimer->start(10);
        QTest::qWait(50);
        QCOMPARE(form.TimeSelection->ListIndex(), -1);
        QCOMPARE(form.ProductTitle->text(), QStringLiteral("kept"));
    }

    // Every download through the image client writes its progress into the title box.
    void downloadLine()
    {
        MainForm form;
        form.ProductTitle->setText("title");
        HttpClient *client = form.HttpData;
        emit client->Progress(50, 100);
        QCOMPARE(form.ProductTitle->text(), QStringLiteral("title"));
        emit client->Progress(0, 101);
        QCOMPARE(form.ProductTitle->text(), QStringLiteral("downloading image ..... 0%"));
        emit client->Progress(370, 1000);
        QCOMPARE(form.ProductTitle->text(), QStringLiteral("downloading image ..... 37%"));
    }
};

QTEST_MAIN(TestMainFormLoop)
#include "tst_mainformloop.moc"
