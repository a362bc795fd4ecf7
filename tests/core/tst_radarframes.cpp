/*
 * Checks how radar frame names, their GMT stamps and the image address are built and read back. A
 * stamp is written into a name, parsed out of it again, and then used for the frame's age and for
 * sorting a folder listing. Several cases straddle New Year, because the stamp begins with the
 * month and so does not sort by name. Unreadable stamps throw when parsed alone but are tolerated
 * in a listing, and an unacceptable site or server gives an empty address.
 */
#include "core/RadarFrames.h"
#include "core/RuntimeError.h"

#include <QTest>

class TestRadarFrames : public QObject
{
    Q_OBJECT

private slots:
    void frameNameCarriesSiteAndGmtMinute()
    {
        const QDateTime gmt(QDate(2024, 3, 9), QTime(7, 5, 59), Qt::UTC);
        // Month, day, year, hour, minute: 03 09 2024 07 05. The 59 seconds are dropped, not
        // rounded up to 07:06.
        QCOMPARE(RadarStamp(gmt), QStringLiteral("030920240705"));
        QCOMPARE(RadarFrameName("klot", RadarStamp(gmt), "gif"), QStringLiteral("nexr.klot.030920240705.gif"));
        QCOMPARE(RadarFrameTime("nexr.klot.030920240705.png"), QDateTime(QDate(2024, 3, 9), QTime(7, 5), Qt::UTC));
    }

    void badStampIsRuntimeError_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("letters") << "nexr.klot.0309202407ab.png";
        QTest::newRow("month 13") << "nexr.klot.130920240705.png";
        QTest::newRow("February 30") << "nexr.klot.023020240705.png";
        QTest::newRow("hour 24") << "nexr.klot.030920242405.png";
        QTest::newRow("short") << "nexr.klot.0309.png";
        // This stamp has the full 12 characters, and a lenient number parser would take "+3" as
        // month 3, so digits must be checked as such.
        QTest::newRow("sign") << "nexr.klot.+30920240705.png";
    }
    void badStampIsRuntimeError()
    {
        QFETCH(QString, name);
        QVERIFY_THROWS_EXCEPTION(RuntimeError, RadarFrameTime(name));
    }

    void ageInWholeMinutes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("age");
        QTest::newRow("same minute") << "nexr.klot.123120232359.png" << qint64(0);
        QTest::newRow("across the year") << "nexr.klot.123120232349.png" << qint64(10);
        QTest::newRow("three hours") << "nexr.klot.123120232059.png" << qint64(180);
        // From 23:59 to 00:05 is -6 minutes. Keeping the 45 seconds would leave 5 min 15 s, which
        // cuts to -5.
        QTest::newRow("stamped later") << "nexr.klot.010120240005.png" << qint64(-6);
    }
    void ageInWholeMinutes()
    {
        QFETCH(QString, name);
        QFETCH(qint64, age);
        // Seconds of the pass time do not count.
        const QDateTime now(QDate(2023, 12, 31), QTime(23, 59, 45), Qt::UTC);
        QCOMPARE(RadarFrameAgeMinutes(name, now), age);
    }

    void siteAndServerChecks_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("url");
        const QString ok = "http://radar.example:8990";
        // The site is expected in lower case in the address, while the server text is used as
        // given.
        QTest::newRow("plain") << "KLOT" << ok << ok + "/radar/images/DS.p19r0/SI.klot/latest.gif";
        QTest::newRow("https") << "tjua" << "https://r.example" << "https://r.example/radar/images/DS.p19r0/SI.tjua/latest.gif";
        QTest::newRow("digits") << "K1X9" << ok << ok + "/radar/images/DS.p19r0/SI.k1x9/latest.gif";
        QTest::newRow("climbs out") << "../x" << ok << "";
        QTest::newRow("five letters") << "KLOTX" << ok << "";
        QTest::newRow("three letters") << "LOT" << ok << "";
        QTest::newRow("empty site") << "" << ok << "";
        // Four characters long, so the length alone does not rule it out; the letter outside ASCII
        // must.
        QTest::newRow("non-ASCII letter") << "KLÖT" << ok << "";
        QTest::newRow("file scheme") << "KLOT" << "file:///etc" << "";
        QTest::newRow("no scheme") << "KLOT" << "radar.example" << "";
        QTest::newRow("javascript") << "KLOT" << "javascript:alert(1)" << "";
        QTest::newRow("empty server") << "KLOT" << "" << "";
    }
    void siteAndServerChecks()
    {
        QFETCH(QString, site);
        QFETCH(QString, server);
        QFETCH(QString, url);
        LocationProfile profile;
        profile[Profile::NEXRADLocation] = site;
        profile[Profile::NEXRADServer] = server;
        // An empty expected address stands for a refused profile. QString compares null and empty
        // as equal, so either result passes.
        QCOMPARE(RadarImageUrl(profile), url);
    }

    void framesInTimeOrderAcrossTheYear()
    {
        const QStringList listing = {
            "historical.htm",
            "nexr.klot.010120240010.png",   // sorts first by name, but is the newest
            "nexr.klot.123120232350.png",
            "nexr.klot.123120232340.gif",
            "nexr.kmkx.010120240000.png",   // another site
            "nexr.klot.0101xxxx0000.png",   // unreadable stamp
        };
        // Names of other sites and other files drop out. The unreadable stamp stays in the list
        // and sorts before the dated frames, and the January 2024 frame comes last although its
        // name sorts before the December ones.
        QCOMPARE(RadarFramesInTimeOrder(listing, "klot"),
                 (QStringList{"nexr.klot.0101xxxx0000.png", "nexr.klot.123120232340.gif",
                              "nexr.klot.123120232350.png", "nexr.klot.010120240010.png"}));
        QCOMPARE(RadarFramesInTimeOrder(listing, "kxyz"), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestRadarFrames)
#include "tst_radarframes.moc"
