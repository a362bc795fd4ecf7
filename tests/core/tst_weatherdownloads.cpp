// The weather downloads against the local stand-in server: freshness stamps and current
// conditions, forecasts, the historical page, radar frames and the round trip through the
// saved settings.

#include "core/AllSettings.h"
#include "core/CurrentConditions.h"
#include "core/ForecastDownload.h"
#include "core/ForecastTables.h"
#include "core/HistoricalPage.h"
#include "core/HttpClients.h"
#include "core/NexradDownload.h"
#include "core/RadarFrames.h"
#include "core/TempFolder.h"
#include "core/TimeListHook.h"
#include "core/WeatherState.h"
#include "platform/Clock.h"
#include "tests/support/LocalServer.h"
#include "tests/support/PcTimeZone.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>
#include <memory>

namespace {

// The meta, current, forecast and historical requests share this path and differ only in their
// query, so a fault set on it hits whichever of them comes next.
const QString Page = QStringLiteral("/skyvane/data/forecast.asp");
// Log lines are compared whole, so the encoding has to match to the letter: "/" as %2F, ":" as %3A
// and a space as "+".
const QString HourlyRange = QStringLiteral("&st=1%2F1%2F2000+0%3A00%3A00+AM&et=12%2F31%2F2100+12%3A00%3A00+AM&t=xml");
// Ten past seven lies after the server's 6:00 run, so the first forecast hour is 7.
const QDateTime Start(QDate(2025, 1, 15), QTime(7, 10), Qt::UTC);

struct Site
{
    const char *zip;
    const char *radar;
};
// New York, Chicago and Phoenix, with their radar sites.
const Site Places[] = {{"10001", "KOKX"}, {"60601", "KLOT"}, {"85004", "KIWA"}};

// A fixed order lets the same index mean the same field in two lists.
QStringList CurrentFields(const CurrentObservation &o)
{
    return {o.ObsTimeLocal, o.ObsTimeServer, o.City, o.State, o.Lt, o.Desc, o.Icon, o.Tf,
            o.Df, o.At, o.Rh, o.Ws, o.Spare, o.Wd, o.Vi, o.Slp};
}

// Everything the downloads fill, as one list of texts, for comparing two states.
QStringList Tables(const WeatherState &s)
{
    // Walks all LocationSlots and not just the locations set up, so a write to a slot beyond the
    // last location shows up as a difference too.
    QStringList all{s.ModelLocal, s.ModelServer, s.GMTStartTime, s.StartHourIndex, s.StopHourIndex};
    for (int slot = 0; slot < LocationSlots; ++slot) {
        all += CurrentFields(s.CurrentObservations[slot]);
        all << s.AlmanacRecords[slot].AverageHigh << s.AlmanacRecords[slot].AverageLow;
        for (const HourlyForecastSlot &p : s.HourlyForecasts[slot])
            all << p.Ut << p.Lt << p.Desc << p.Icon << p.Tf << p.Df << p.Rh << p.Wd << p.Ws << p.At << p.Rn << p.Sn;
        for (const ExtendedForecastSlot &p : s.ExtendedForecasts[slot])
            all << p.Ut << p.Spare << p.Desc << p.Icon << p.Th << p.Tl << p.Rn << p.Sn << p.Wd << p.Ws;
    }
    return all;
}

// Each pixel is mapped once, from its original value: 0xFF008B00 becomes black and stays black,
// although black in the source becomes 90, 90, 80. The keys carry full alpha, so a transparent
// pixel matches none of them.
QRgb Recoloured(QRgb pixel)
{
    switch (pixel) {
    case 0xFF000000: return qRgb(90, 90, 80);
    case 0xFF008B00: return qRgb(0, 0, 0);
    case 0xFFCD0000: return qRgb(255, 75, 75);
    default: return pixel;
    }
}

} // namespace

class TestWeatherDownloads : public QObject
{
    Q_OBJECT

    LocalServer m_server;
    // With the PC in UTC, local time and GMT read the same, so expected stamps need no conversion.
    std::unique_ptr<PcTimeZone> m_zone;
    std::unique_ptr<QTemporaryDir> m_app;
    std::unique_ptr<QTemporaryDir> m_home;

    // The slot number is also the index into Places, so count must not exceed its 3 entries.
    // LocationIndexMax holds the highest index as text and not the count: 3 places give "2".
    void setUpLocations(int count)
    {
        WeatherState &s = State();
        s.LocationIndexMax = QString::number(count - 1);
        for (int slot = 0; slot < count; ++slot) {
            LocationProfile &p = s.LocationProfiles[slot];
            p[Profile::Title] = QStringLiteral("Place %1").arg(slot);
            p[Profile::ZipCode] = QString::fromLatin1(Places[slot].zip);
            p[Profile::NEXRADLocation] = QString::fromLatin1(Places[slot].radar);
            p[Profile::NEXRADServer] = m_server.baseUrl() + "/nexrad";
        }
    }

    // The server's clock and the PC's, both at `moment`.
    void setClocks(const QDateTime &moment)
    {
        Clock::set(moment);
        // The moment has to be in UTC. Qt::ISODate then writes 2025-01-15T07:10:00Z, which can
        // stand in a query as it is. A QVERIFY that fails here marks the test as failed but
        // returns only from this helper.
        QVERIFY(m_server.control("/_control/clock?set=" + moment.toString(Qt::ISODate)));
    }

    // Reads and empties the log in one step, so each comparison covers just the requests since the
    // last one. Control requests do not show up in it, which the tests that set a fault before
    // comparing rely on.
    QStringList takeLog()
    {
        const QStringList log = m_server.requestLog();
        m_server.clearLog();
        return log;
    }

    // The filter leaves out other files of the folder, such as historical.htm. The expected lists
    // below are in name order.
    static QStringList Frames() { return ListTempFiles().filter(QRegularExpression("^nexr")); }

private slots:
    void initTestCase()
    {
        m_zone = std::make_unique<PcTimeZone>("UTC");
        QVERIFY(m_server.start());
    }

    void init()
    {
        m_app = std::make_unique<QTemporaryDir>();
        m_home = std::make_unique<QTemporaryDir>();
        qputenv("XDG_CONFIG_HOME", m_home->path().toUtf8());
        // The reset comes first because it drops the program folder and the server addresses,
        // which savedTablesComeBackAfterARestart() also has to put back after its own reset.
        State().reset();
        State().AppPath = m_app->path();
        QVERIFY(QDir().mkpath(TempFolderPath()));
        State().Hosts.ForecastServer = m_server.baseUrl() + "/skyvane/data/";
        State().SystemOptions.setListIndex(OptionList::NexradIndexMax, 0);   // 10 minutes
        // latestImageIsTheOnlyTimeEntry() installs a callback that refers to its local variables.
        // They are gone once that test returns, so the callback must not survive into the next
        // one.
        TimeList().Fill = nullptr;
        QVERIFY(m_server.control("/_control/reset"));
        setClocks(Start);
        setUpLocations(3);
        m_server.clearLog();
    }

    // Restoring the clock once at the end is enough, since init() sets it to Start before each
    // test.
    void cleanupTestCase() { Clock::useSystemClock(); }

    void metaFetchesOnlyTheChangedSlot()
    {
        GetServerMeta();
        QCOMPARE(takeLog(), QStringList{Page + "?pc=10001&pc=60601&pc=85004&t=xml&d=meta"});
        QCOMPARE(State().ModelServer, QString("1/15/2025 6:00:00 AM"));
        QVERIFY(!State().ModelServerTrip.isEmpty());
        // Equal stamps mean that the announced observation is already held. Slots 0 and 2 are made
        // to look that way, while slot 1 still has an empty ObsTimeLocal and stays due.
        for (int slot : {0, 2}) {
            CurrentObservation &o = State().CurrentObservations[slot];
            QVERIFY(!o.ObsTimeServer.isEmpty());
            o.ObsTimeLocal = o.ObsTimeServer;
        }

        DownloadCurrentConditions();
        QCOMPARE(takeLog(), QStringList{Page + "?pc=60601&t=xml&d=current"});
        // The reply holds a single location that belongs in slot 1. Filling slots by position in
        // the reply would put Chicago into slot 0, which the checks on slots 0 and 2 would catch.
        const CurrentObservation &chicago = State().CurrentObservations[1];
        QCOMPARE(chicago.City, QString("Chicago"));
        QCOMPARE(chicago.State, QString("IL"));
        // The download copies the server's stamp, and this equality is what keeps the second pass
        // below from asking again.
        QCOMPARE(chicago.ObsTimeLocal, chicago.ObsTimeServer);
        QVERIFY(chicago.Icon.startsWith(State().AppPath + "/icons/"));
        QCOMPARE(chicago.Wd.size(), 3);
        QVERIFY(!State().AlmanacRecords[1].AverageHigh.isEmpty());
        QVERIFY(State().CurrentObservations[0].City.isEmpty());
        QVERIFY(State().CurrentObservations[2].City.isEmpty());

        // Nothing new on the server: nothing is asked.
        GetServerMeta();
        DownloadCurrentConditions();
        QCOMPARE(takeLog(), QStringList{Page + "?pc=10001&pc=60601&pc=85004&t=xml&d=meta"});
    }

    void failedCurrentReplyKeepsTheHeldData_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("server error") << "status=500";
        QTest::newRow("empty body") << "body=empty";
        QTest::newRow("cut short") << "body=truncated";
        QTest::newRow("garbled") << "body=garbled";
    }
    void failedCurrentReplyKeepsTheHeldData()
    {
        QFETCH(QString, fault);
        GetServerMeta();
        for (int slot = 0; slot < 3; ++slot)
            State().CurrentObservations[slot].City = "held";
        // With times=1 the fault is used up by the first request, so the retry further down gets a
        // proper reply.
        QVERIFY(m_server.control("/_control/fault?path=" + Page + "&times=1&" + fault));
        DownloadCurrentConditions();
        for (int slot = 0; slot < 3; ++slot) {
            QCOMPARE(State().CurrentObservations[slot].City, QString("held"));
            // The stamp must not advance on a bad reply. If it did, the location would look up to
            // date and the old data would stay until the server had a newer observation.
            QVERIFY(State().CurrentObservations[slot].ObsTimeLocal.isEmpty());
        }
        // Still due: the next period asks again and fills them.
        takeLog();
        DownloadCurrentConditions();
        QCOMPARE(takeLog(), QStringList{Page + "?pc=10001&pc=60601&pc=85004&t=xml&d=current"});
        QCOMPARE(State().CurrentObservations[2].City, QString("Phoenix"));
    }

    void forecastsFollowTheModelRun()
    {
        GetServerMeta();
        takeLog();

        // A new run: every location.
        DownloadForecasts(0);
        QCOMPARE(takeLog(), (QStringList{Page + "?pc=10001&pc=60601&pc=85004" + HourlyRange,
                                         Page + "?pc=10001&pc=60601&pc=85004&t=xml&fcsttype=extended"}));
        QCOMPARE(State().ModelLocal, State().ModelServer);
        for (int slot = 0; slot < 3; ++slot) {
            // An entry far into each table shows that more than the first periods were filled.
            // Slot 3, past the last location, has to stay empty.
            QVERIFY(!State().HourlyForecasts[slot][66].Tf.isEmpty());
            QVERIFY(!State().ExtendedForecasts[slot][24].Th.isEmpty());
        }
        QVERIFY(State().HourlyForecasts[3][0].Tf.isEmpty());

        // Same run, OnlyNewest 0: nothing.
        const QStringList before = Tables(State());
        DownloadForecasts(0);
        QVERIFY(takeLog().isEmpty());
        QCOMPARE(Tables(State()), before);

        // Same run, OnlyNewest 1: the last slot alone.
        const QString phoenix = State().HourlyForecasts[2][0].Tf;
        // Two markers tell the slots apart: the one in the last slot must be overwritten with the
        // server's value, the one in slot 0 must survive.
        State().HourlyForecasts[2][0].Tf = "changed";
        State().HourlyForecasts[0][0].Tf = "kept";
        DownloadForecasts(1);
        QCOMPARE(takeLog(), (QStringList{Page + "?pc=85004" + HourlyRange,
                                         Page + "?pc=85004&t=xml&fcsttype=extended"}));
        QCOMPARE(State().HourlyForecasts[2][0].Tf, phoenix);
        QCOMPARE(State().HourlyForecasts[0][0].Tf, QString("kept"));
        QCOMPARE(State().ModelLocal, State().ModelServer);
    }

    // The bounds move the start to hour 1 or 13 UTC. First hour 7 plus index 6 is 13, and 19 plus
    // 6 is 25, which is 1 on the next day; first hours 1 and 13 start at index 0. Both ends are
    // included, so each span has 60 entries: 65 - 6 + 1 and 59 - 0 + 1.
    void hourBoundsFollowTheFirstHour_data()
    {
        QTest::addColumn<int>("hour");
        QTest::addColumn<QString>("gmtStart");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("stop");
        // The server's first period is the hour after its 6-hourly run.
        QTest::newRow("07 UTC") << 7 << "7" << "6" << "65";
        QTest::newRow("19 UTC") << 19 << "19" << "6" << "65";
        QTest::newRow("01 UTC") << 1 << "1" << "0" << "59";
        QTest::newRow("13 UTC") << 13 << "13" << "0" << "59";
    }
    void hourBoundsFollowTheFirstHour()
    {
        QFETCH(int, hour);
        QFETCH(QString, gmtStart);
        QFETCH(QString, start);
        QFETCH(QString, stop);
        // The clocks must be set before the meta request, as the server picks its run by them:
        // 13:30 gives the 12:00 run and first hour 13.
        setClocks(QDateTime(QDate(2025, 1, 15), QTime(hour, 30), Qt::UTC));
        GetServerMeta();
        DownloadForecasts(0);
        QCOMPARE(State().GMTStartTime, gmtStart);
        QCOMPARE(State().StartHourIndex, start);
        QCOMPARE(State().StopHourIndex, stop);
    }

    void failedForecastReplyLeavesTheRunDue_data()
    {
        // times counts requests to the page. With times=1 only the hourly request, which is sent
        // first, fails, and the run must still not count as held. With times=2 both requests fail
        // and the retry finds the server working again.
        QTest::addColumn<QString>("fault");
        QTest::newRow("hourly fails") << "status=503&times=1";
        QTest::newRow("hourly garbled") << "body=garbled&times=1";
        QTest::newRow("both empty") << "body=empty&times=2";
    }
    void failedForecastReplyLeavesTheRunDue()
    {
        QFETCH(QString, fault);
        GetServerMeta();
        DownloadForecasts(0);
        // Forecasts are held; a new run is announced and its download fails.
        State().ModelLocal = "earlier run";
        State().HourlyForecasts[0][0].Tf = "held";
        QVERIFY(m_server.control("/_control/fault?path=" + Page + "&" + fault));
        DownloadForecasts(0);
        QCOMPARE(State().ModelLocal, QString("earlier run"));
        QCOMPARE(State().HourlyForecasts[0][0].Tf, QString("held"));
        // The next period tries again.
        DownloadForecasts(0);
        QCOMPARE(State().ModelLocal, State().ModelServer);
    }

    // While the text client carries another transfer, the meta and current-conditions
    // requests are skipped: nothing is asked, nothing changes, and the locations stay due.
    void busyTextClientSkipsMetaAndConditions()
    {
        const QString slowPath = "/skyvane/products/sectors.00z.sys";
        QVERIFY(m_server.control("/_control/fault?path=" + slowPath + "&delay=800"));
        const QStringList before = Tables(State());
        QStringList duringLog;
        // Get() below waits for its reply but lets events run, so this timer has to be armed
        // first. It fires 150 ms into the 800 ms delay, while the client is busy. If the Busy()
        // check fails, duringLog stays empty and the comparison after the transfer fails as well.
        QTimer::singleShot(150, this, [&] {
            QVERIFY(HttpClients().Http->Busy() != 0);
            GetServerMeta();
            // Makes slot 1 due, so that the missing request is owed to the busy client and not to
            // a lack of work. The stamp is cleared again afterwards because the tables must equal
            // the copy taken before.
            State().CurrentObservations[1].ObsTimeServer = "newer";
            DownloadCurrentConditions();
            State().CurrentObservations[1].ObsTimeServer.clear();
            duringLog = m_server.requestLog();
        });
        QString slow;
        HttpClient &http = *HttpClients().Http;
        http.setURL(m_server.baseUrl() + slowPath);
        QVERIFY(http.Get(slow));
        QCOMPARE(takeLog(), QStringList{slowPath});
        // The server logs a request when it arrives and not when it answers, so the slow one is
        // already listed here.
        QCOMPARE(duringLog, QStringList{slowPath});
        QCOMPARE(Tables(State()), before);

        // Free again: both go through.
        GetServerMeta();
        DownloadCurrentConditions();
        QCOMPARE(takeLog(), (QStringList{Page + "?pc=10001&pc=60601&pc=85004&t=xml&d=meta",
                                         Page + "?pc=10001&pc=60601&pc=85004&t=xml&d=current"}));
    }

    // The text client is taken by another transfer between the hourly and the extended
    // request: the hourly tables stay, the extended request is skipped and the model run
    // stays due, so the next period fetches both again.
    void busyTextClientBetweenTheForecastRequests()
    {
        GetServerMeta();
        takeLog();
        const QString slowPath = "/skyvane/products/sectors.00z.sys";
        QVERIFY(m_server.control("/_control/fault?path=" + slowPath + "&delay=1500"));
        QVERIFY(m_server.control("/_control/fault?path=" + Page + "&delay=500&times=1"));

        // `other` carries a slow transfer that started before the forecasts; while the hourly
        // request waits, the program's text client becomes that busy one.
        HttpClient other;
        const QPointer<HttpClient> http = HttpClients().Http;
        // The slow transfer on `other` runs from 0 to about 1500 ms. At 100 ms the hourly request
        // starts and waits until about 600 ms, and at 300 ms the shared client is swapped for
        // `other`. The extended request therefore finds a busy client. The inner timer must be
        // armed before DownloadForecasts(), which does not return until its requests are done.
        QTimer::singleShot(100, this, [&] {
            QTimer::singleShot(200, this, [&] { HttpClients().Http = &other; });
            DownloadForecasts(0);
        });
        other.setURL(m_server.baseUrl() + slowPath);
        QString slow;
        QVERIFY(other.Get(slow));
        // Must happen before `other` is destroyed at the end of this function, and before the
        // second DownloadForecasts() below, which needs a free client.
        HttpClients().Http = http;

        QCOMPARE(takeLog(), (QStringList{slowPath, Page + "?pc=10001&pc=60601&pc=85004" + HourlyRange}));
        // The swap changes only which client is used next. The hourly request already under way
        // finishes on the original client and its reply is stored.
        QVERIFY(!State().HourlyForecasts[2][66].Tf.isEmpty());
        QVERIFY(State().ExtendedForecasts[0][0].Th.isEmpty());
        QVERIFY(State().ModelLocal != State().ModelServer);

        DownloadForecasts(0);
        QCOMPARE(takeLog(), (QStringList{Page + "?pc=10001&pc=60601&pc=85004" + HourlyRange,
                                         Page + "?pc=10001&pc=60601&pc=85004&t=xml&fcsttype=extended"}));
        QCOMPARE(State().ModelLocal, State().ModelServer);
    }

    void historicalPageOfTheCurrentLocation()
    {
        State().LocationIndex = 1;
        DownloadHistoricalConditions();
        QCOMPARE(takeLog(), QStringList{Page + "?pc=60601&t=xml&d=currenthistorical"});
        QFile page(HistoricalPagePath());
        QVERIFY(page.open(QIODevice::ReadOnly));
        const QByteArray text = page.readAll();
        // The page uses CRLF line ends, and the file is opened without text translation so that
        // they can be checked. With plain newlines the count would be 0.
        QCOMPARE(text.count("<tr>\r\n"), 1 + 48);
        QVERIFY(text.endsWith("</table>\r\n</div>\r\n</body>\r\n</html>\r\n"));
    }

    void radarFramesAreFetchedConvertedAndExpire()
    {
        // Frame names carry the time of the pinned clock, so the test can work them out
        // beforehand.
        const QString stamp = RadarStamp(Start);
        DownloadNexradImages(0);
        // The profile's upper-case site name, such as KOKX, appears in lower case both in the
        // address and in the frame's file name.
        QCOMPARE(takeLog(), (QStringList{"/nexrad/radar/images/DS.p19r0/SI.kokx/latest.gif",
                                         "/nexrad/radar/images/DS.p19r0/SI.klot/latest.gif",
                                         "/nexrad/radar/images/DS.p19r0/SI.kiwa/latest.gif"}));
        QCOMPARE(Frames(), (QStringList{"nexr.kiwa." + stamp + ".png", "nexr.klot." + stamp + ".png",
                                        "nexr.kokx." + stamp + ".png"}));

        // Converted with the program's colours, transparency kept.
        const QImage original = QImage::fromData(m_server.get("/nexrad/radar/images/DS.p19r0/SI.klot/latest.gif"));
        const QImage frame(TempFilePath("nexr.klot." + stamp + ".png"));
        QCOMPARE(frame.size(), QSize(600, 550));
        QCOMPARE(original.size(), frame.size());
        int replaced = 0;
        for (int y = 0; y < frame.height(); ++y) {
            for (int x = 0; x < frame.width(); ++x) {
                const QRgb in = original.pixel(x, y);
                // Only fully opaque pixels may change. Any other pixel must come through with its
                // colour and alpha untouched.
                const QRgb want = qAlpha(in) == 255 ? Recoloured(in) : in;
                replaced += want != in;
                if (frame.pixel(x, y) != want)
                    QFAIL(qPrintable(QString("pixel %1,%2: %3 from %4").arg(x).arg(y).arg(frame.pixel(x, y), 8, 16).arg(in, 8, 16)));
            }
        }
        // Without this, a picture containing none of the three colours would let an unconverted
        // copy pass the loop above.
        QVERIFY(replaced > 0);
        takeLog();

        // Recent frames suppress downloads: 9 minutes later with a 10-minute interval nothing
        // is fetched, at 10 minutes every site again.
        Clock::set(Start.addSecs(9 * 60));
        DownloadNexradImages(0);
        QVERIFY(takeLog().isEmpty());
        Clock::set(Start.addSecs(10 * 60));
        DownloadNexradImages(0);
        QCOMPARE(takeLog().size(), 3);
        // The first three frames are only 10 minutes old and stay beside the three new ones.
        QCOMPARE(Frames().size(), 6);

        // A frame 180 minutes old stays, one 181 minutes old is deleted by the pass.
        Clock::set(Start.addSecs(190 * 60));
        // The frames from Start are now 190 minutes old and go. Those from minute 10 are exactly
        // 180 minutes old and stay, and three new ones are stamped with minute 190.
        DownloadNexradImages(0);
        QCOMPARE(Frames().filter(stamp).size(), 0);
        QCOMPARE(Frames().filter(RadarStamp(Start.addSecs(10 * 60))).size(), 3);
        QCOMPARE(Frames().filter(RadarStamp(Start.addSecs(190 * 60))).size(), 3);
        Clock::set(Start.addSecs(191 * 60));
        // One minute later the frames from minute 10 reach 181 minutes and are deleted.
        DownloadNexradImages(0);
        QCOMPARE(Frames().filter(RadarStamp(Start.addSecs(10 * 60))).size(), 0);
    }

    void onDemandFrameOfTheCurrentLocation()
    {
        State().LocationIndex = 1;
        // Argument 1 asks for the current location alone, slot 1, where argument 0 goes through
        // every location.
        DownloadNexradImages(1);
        QCOMPARE(takeLog(), QStringList{"/nexrad/radar/images/DS.p19r0/SI.klot/latest.gif"});
        // Recent means younger than 15 minutes here.
        Clock::set(Start.addSecs(14 * 60));
        // At 14 minutes a pass with argument 0 would already fetch again under the 10-minute
        // option set in init(), so the limit for this call does not come from that option.
        DownloadNexradImages(1);
        QVERIFY(takeLog().isEmpty());
        Clock::set(Start.addSecs(15 * 60));
        DownloadNexradImages(1);
        QCOMPARE(takeLog().size(), 1);
        QCOMPARE(Frames().size(), 2);
        DownloadNexradImages(2);
        QVERIFY(takeLog().isEmpty());
    }

    void garbledOrFailedPictureLeavesNoFrame_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("garbled") << "body=garbled";
        QTest::newRow("empty") << "body=empty";
        QTest::newRow("cut short") << "body=truncated";
        QTest::newRow("not found") << "status=404";
    }
    void garbledOrFailedPictureLeavesNoFrame()
    {
        QFETCH(QString, fault);
        // The pattern covers all sites and there is no times value, so the fault stays until
        // clear=1 removes it.
        QVERIFY(m_server.control("/_control/fault?path=/nexrad/*&" + fault));
        DownloadNexradImages(0);
        // A failure at one site must not keep the remaining sites from being asked.
        QCOMPARE(takeLog().size(), 3);
        // Looks at the whole folder and not just at Frames(), so a leftover download under another
        // name would be noticed too.
        QVERIFY(ListTempFiles().isEmpty());
        // So every site is due at the next pass.
        QVERIFY(m_server.control("/_control/fault?clear=1"));
        DownloadNexradImages(0);
        QCOMPARE(Frames().size(), 3);
    }

    void unreadableStampClearsEveryFrame()
    {
        DownloadNexradImages(0);
        QCOMPARE(Frames().size(), 3);
        // The letters stand where the stamp should have digits, so the age of this frame cannot be
        // worked out.
        QFile bad(TempFilePath("nexr.klot.0115xxxx0700.png"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.close();
        // A file that is not a radar frame, to show that the clearing goes by name and does not
        // empty the folder.
        QFile other(TempFilePath("historical.htm"));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.close();
        Clock::set(Start.addSecs(30 * 60));
        DownloadNexradImages(0);
        // The readable frames are only 30 minutes old, far below the 180-minute limit, and are
        // still removed along with the bad one.
        QCOMPARE(ListTempFiles(), QStringList{"historical.htm"});
        takeLog();
        DownloadNexradImages(0);
        // The clock has not moved since the last pass. All three sites are due simply because no
        // frame is left to count as recent.
        QCOMPARE(takeLog().size(), 3);
    }

    void unsafeRadarSettingsAreSkipped()
    {
        // The site name becomes part of the address and of the file name, so path characters in it
        // must stop the download before a request is made. The second location has a server
        // address that is not HTTP. Neither may hold up the third.
        State().LocationProfiles[0][Profile::NEXRADLocation] = "../..";
        State().LocationProfiles[1][Profile::NEXRADServer] = "file:///etc";
        DownloadNexradImages(0);
        QCOMPARE(takeLog(), QStringList{"/nexrad/radar/images/DS.p19r0/SI.kiwa/latest.gif"});
        QCOMPARE(Frames().size(), 1);
    }

    void latestImageIsTheOnlyTimeEntry()
    {
        QStringList entries;
        // -2 is not a list index, so the 0 checked below can only come from the callback.
        int selected = -2;
        bool pngThere = false;
        // Runs from within ShowLatestImage(), so pngThere records whether the picture was in place
        // at the moment the list was filled.
        TimeList().Fill = [&](const QStringList &e, int s) {
            entries = e;
            selected = s;
            pngThere = QFile::exists(TempFilePath("latest.png"));
        };
        ShowLatestImage(m_server.baseUrl() + "/nexrad/radar/images/DS.78ohp/SI.klot/latest.gif");
        QCOMPARE(entries, QStringList{"Latest"});
        QCOMPARE(selected, 0);
        QVERIFY(pngThere);
        // The downloaded GIF is only an intermediate step and must be gone once the PNG exists.
        QVERIFY(!QFile::exists(TempFilePath("latest.gif")));

        // A failed download shows no picture rather than the previous one.
        QVERIFY(m_server.control("/_control/fault?path=/nexrad/*&status=500"));
        ShowLatestImage(m_server.baseUrl() + "/nexrad/radar/images/DS.80stp/SI.klot/latest.gif");
        // pngThere is still true from the first call. It turns false only if the callback runs
        // again after the failure, with the old picture already removed.
        QVERIFY(!pngThere);
        QVERIFY(!QFile::exists(TempFilePath("latest.png")));
    }

    // From an empty folder through a save and a new start: the same tables come back and the
    // next checks find nothing new.
    void savedTablesComeBackAfterARestart()
    {
        GetServerMeta();
        DownloadCurrentConditions();
        DownloadForecasts(0);
        // One meta request, one for current conditions and two for the hourly and extended
        // forecasts.
        QCOMPARE(takeLog().size(), 4);
        SaveAllSettings();
        const QStringList saved = Tables(State());

        const QString appPath = State().AppPath;
        const QString forecastServer = State().Hosts.ForecastServer;
        // Stands in for a program start. The program folder and the server address are put back by
        // hand before loading, while the locations must come from the saved settings, as the zip
        // codes in the last request show.
        State().reset();
        State().AppPath = appPath;
        State().Hosts.ForecastServer = forecastServer;
        LoadAllSettings();
        QCOMPARE(State().LocationIndexMax, QString("2"));
        const QStringList loaded = Tables(State());
        // Equal lengths are required before the loop indexes both lists. Comparing entry by entry
        // then shows the two texts that differ instead of two whole lists.
        QCOMPARE(loaded.size(), saved.size());
        for (int i = 0; i < saved.size(); ++i)
            QCOMPARE(loaded[i], saved[i]);

        GetServerMeta();
        DownloadCurrentConditions();
        DownloadForecasts(0);
        // The clock still stands at Start, so the server announces the same stamps and the same
        // run. Only the meta request goes out, provided the saved stamps came back unchanged.
        QCOMPARE(takeLog(), QStringList{Page + "?pc=10001&pc=60601&pc=85004&t=xml&d=meta"});
    }
};

QTEST_GUILESS_MAIN(TestWeatherDownloads)
#include "tst_weatherdownloads.moc"
