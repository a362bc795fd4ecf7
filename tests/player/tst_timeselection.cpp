// The time list's handler on the main window: the hour a selection stands for, the
// forecast-conditions panel, the title line and the progress bar, per product.

#include "core/DateText.h"
#include "core/HttpFetch.h"
#include "core/WeatherState.h"
#include "platform/Clock.h"
#include "platform/widgets/DropDownList.h"
#include "platform/widgets/HtmlView.h"
#include "platform/widgets/ImageView.h"
#include "platform/widgets/ProgressBar.h"
#include "player/Lists.h"
#include "player/MainForm.h"
#include "products/ForecastConditions.h"
#include "tests/support/LocalServer.h"
#include "tests/support/TinyGif.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Tuesday, 15 July 2025, 2:37 PM in Chicago.
const QDateTime Now(QDate(2025, 7, 15), QTime(19, 37), Qt::UTC);

// Replaces whatever the list held with the entries "time 0" to "time count-1". The texts are not
// real times, so an hour that comes out right must have been worked out from the entry's position,
// and the title checks can tell which entry was chosen.
void FillTimes(MainForm &form, int count)
{
    form.TimeSelection->Clear();
    for (int i = 0; i < count; ++i)
        form.TimeSelection->AddItem(QStringLiteral("time %1").arg(i));
}

} // namespace

// Each test fills State(), builds a MainForm, fills its time list and picks an entry with
// SelectListEntry, then reads the result from State().Player and the form's widgets. The temporary
// directory is shared by all tests, while init() rebuilds the state before each data row, so a
// test only sets what differs from the Chicago fixture.
class TestTimeSelection : public QObject
{
    Q_OBJECT
    QTemporaryDir m_app;

private slots:
    void initTestCase()
    {
        QVERIFY(QDir().mkpath(m_app.filePath("temp")));
        QVERIFY(QDir().mkpath(m_app.filePath("icons")));
    }

    void init()
    {
        // The reset has to come first, since it would wipe the fixture written below. It also
        // drops the HourIndex, FrameOffset and product name that the previous row left in the
        // global state.
        State().reset();
        Clock::set(Now);
        WeatherState &s = State();
        s.AppPath = m_app.path();
        s.LocationIndex = 1;
        s.LocationIndexMax = "1";
        LocationProfile &chicago = s.LocationProfiles[1];
        chicago[Profile::City] = "Chicago";
        chicago[Profile::State] = "IL";
        chicago[Profile::TimeZone] = "-6";
        chicago[Profile::Dst] = "1";
        for (int k = 0; k < HourlySlots; ++k) {
            HourlyForecastSlot &slot = s.HourlyForecasts[1][k];
            // Local times are built as UTC values too, so adding hours is plain arithmetic and the
            // zone of the machine running the test has no say. Slot k is 8:00 AM + k hours: slot 7
            // is 3:00 PM on Tuesday, slot 24 is 8:00 AM on Wednesday.
            slot.Lt = DateText(QDateTime(QDate(2025, 7, 15), QTime(8, 0), Qt::UTC).addSecs(3600LL * k));
            slot.Ut = DateText(QDateTime(QDate(2025, 7, 15), QTime(13, 0), Qt::UTC).addSecs(3600LL * k));
            slot.Icon = m_app.filePath("icons/sunny.gif");
            slot.Desc = "Sunny";
            // The temperature differs between neighbouring slots, so a panel that is one hour off
            // shows: slot 8 has 78, slot 9 has 79, slot 10 has 70.
            slot.Tf = QString::number(70 + k % 10);
            slot.Df = "55";
            slot.At = "72";
            slot.Rh = "40";
            slot.Wd = "NNE";
            slot.Ws = "12";
        }
        s.Player.ProductName = "Temperature";
    }

    // Runs after every row, a failed one included, so the fixed time never outlives its test.
    void cleanup() { Clock::useSystemClock(); }

    // A catalogue product's time entry i stands for slot FrameOffset + i, back to FrameOffset
    // past TimeIndexMax.
    void hourOfTheSelection_data()
    {
        QTest::addColumn<int>("timeIndexMax");
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("hourIndex");
        QTest::newRow("within") << 48 << 3 << 13;
        QTest::newRow("first") << 48 << 0 << 10;
        // 10 + 3 = 13 lies past the maximum of 0, so the hour falls back to 10, though the title
        // still names entry 3.
        QTest::newRow("one time, later entry") << 0 << 3 << 10;
        // 13 is not past a maximum of 13: the limit itself is still a valid hour.
        QTest::newRow("exactly the last") << 13 << 3 << 13;
    }
    void hourOfTheSelection()
    {
        QFETCH(int, timeIndexMax);
        QFETCH(int, selected);
        QFETCH(int, hourIndex);
        MainForm form;
        FillTimes(form, 5);
        State().Player.FrameOffset = 10;
        State().Player.TimeIndexMax = timeIndexMax;
        SelectListEntry(*form.TimeSelection, selected);
        QCOMPARE(State().Player.HourIndex, hourIndex);
        QCOMPARE(form.ProductTitle->text(), QStringLiteral("Temperature time %1").arg(selected));
    }

    // Under category 1 the banner shows the forecast conditions of the chosen hour.
    void forecastConditionsPanel_data()
    {
        QTest::addColumn<int>("category");
        QTest::addColumn<QString>("dst");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("zone");
        QTest::newRow("forecast maps, daylight") << 1 << "1" << Now << "CDT";
        // Only the daylight flag differs from the row above; the slot's local time text stays the
        // same, so the abbreviation alone must change.
        QTest::newRow("forecast maps, no daylight") << 1 << "0" << Now << "CST";
        // The hour's own moment decides, not the present one.
        QTest::newRow("a July hour seen in December") << 1 << "1" << Now.addDays(150) << "CDT";
        // An empty zone marks the row in which the banner has to keep its old text.
        QTest::newRow("another category") << 0 << "1" << Now << "";
    }
    void forecastConditionsPanel()
    {
        QFETCH(int, category);
        QFETCH(QString, dst);
        QFETCH(QDateTime, now);
        QFETCH(QString, zone);
        Clock::set(now);
        State().LocationProfiles[1][Profile::Dst] = dst;
        MainForm form;
        form.CategorySelection->AddItem("Weather Planners");
        form.CategorySelection->AddItem("Forecast Maps");
        // The category is chosen by position, so both entries must be in the list for index 1 to
        // exist.
        QVERIFY(form.CategorySelection->SetListIndex(category));
        form.WeatherConditionsBanner->SetText("current conditions");
        FillTimes(form, 5);
        State().Player.FrameOffset = 7;
        State().Player.TimeIndexMax = 59;
        SelectListEntry(*form.TimeSelection, 2);
        if (zone.isEmpty()) {
            QCOMPARE(form.WeatherConditionsBanner->Text(), QString("current conditions"));
            return;
        }
        // FrameOffset 7 plus entry 2 gives slot 9, within the maximum of 59. That slot is 5:00 PM
        // on Tuesday, with the temperature 79 expected below.
        const HourlyForecastSlot &slot = State().HourlyForecasts[1][9];
        QCOMPARE(form.WeatherConditionsBanner->Text(),
                 ForecastConditionsHTML("Chicago, IL", slot.Lt + " " + zone, slot.Icon, "Sunny", "79", "55", "72", "40",
                                        "NNE", "12"));
    }

    void progressBar_data()
    {
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("max");
        QTest::addColumn<int>("value");
        // A single entry would give a maximum of 0, so the bar gets the range 0 to 100 instead.
        // With more entries the maximum is the count less one and the value is the chosen
        // position.
        QTest::newRow("one entry: an empty bar") << 1 << 0 << 100 << 0;
        QTest::newRow("five entries") << 5 << 2 << 4 << 2;
        QTest::newRow("the last of two") << 2 << 1 << 1 << 1;
    }
    void progressBar()
    {
        QFETCH(int, entries);
        QFETCH(int, selected);
        QFETCH(int, max);
        QFETCH(int, value);
        MainForm form;
        // Neither 10 nor 7 is expected in any row, so a bar the handler left alone fails the
        // comparison.
        form.ProgressBar->SetMax(10);
        form.ProgressBar->SetValue(7);
        FillTimes(form, entries);
        SelectListEntry(*form.TimeSelection, selected);
        QCOMPARE(form.ProgressBar->Max(), max);
        QCOMPARE(form.ProgressBar->Value(), value);
        QCOMPARE(form.ProgressBar->Min(), 0);
    }

    // While the text client is busy a selection changes only the title and the bar.
    void busyTextClient()
    {
        LocalServer server;
        QVERIFY(server.start());
        MainForm form;
        form.CategorySelection->AddItem("Weather Planners");
        form.CategorySelection->AddItem("Forecast Maps");
        QVERIFY(form.CategorySelection->SetListIndex(1));
        form.WeatherConditionsBanner->SetText("kept");
        FillTimes(form, 5);
        State().Player.FrameOffset = 7;
        State().Player.TimeIndexMax = 59;
        State().Player.HourIndex = 30;
        // The answer is held back long enough for the timer below to fire while the fetch is still
        // waiting.
        QVERIFY(server.control("/_control/fault?path=/skyvane/help/index.htm&delay=800"));
        // No hour is -1, so the comparison with 30 also proves that the selection really took
        // place during the fetch.
        int hourDuringFetch = -1;
        QTimer::singleShot(200, &form, [&] {
            SelectListEntry(*form.TimeSelection, 3);
            hourDuringFetch = State().Player.HourIndex;
        });
        QString page;
        // Returns only once the page is in, yet the timer's selection runs meanwhile, because
        // events are still handled during the wait.
        HttpGetText(server.baseUrl() + "/skyvane/help/index.htm", page);
        QVERIFY(!page.isEmpty());
        QCOMPARE(hourDuringFetch, 30);
        QCOMPARE(form.WeatherConditionsBanner->Text(), QString("kept"));
        QCOMPARE(form.ProductTitle->text(), QString("Temperature time 3"));
        QCOMPARE(form.ProgressBar->Value(), 3);
        // Idle again, the same selection sets the hour and the panel.
        SelectListEntry(*form.TimeSelection, 3);
        // FrameOffset 7 + entry 3 = 10, in place of the 30 that the busy selection left standing.
        QCOMPARE(State().Player.HourIndex, 10);
        QVERIFY(form.WeatherConditionsBanner->Text() != QString("kept"));
    }

    // The hourly planner starts at the chosen period, or at the coming hour when that period
    // has already begun.
    void hourlyPlanner_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("hourIndex");
        QTest::addColumn<QString>("title");
        // Period 0 began at slot 0, 8:00 AM, but the clock says 2:37 PM, so the planner opens at
        // the coming hour, 3:00 PM, which is slot 7. Slots 24 and 48 are still ahead and are taken
        // as they are.
        QTest::newRow("the current period") << 0 << 7 << "Hourly Planner Tuesday";
        QTest::newRow("a later period") << 2 << 24 << "Hourly Planner Wednesday";
        QTest::newRow("the last period") << 4 << 48 << "Hourly Planner Thursday";
    }
    void hourlyPlanner()
    {
        QFETCH(int, selected);
        QFETCH(int, hourIndex);
        QFETCH(QString, title);
        State().Player.ProductName = "Hourly Planner";
        // One starting slot for each of the five list entries, twelve hours apart.
        State().PeriodStartHour = {0, 12, 24, 36, 48};
        MainForm form;
        FillTimes(form, 5);
        SelectListEntry(*form.TimeSelection, selected);
        QCOMPARE(State().Player.HourIndex, hourIndex);
        QCOMPARE(form.ProductTitle->text(), title);
        // The planner sets the bar: the hour within the 66 forecast slots.
        QCOMPARE(form.ProgressBar->Max(), 65);
        QCOMPARE(form.ProgressBar->Value(), hourIndex);
    }

    // The weekly planner's single entry changes nothing, not even the title.
    void weeklyPlanner()
    {
        State().Player.ProductName = "Weekly Planner";
        State().Player.HourIndex = 12;
        MainForm form;
        form.ProductTitle->setText("Weekly Planner");
        // The values 9 and 4 differ from the 100 and 0 that a single entry otherwise gives, so any
        // update of the bar would show.
        form.ProgressBar->SetMax(9);
        form.ProgressBar->SetValue(4);
        FillTimes(form, 1);
        SelectListEntry(*form.TimeSelection, 0);
        QCOMPARE(form.ProductTitle->text(), QString("Weekly Planner"));
        QCOMPARE(form.ProgressBar->Max(), 9);
        QCOMPARE(form.ProgressBar->Value(), 4);
        QCOMPARE(State().Player.HourIndex, 12);
    }

    // The latest precipitation image is shown whatever entry is chosen.
    void latestPrecipitation()
    {
        // The picture must be on disk before the selection is made. Its unusual size, 60 by 40,
        // identifies it in the display afterwards.
        QVERIFY(SolidImage(60, 40, qRgb(0, 200, 0)).save(m_app.filePath("temp/latest.png")));
        State().Player.ProductName = "1-Hour Precipitation";
        MainForm form;
        FillTimes(form, 2);
        SelectListEntry(*form.TimeSelection, 1);
        QCOMPARE(form.Display1->Picture().size(), QSize(60, 40));
        QCOMPARE(form.ProductTitle->text(), QString("1-Hour Precipitation time 1"));
    }
};

// The form's widgets need a full QApplication, which this macro creates before running the tests.
QTEST_MAIN(TestTimeSelection)
#include "tst_timeselection.moc"
