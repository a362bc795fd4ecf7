// The main window's alert buttons reach the alerts' click handlers: a click on the lit tornado
// button replays its text in the ticker, a second one stops it; a disabled button does nothing.

#include "core/WeatherState.h"
#include "player/MainForm.h"
#include "player/PictureButton.h"
#include "tests/player/RecordingServices.h"

#include <QTemporaryDir>
#include <QTest>

class TestAlertButtonClicks : public QObject
{
    Q_OBJECT
    QTemporaryDir m_app;

private slots:
    void clicksReachTheAlerts()
    {
        State().reset();
        State().AppPath = m_app.path();
        State().Alerts.TornadoAlertText = QStringLiteral("Tornado warning. ");
        State().Alerts.TornadoAlertSeconds = 120;
        RecordingServices services;
        ProgramServices() = &services;
        MainForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        form.FloodButton->setEnabled(false); // no flood alert
        QTest::mouseClick(form.FloodButton, Qt::LeftButton);
        QVERIFY(services.calls.isEmpty());

        form.TornadoButton->setEnabled(true);
        QTest::mouseClick(form.TornadoButton, Qt::LeftButton);
        QCOMPARE(State().Alerts.NWSScrollActive, 1);
        QCOMPARE(services.callsNamed("TornadoButton"), QStringList{"TornadoButton(True,,icons/tornado.gif)"});
        QVERIFY(services.tickerText.contains(QLatin1String("Tornado warning. ")));

        QTest::mouseClick(form.TornadoButton, Qt::LeftButton);
        QCOMPARE(State().Alerts.NWSScrollActive, 0);
        QCOMPARE(services.callsNamed("TornadoButton").last(), QStringLiteral("TornadoButton(True,,icons/tornados.gif)"));
        ProgramServices() = nullptr;
    }
};

QTEST_MAIN(TestAlertButtonClicks)
#include "tst_alertbuttonclicks.moc"
