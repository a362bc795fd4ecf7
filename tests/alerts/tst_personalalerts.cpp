// The personal forecast alerts: the first coming hour that meets each chosen criterion, from
// each location's own present time; the hit texts, the scroll, its length, sound and mail;
// the NWS scroll winning the strip; a check without hits.

#include "alerts/AlertChecks.h"
#include "core/DateText.h"
#include "core/WeatherState.h"
#include "platform/Clock.h"
#include "platform/widgets/ScrollAppletPage.h"
#include "tests/player/RecordingServices.h"
#include "tests/support/PcTimeZone.h"
#include "tests/support/SmtpPeer.h"

#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace {

// The longest wait for a mail, in milliseconds. The QTRY_ checks poll and go on as soon as the
// mail is there, so only a failing test takes this long.
constexpr int MailWaitMs = 20000;

LocationProfile &Slot(int slot)
{
    return State().LocationProfiles[static_cast<size_t>(slot)];
}

// Hour h of a location's forecast, counted from the first hour given to FillHours and not from the
// present. With a start at 11 AM, Hour(0, 3) is 2 PM. It returns a reference, so tests write
// straight into State().
HourlyForecastSlot &Hour(int slot, int h)
{
    return State().HourlyForecasts[static_cast<size_t>(slot)][static_cast<size_t>(h)];
}

// Fills in a place and switches on its personal alerts and their message. The zone is the
// standard-time offset from GMT in hours, as text, and dst "1" means that the place observes
// daylight time: Chicago with "-6" and "1" is five hours behind in July and six in January.
void SetPlace(int slot, const char *city, const char *state, const char *zone, const char *dst)
{
    LocationProfile &p = Slot(slot);
    p[Profile::City] = city;
    p[Profile::State] = state;
    p[Profile::TimeZone] = zone;
    p[Profile::Dst] = dst;
    p[Profile::SKYVPersonalAlert] = QStringLiteral("1");
    p[Profile::SKYVAlertMessage] = QStringLiteral("1");
}

// The location's 67 hourly slots from `first` (its local time) on, mild and dry.
void FillHours(int slot, const QDateTime &first)
{
    // The values lie within the thresholds that the tests set, so a hit can come only from an hour
    // that a test changes itself. Slot h is h hours after the first; the last, slot 66, is 2 days
    // and 18 hours on.
    for (int h = 0; h < HourlySlots; ++h) {
        HourlyForecastSlot &hour = Hour(slot, h);
        hour.Lt = DateText(first.addSecs(3600LL * h));
        hour.Tf = QStringLiteral("70");
        hour.At = QStringLiteral("70");
        hour.Ws = QStringLiteral("5");
        hour.Desc = QStringLiteral("sunny");
    }
}

QDateTime At(int year, int month, int day, int hour)
{
    // A full hour on the location's own wall clock, with no zone attached.
    return DateValueOf(QDate(year, month, day), QTime(hour, 0));
}

QString ScrollText(const QString &page)
{
    // A page without a scroll gives no applet. The marker text makes the comparison fail readably
    // in that case, without reading an empty result.
    const auto applet = ReadScrollApplet(page);
    return applet ? applet->Text : QStringLiteral("<no scroll>");
}

} // namespace

class TestPersonalAlerts : public QObject
{
    Q_OBJECT

    SmtpPeer m_peer;
    // One directory serves all the tests of this class.
    QTemporaryDir m_appPath;
    // Created in init() and deleted in cleanup(). ProgramServices() points to it in between, which
    // is how CheckPersonalAlerts(), called without arguments, reaches it.
    RecordingServices *m_services = nullptr;

private slots:
    void initTestCase()
    {
        // A failure here ends the run before the first test, since the mail tests need a running
        // server.
        QVERIFY2(m_peer.start(), "aiosmtpd did not start");
        // Sends the program's mail to the local peer, which keeps what it receives. It is set
        // before the first check can send anything.
        qputenv("SKYVANE_SMTP_SERVER", m_peer.server().toLatin1());
    }

    void init()
    {
        State().reset();
        State().AppPath = m_appPath.path();
        State().SystemOptions.setText(OptionText::Email1Value, QStringLiteral("user@example.com"));
        // Summer: Chicago 12:10 PM CDT.
        Clock::set(QDateTime(QDate(2025, 7, 15), QTime(17, 10), Qt::UTC));
        SetPlace(0, "Chicago", "IL", "-6", "1");
        // The forecast begins before the present 12:10 PM, so slots 0 and 1 (11 AM and noon) are
        // already past and slot 2 (1 PM) is the first hour that can hit. Most of the expected
        // times below rest on this.
        FillHours(0, At(2025, 7, 15, 11));
        State().LocationIndexMax = QStringLiteral("0");
        m_services = new RecordingServices;
        ProgramServices() = m_services;
    }

    void cleanup()
    {
        // Cleared before the delete, so that the program's pointer does not outlast the object.
        ProgramServices() = nullptr;
        delete m_services;
        // The set clock is shared by the whole program, so it is handed back after each test.
        Clock::useSystemClock();
    }

    void firstComingHourOverTheThresholdHits()
    {
        Slot(0)[Profile::MaximumTemperature] = QStringLiteral("1");
        // The spaces are part of the stored text, and the threshold must still be read as 90.
        Slot(0)[Profile::MaximumTemperatureThreshold] = QStringLiteral(" 90 ");
        Hour(0, 0).Tf = QStringLiteral("99"); // 11 AM: gone by
        Hour(0, 1).Tf = QStringLiteral("99"); // noon: ten minutes ago
        // 88 is under the threshold, and 91 in slot 3, at 2 PM, is the first coming hour over it.
        // The hotter 95 an hour later is not reported, since the search stops at its first hit.
        Hour(0, 2).Tf = QStringLiteral("88");
        Hour(0, 3).Tf = QStringLiteral("91");
        Hour(0, 4).Tf = QStringLiteral("95");
        CheckPersonalAlerts();
        const QString hit = QStringLiteral("..... Chicago, IL Temperature: 91 F 02:00 PM Tuesday Jul 15 2025 .....");
        QCOMPARE(State().Alerts.PersonalAlertText, QStringLiteral("Skyvane Alert: ") + hit);
        // The strip's text begins with a space that the stored alert text does not have.
        QCOMPARE(ScrollText(m_services->tickerText), QStringLiteral(" Skyvane Alert: ") + hit);
        // The scroll is given 30 seconds for each hit.
        QCOMPARE(State().Alerts.PersonalScrollDuration, 30);
        QCOMPARE(State().Alerts.PersonalScrollActive, 1);
        // The button is set twice: once for the hits, and again when the scroll takes the strip.
        // While an NWS scroll runs, only the first call is made.
        QCOMPARE(m_services->callsNamed("PersonalButton"),
                 (QStringList{"PersonalButton(True,,icons/personals.gif)", "PersonalButton(True,,icons/personal.gif)"}));
        const auto applet = ReadScrollApplet(m_services->tickerText);
        QVERIFY(applet);
        QCOMPARE(applet->BgColor, QColor(0xFF, 0xFF, 0x00));
        QCOMPARE(applet->FontColor, QColor(0, 0, 0));
        QVERIFY(!m_services->tickerText.contains(QLatin1String("warning.wav"))); // audio is off
    }

    void criteria_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<int>("threshold");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("hit"); // "" for none
        // Marks a criterion without a threshold; the test then leaves every threshold alone.
        const int none = -1;
        QTest::newRow("low temperature") << int(Profile::MinimumTemperature) << int(Profile::MinimumTemperatureThreshold)
                                         << "Tf" << "-5" << " Temperature: -5 F ";
        // Heat index and wind chill both read the At field, from opposite sides: 105 hits above a
        // threshold of 40, and -5 hits below one of 0.
        QTest::newRow("heat index") << int(Profile::HeatIndex) << int(Profile::HeatIndexThreshold) << "At" << "105"
                                    << " Heat Index: 105 F ";
        QTest::newRow("wind chill") << int(Profile::WindChill) << int(Profile::WindChillThreshold) << "At" << "-5"
                                    << " Wind Chill: -5 F ";
        QTest::newRow("wind speed") << int(Profile::WindSpeed) << int(Profile::WindSpeedThreshold) << "Ws" << "45"
                                    << " Wind Speed: 45 mph ";
        QTest::newRow("heavy rain") << int(Profile::HeavyRain) << none << "Desc" << "heavy rain" << " Heavy Rain: ";
        QTest::newRow("rain") << int(Profile::ModerateRain) << none << "Desc" << "rain" << " Rain: ";
        // The description must match as a whole and in its exact case, so neither "light rain" nor
        // "Rain" counts as "rain".
        QTest::newRow("light rain is no rain") << int(Profile::ModerateRain) << none << "Desc" << "light rain" << "";
        QTest::newRow("Rain is no rain") << int(Profile::ModerateRain) << none << "Desc" << "Rain" << "";
        QTest::newRow("thunderstorm") << int(Profile::Thunderstorm) << none << "Desc" << "Tstorm" << " Thunderstorm: ";
        QTest::newRow("a chance is no thunderstorm") << int(Profile::Thunderstorm) << none << "Desc" << "Tstorm?" << "";
        // "Tstorm" and "Tstorm?" belong to separate criteria, but the hit text is the same for
        // both.
        QTest::newRow("thunderstorm chance") << int(Profile::ThunderstormChance) << none << "Desc" << "Tstorm?"
                                             << " Thunderstorm: ";
        QTest::newRow("freezing rain and snow") << int(Profile::FreezingRainSnow) << none << "Desc"
                                                << "frzng rain / snow" << " Freezing Rain/Snow: ";
        QTest::newRow("snow shower") << int(Profile::SnowShower) << none << "Desc" << "snow shower" << " Snow Shower: ";
    }
    void criteria()
    {
        QFETCH(int, choice);
        QFETCH(int, threshold);
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, hit);
        Slot(0)[choice] = QStringLiteral("1");
        // The threshold is put on the side that makes the value a hit: "-5" is tested against 0,
        // while "105" and "45" are tested against 40.
        if (threshold >= 0)
            Slot(0)[threshold] = value.startsWith('-') ? QStringLiteral(" 0 ") : QStringLiteral(" 40 ");
        for (int h = 0; h < HourlySlots; ++h) {
            // The conditional yields the field itself, so the assignment writes into it. A name
            // other than Tf, At or Ws falls through to Desc.
            HourlyForecastSlot &hour = Hour(0, h);
            (field == "Tf" ? hour.Tf : field == "At" ? hour.At : field == "Ws" ? hour.Ws : hour.Desc) = value;
        }
        CheckPersonalAlerts();
        // Without a hit the text is the bare prefix and the button is switched off.
        if (hit.isEmpty()) {
            QCOMPARE(State().Alerts.PersonalAlertText, QStringLiteral("Skyvane Alert: "));
            QCOMPARE(m_services->callsNamed("PersonalButton"), QStringList{"PersonalButton(False,,icons/personald.gif)"});
        } else {
            // The first hour still to come: 1 PM.
            QCOMPARE(State().Alerts.PersonalAlertText,
                     QStringLiteral("Skyvane Alert: ..... Chicago, IL") + hit + "01:00 PM Tuesday Jul 15 2025 .....");
        }
    }

    void winterNowIsStandardTime()
    {
        // 1:10 PM CST: a freeze at 2 PM is the next hour, not one already past.
        Clock::set(QDateTime(QDate(2025, 1, 15), QTime(19, 10), Qt::UTC));
        // Slot 0 is 1 PM, already ten minutes past, so the 2 PM in slot 1 should hit.
        FillHours(0, At(2025, 1, 15, 13));
        Slot(0)[Profile::MinimumTemperature] = QStringLiteral("1");
        Slot(0)[Profile::MinimumTemperatureThreshold] = QStringLiteral(" 32 ");
        // Four freezing hours in a row let a wrong offset show itself. With daylight time added,
        // now would be 2:10 PM, and the hit would still be found but read 3 PM.
        for (int h = 0; h < 4; ++h)
            Hour(0, h).Tf = QStringLiteral("30");
        CheckPersonalAlerts();
        QCOMPARE(State().Alerts.PersonalAlertText,
                 QStringLiteral("Skyvane Alert: ..... Chicago, IL Temperature: 30 F 02:00 PM Wednesday Jan 15 2025 ....."));
    }

    void eachLocationFromItsOwnPresentHour()
    {
        PcTimeZone pc("Asia/Tokyo"); // the PC's clock plays no part
        // Phoenix keeps standard time all year, so at 17:10 GMT it is 10:10 AM there while Chicago
        // has 12:10 PM.
        SetPlace(1, "Phoenix", "AZ", "-7", "0");
        State().LocationIndexMax = QStringLiteral("1");
        // Slot 1 is 17:00 GMT: noon in Chicago, 10 AM in Phoenix; now is ten minutes past.
        FillHours(1, At(2025, 7, 15, 9));
        for (int slot = 0; slot < 2; ++slot) {
            Slot(slot)[Profile::HeavyRain] = QStringLiteral("1");
            Hour(slot, 1).Desc = QStringLiteral("heavy rain"); // 12 PM / 10 AM: gone by
            // Three hours after each start: 2 PM in Chicago, which began at 11 AM, and noon in
            // Phoenix, which began at 9 AM.
            Hour(slot, 3).Desc = QStringLiteral("heavy rain");
        }
        CheckPersonalAlerts();
        // Hits are joined in slot order with nothing between them, so the dots that end one run
        // into those that begin the next.
        QCOMPARE(State().Alerts.PersonalAlertText,
                 QStringLiteral("Skyvane Alert: ..... Chicago, IL Heavy Rain: 02:00 PM Tuesday Jul 15 2025 ....."
                                "..... Phoenix, AZ Heavy Rain: 12:00 PM Tuesday Jul 15 2025 ....."));
    }

    void unreadableHourIsPassedOver()
    {
        SetPlace(1, "Phoenix", "AZ", "-7", "0");
        State().LocationIndexMax = QStringLiteral("1");
        FillHours(1, At(2025, 7, 15, 9));
        for (int slot = 0; slot < 2; ++slot) {
            Slot(slot)[Profile::HeavySnow] = QStringLiteral("1");
            Hour(slot, 4).Desc = QStringLiteral("heavy snow");
            Hour(slot, 5).Desc = QStringLiteral("heavy snow");
        }
        // Only Chicago's slot 4 is spoilt. Its hit moves to slot 5, which is 4 PM, while Phoenix
        // still hits in its own slot 4, at 1 PM. A bad hour must end neither the search nor the
        // check of the next location.
        Hour(0, 4).Lt = QStringLiteral("not a time");
        CheckPersonalAlerts();
        QCOMPARE(State().Alerts.PersonalAlertText,
                 QStringLiteral("Skyvane Alert: ..... Chicago, IL Heavy Snow: 04:00 PM Tuesday Jul 15 2025 ....."
                                "..... Phoenix, AZ Heavy Snow: 01:00 PM Tuesday Jul 15 2025 ....."));
    }

    void lastSlotIsNotLookedAt()
    {
        Slot(0)[Profile::LightSnow] = QStringLiteral("1");
        // The only snow is in slot 66, and no hit is expected, so the search must end with slot
        // 65.
        Hour(0, HourlySlots - 1).Desc = QStringLiteral("light snow");
        CheckPersonalAlerts();
        QCOMPARE(State().Alerts.PersonalAlertText, QStringLiteral("Skyvane Alert: "));
    }

    void hitsOfTwoLocationsScrollTogether()
    {
        SetPlace(1, "Phoenix", "AZ", "-7", "0");
        State().LocationIndexMax = QStringLiteral("1");
        FillHours(1, At(2025, 7, 15, 9));
        LocationProfile &chicago = Slot(0);
        chicago[Profile::MaximumTemperature] = QStringLiteral("1");
        chicago[Profile::MaximumTemperatureThreshold] = QStringLiteral(" 90 ");
        chicago[Profile::RainShower] = QStringLiteral("1");
        chicago[Profile::WindSpeed] = QStringLiteral("1");
        chicago[Profile::WindSpeedThreshold] = QStringLiteral(" 30 ");
        // The hours are set with the shower first and the heat last, yet the expected text runs
        // temperature, wind, shower. Hits follow a fixed order of criteria, not the order of time.
        Hour(0, 2).Desc = QStringLiteral("shower");
        Hour(0, 3).Ws = QStringLiteral("35");
        Hour(0, 4).Tf = QStringLiteral("92");
        LocationProfile &phoenix = Slot(1);
        phoenix[Profile::HeatIndex] = QStringLiteral("1");
        phoenix[Profile::HeatIndexThreshold] = QStringLiteral(" 110 ");
        phoenix[Profile::SnowShower] = QStringLiteral("1"); // never in Phoenix
        phoenix[Profile::WindSpeed] = QStringLiteral("1");
        phoenix[Profile::WindSpeedThreshold] = QStringLiteral(" 20 ");
        Hour(1, 5).At = QStringLiteral("112");
        // Exactly the threshold of 20, and it counts as a hit.
        Hour(1, 6).Ws = QStringLiteral("20");
        // A sponsor message is on show when the check begins; the alert scroll must end it.
        State().SponsorMessage.SponsorMessageActive = 1;
        CheckPersonalAlerts();

        const QString chicagoHits = QStringLiteral(
            "..... Chicago, IL Temperature: 92 F 03:00 PM Tuesday Jul 15 2025 ....."
            "..... Chicago, IL Wind Speed: 35 mph 02:00 PM Tuesday Jul 15 2025 ....."
            "..... Chicago, IL Rain Shower: 01:00 PM Tuesday Jul 15 2025 .....");
        const QString phoenixHits = QStringLiteral(
            "..... Phoenix, AZ Heat Index: 112 F 02:00 PM Tuesday Jul 15 2025 ....."
            "..... Phoenix, AZ Wind Speed: 20 mph 03:00 PM Tuesday Jul 15 2025 .....");
        // On the strip each location's hits get their own prefix, while the stored text carries it
        // once at the front.
        QCOMPARE(ScrollText(m_services->tickerText),
                 " Skyvane Alert: " + chicagoHits + " Skyvane Alert: " + phoenixHits);
        QCOMPARE(State().Alerts.PersonalAlertText, "Skyvane Alert: " + chicagoHits + phoenixHits);
        // Three hits in Chicago and two in Phoenix make five times 30 seconds.
        QCOMPARE(State().Alerts.PersonalScrollDuration, 150);
        QCOMPARE(State().Alerts.PersonalAlertSeconds, 150);
        QCOMPARE(State().Alerts.PersonalScrollElapsed, 0);
        QCOMPARE(State().SponsorMessage.SponsorMessageActive, 0);
        QVERIFY(m_services->tickerVisible);
    }

    void nwsScrollKeepsTheStripButTheMailGoesOut()
    {
        State().Alerts.NWSScrollActive = 1;
        Slot(0)[Profile::SKYVAlertEmail] = QStringLiteral("1");
        Slot(0)[Profile::HeavyRain] = QStringLiteral("1");
        Slot(0)[Profile::ModerateRain] = QStringLiteral("1");
        Hour(0, 2).Desc = QStringLiteral("heavy rain");
        Hour(0, 3).Desc = QStringLiteral("rain");
        // The peer keeps the mails of earlier tests, so the test counts from here and expects one
        // more.
        const qsizetype mails = m_peer.received().size();
        CheckPersonalAlerts();
        QVERIFY(m_services->callsNamed("TickerText").isEmpty());
        QVERIFY(m_services->callsNamed("ShowTicker").isEmpty());
        QCOMPARE(m_services->callsNamed("PersonalButton"), QStringList{"PersonalButton(True,,icons/personals.gif)"});
        QCOMPARE(State().Alerts.PersonalScrollActive, 0);
        // Two hits still give 60 seconds, although the scroll itself was not started.
        QCOMPARE(State().Alerts.PersonalScrollDuration, 60);
        QTRY_COMPARE_WITH_TIMEOUT(m_peer.received().size(), mails + 1, MailWaitMs);
        // The mail body holds the hits without the alert prefix and ends with a line break.
        QCOMPARE(SmtpPeer::Body(m_peer.received().last().Raw),
                 QStringLiteral("..... Chicago, IL Heavy Rain: 01:00 PM Tuesday Jul 15 2025 ....."
                                "..... Chicago, IL Rain: 02:00 PM Tuesday Jul 15 2025 .....\r\n"));
    }

    void soundAndMailLinesFollowEachLocationsChoices()
    {
        // Chicago hears and mails but has no hit; Phoenix scrolls and mails its hit.
        Slot(0)[Profile::SKYVAlertAudio] = QStringLiteral("1");
        Slot(0)[Profile::SKYVAlertEmail] = QStringLiteral("1");
        // Chicago has a criterion chosen, but no hour meets it.
        Slot(0)[Profile::HeavySnow] = QStringLiteral("1");
        SetPlace(1, "Phoenix", "AZ", "-7", "0");
        State().LocationIndexMax = QStringLiteral("1");
        FillHours(1, At(2025, 7, 15, 9));
        Slot(1)[Profile::SKYVAlertEmail] = QStringLiteral("1");
        Slot(1)[Profile::Thunderstorm] = QStringLiteral("1");
        // Eight hours after Phoenix's 9 AM start, so 5 PM.
        Hour(1, 8).Desc = QStringLiteral("Tstorm");
        const qsizetype mails = m_peer.received().size();
        CheckPersonalAlerts();
        // Chicago asked for the sound and has no hit, yet the page carries it: one location's
        // choice is enough once anything scrolls.
        QVERIFY(m_services->tickerText.contains(QUrl::fromLocalFile(m_appPath.path() + "/wav/warning.wav").toString()));
        QTRY_COMPARE_WITH_TIMEOUT(m_peer.received().size(), mails + 1, MailWaitMs);
        // Each location that mails gets a line of its own. Chicago's is empty, which is why the
        // body starts with a line break.
        QCOMPARE(SmtpPeer::Body(m_peer.received().last().Raw),
                 QStringLiteral("\r\n..... Phoenix, AZ Thunderstorm: 05:00 PM Tuesday Jul 15 2025 .....\r\n"));
    }

    void noHit_data()
    {
        QTest::addColumn<int>("showTicker");
        QTest::addColumn<int>("nwsScroll");
        QTest::addColumn<bool>("hidden");
        // The strip is hidden only when neither the ticker option nor an NWS scroll needs it.
        QTest::newRow("ticker option off") << 0 << 0 << true;
        QTest::newRow("ticker option on") << 1 << 0 << false;
        QTest::newRow("NWS scroll shows") << 0 << 1 << false;
    }
    void noHit()
    {
        QFETCH(int, showTicker);
        QFETCH(int, nwsScroll);
        QFETCH(bool, hidden);
        State().SystemOptions.setValue(OptionBox::ShowTicker, showTicker);
        State().Alerts.NWSScrollActive = nwsScroll;
        // Left as an earlier alert scroll would leave them; a check without hits must put all
        // three back to 0.
        State().Alerts.PersonalScrollActive = 1;
        State().Alerts.PersonalScrollDuration = 90;
        State().Alerts.PersonalAlertSeconds = 90;
        Slot(0)[Profile::HeavyRain] = QStringLiteral("1");
        CheckPersonalAlerts();
        QCOMPARE(m_services->callsNamed("HideTicker").size(), hidden ? 1 : 0);
        QCOMPARE(m_services->callsNamed("PersonalButton"), QStringList{"PersonalButton(False,,icons/personald.gif)"});
        QCOMPARE(State().Alerts.PersonalScrollActive, 0);
        QCOMPARE(State().Alerts.PersonalScrollDuration, 0);
        QCOMPARE(State().Alerts.PersonalAlertSeconds, 0);
    }

    void locationWithoutPersonalAlertsIsSkipped()
    {
        // Overrides the "1" from SetPlace. The criterion is on and 2 PM would meet it, so only
        // this flag can explain the empty result.
        Slot(0)[Profile::SKYVPersonalAlert] = QStringLiteral("0");
        Slot(0)[Profile::HeavyRain] = QStringLiteral("1");
        Hour(0, 3).Desc = QStringLiteral("heavy rain");
        CheckPersonalAlerts();
        QCOMPARE(State().Alerts.PersonalAlertText, QStringLiteral("Skyvane Alert: "));
    }
};

// The application object made here lets the QTRY_ checks process events while they wait for mail.
QTEST_MAIN(TestPersonalAlerts)
#include "tst_personalalerts.moc"
