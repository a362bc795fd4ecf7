// The alert buttons: a click replays the kind's text as a silent scroll or stops the scroll
// that shows; the personal button yields to an NWS scroll; a stop puts a ticker page back at
// once or hides the strip, and leaves the strip's presses to the ticker window.

#include "alerts/AlertButtons.h"
#include "alerts/ScrollPages.h"
#include "alerts/TickerForm.h"
#include "core/WeatherState.h"
#include "platform/widgets/HtmlView.h"
#include "platform/widgets/ScrollAppletPage.h"
#include "tests/player/RecordingServices.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

QString ScrollText(const QString &page)
{
    const auto applet = ReadScrollApplet(page);
    return applet ? applet->Text : QStringLiteral("<no scroll>");
}

} // namespace

class TestAlertButtons : public QObject
{
    Q_OBJECT

    QTemporaryDir m_appPath;
    RecordingServices m_services;

private slots:
    void cleanupTestCase() { ProgramServices() = nullptr; }

    void init()
    {
        State().reset();
        State().AppPath = m_appPath.path();
        m_services = RecordingServices();
        ProgramServices() = &m_services; // the scroll page reads the work area through it
        AlertScrolls &alerts = State().Alerts;
        alerts.TornadoAlertText = QStringLiteral("Tornado Warning for Cook County. ");
        alerts.TornadoAlertSeconds = 120;
        alerts.FloodAlertText = QStringLiteral("Flash Flood Warning. Flash Flood Warning again. ");
        alerts.FloodAlertSeconds = 240;
        alerts.PersonalAlertText = QStringLiteral("Skyvane Alert: ..... Chicago, IL Rain: 01:00 PM Tuesday Jul 15 2025 .....");
        alerts.PersonalAlertSeconds = 60;
    }

    void tornadoClickedTwiceReplaysThenStops()
    {
        State().SponsorMessage.SponsorMessageActive = 1;
        TornadoButton_Click(m_services);
        const AlertScrolls &alerts = State().Alerts;
        QCOMPARE(alerts.NWSScrollActive, 1);
        QCOMPARE(alerts.NWSScrollElapsed, 0);
        QCOMPARE(alerts.NWSScrollDuration, 120);
        // The text as the server sent it, silent, red and yellow.
        QCOMPARE(ScrollText(m_services.tickerText), alerts.TornadoAlertText);
        QVERIFY(!m_services.tickerText.contains(QLatin1String("wav")));
        const auto applet = ReadScrollApplet(m_services.tickerText);
        QCOMPARE(applet->BgColor, QColor(0xFF, 0, 0));
        QCOMPARE(applet->FontColor, QColor(0xFF, 0xFF, 0));
        QVERIFY(m_services.tickerVisible);
        QCOMPARE(State().SponsorMessage.SponsorMessageActive, 0);
        QCOMPARE(m_services.sponsorText[2], QStringLiteral("<html></html>"));
        QCOMPARE(m_services.callsNamed("TornadoButton"), QStringList{"TornadoButton(True,,icons/tornado.gif)"});

        m_services.calls.clear();
        TornadoButton_Click(m_services);
        QCOMPARE(alerts.NWSScrollActive, 0);
        QCOMPARE(alerts.NWSScrollDuration, 0);
        QVERIFY(!m_services.tickerVisible); // ShowTicker is unchecked
        QVERIFY(!m_services.tickerEnabled);
        QCOMPARE(m_services.calls, (QStringList{"HideTicker", "TickerEnabled=false", "TornadoButton(True,,icons/tornados.gif)"}));
    }

    void stopWithTheTickerShownPutsAPageBackAtOnce()
    {
        State().SystemOptions.setValue(OptionBox::ShowTicker, 1);
        State().ClockValues.TickerElapsed = 3;
        m_services.tickerVisible = true;
        State().Alerts.PersonalScrollActive = 1;
        PersonalAlertButton_Click(m_services);
        QCOMPARE(State().Alerts.PersonalScrollActive, 0);
        QCOMPARE(State().ClockValues.TickerElapsed, -1); // the rotation steps at once
        QCOMPARE(m_services.calls,
                 (QStringList{"TickerDisplay", "TickerEnabled=false", "PersonalButton(True,,icons/personals.gif)"}));
        QVERIFY(m_services.tickerVisible);
    }

    void pressesOnAStoppedScrollReachTheStrip()
    {
        // What a stop leaves on the strip: the scroll page in a disabled view. A press on the
        // running text reaches the ticker window, which shows the main window.
        TickerForm form;
        form.SetTickerSize(1280, 35);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.Ticker->SetText(TickerScrollHTML(State().Alerts.TornadoAlertText, QString(), QStringLiteral("FF0000"),
                                              QStringLiteral("FFFF00"), QStringLiteral("18")));
        form.Ticker->setEnabled(false);
        QTest::mousePress(form.Ticker->viewport(), Qt::LeftButton, {}, QPoint(600, 17));
        QCOMPARE(m_services.calls, QStringList{"ShowMainWindow"});
    }

    void stoppingOneKindStopsTheWholeScroll()
    {
        // A new-alert scroll shows the tornado and the flood texts.
        AlertScrolls &alerts = State().Alerts;
        alerts.NWSScrollActive = 1;
        alerts.NWSScrollElapsed = 30;
        alerts.NWSScrollDuration = 360;
        FloodButton_Click(m_services);
        QCOMPARE(alerts.NWSScrollActive, 0);
        QCOMPARE(alerts.NWSScrollElapsed, 0);
        QCOMPARE(alerts.NWSScrollDuration, 0);
        QCOMPARE(m_services.callsNamed("FloodButton"), QStringList{"FloodButton(True,,icons/floods.gif)"});
        QVERIFY(m_services.callsNamed("TornadoButton").isEmpty()); // keeps its showing picture
    }

    void replayReplacesAPersonalScrollWithoutEndingIt()
    {
        State().Alerts.PersonalScrollActive = 1;
        ThunderstormButton_Click(m_services); // no thunderstorm alert: an empty scroll of 0 s
        QCOMPARE(State().Alerts.NWSScrollActive, 1);
        QCOMPARE(State().Alerts.NWSScrollDuration, 0);
        QCOMPARE(ScrollText(m_services.tickerText), QString());
        QCOMPARE(State().Alerts.PersonalScrollActive, 1);
    }

    void personalButtonYieldsToAnNWSScroll()
    {
        State().Alerts.NWSScrollActive = 1;
        PersonalAlertButton_Click(m_services);
        QVERIFY(m_services.calls.isEmpty());
        QCOMPARE(State().Alerts.PersonalScrollActive, 0);
    }

    void personalReplayLastsAsLongAsTheLastCheckHits()
    {
        PersonalAlertButton_Click(m_services);
        const AlertScrolls &alerts = State().Alerts;
        QCOMPARE(alerts.PersonalScrollActive, 1);
        QCOMPARE(alerts.PersonalScrollElapsed, 0);
        QCOMPARE(alerts.PersonalScrollDuration, 60);
        QCOMPARE(ScrollText(m_services.tickerText), alerts.PersonalAlertText);
        const auto applet = ReadScrollApplet(m_services.tickerText);
        QCOMPARE(applet->BgColor, QColor(0xFF, 0xFF, 0));
        QCOMPARE(applet->FontColor, QColor(0, 0, 0));
        QVERIFY(!m_services.tickerText.contains(QLatin1String("wav")));
        QCOMPARE(m_services.callsNamed("PersonalButton"), QStringList{"PersonalButton(True,,icons/personal.gif)"});
    }
};

QTEST_MAIN(TestAlertButtons)
#include "tst_alertbuttons.moc"
