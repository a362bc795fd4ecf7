/*
 * Checks how radar frame file names, GMT times and local labels turn into one another, and which
 * frames in a folder are listed, deleted or picked as newest. The label tests go from GMT to label
 * and back, while the folder tests create small files in a temporary directory and look at what is
 * returned and what is left on disk. The current time is passed in as an argument, except in the
 * last test, which sets the shared Clock.
 */
#include "core/DateText.h"
#include "core/RadarFrames.h"
#include "core/RuntimeError.h"
#include "platform/Clock.h"
#include "player/RadarFrameList.h"
#include "tests/support/PcTimeZone.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

QDateTime Gmt(int y, int mo, int d, int h, int mi)
{
    return DateValueOf(QDate(y, mo, d), QTime(h, mi));
}

// The zone is the standard-time offset in hours, as text, and dst "1" means the place keeps
// daylight time. So "-6" with "1" gives GMT-5 in June and GMT-6 in January, while "-7" with "0"
// stays at GMT-7 all year.
LocationProfile Place(const QString &timeZone, const QString &dst)
{
    LocationProfile p;
    p[Profile::TimeZone] = timeZone;
    p[Profile::Dst] = dst;
    return p;
}

// The content is not a picture, so the tests rest on file names alone. A failed QVERIFY here
// records the failure but returns only from this helper, and the calling test goes on.
void Touch(const QDir &dir, const QString &name)
{
    QFile file(dir.filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("frame");
}

// Labels are gathered in the order the callback delivers them, so comparing the list also checks
// the order. The call has a side effect: expired frames of the site are deleted from the folder.
QStringList Listed(const QString &folder, const QString &site, const LocationProfile &profile, const QDateTime &now)
{
    QStringList labels;
    ListRecentRadarFrames(folder, QStringLiteral("nexr"), site, profile, now,
                          [&](const QString &label) { labels.append(label); });
    return labels;
}

} // namespace

class TestRadarFrameList : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this after each test function and data row, even one that failed early, so a
    // time set on the Clock can't leak into the next test.
    void cleanup() { Clock::useSystemClock(); }

    void labels_data()
    {
        QTest::addColumn<QDateTime>("gmt");
        QTest::addColumn<QString>("timeZone");
        QTest::addColumn<QString>("dst");
        QTest::addColumn<QString>("label");
        // 21:30 GMT less 5 hours is 16:30, written as 04:30 PM.
        QTest::newRow("Central in summer") << Gmt(2024, 6, 14, 21, 30) << "-6" << "1" << "04:30 PM CDT 06/14/24";
        QTest::newRow("Central in winter") << Gmt(2024, 1, 14, 21, 30) << "-6" << "1" << "03:30 PM CST 01/14/24";
        QTest::newRow("no daylight time kept") << Gmt(2024, 6, 14, 21, 30) << "-7" << "0" << "02:30 PM MST 06/14/24";
        QTest::newRow("noon") << Gmt(2024, 6, 14, 17, 0) << "-6" << "1" << "12:00 PM CDT 06/14/24";
        // 04:05 less 4 hours is 00:05, and hour 0 must be written as 12 AM.
        QTest::newRow("midnight, the day before in GMT") << Gmt(2024, 7, 1, 4, 5) << "-5" << "1" << "12:05 AM EDT 07/01/24";
        // 02:59 less 5 hours is 21:59 on the day before, so day, month and year all roll back.
        QTest::newRow("local date behind GMT") << Gmt(2025, 1, 1, 2, 59) << "-5" << "1" << "09:59 PM EST 12/31/24";
        // On the fall change the same clock reading comes twice; the zone tells them apart.
        QTest::newRow("1:30 before the fall change") << Gmt(2024, 11, 3, 6, 30) << "-6" << "1" << "01:30 AM CDT 11/03/24";
        // Clocks go back at 07:00 GMT that day: 06:30 less 5 hours and 07:30 less 6 hours both
        // read 01:30.
        QTest::newRow("1:30 after the fall change") << Gmt(2024, 11, 3, 7, 30) << "-6" << "1" << "01:30 AM CST 11/03/24";
    }
    void labels()
    {
        QFETCH(QDateTime, gmt);
        QFETCH(QString, timeZone);
        QFETCH(QString, dst);
        QFETCH(QString, label);
        const LocationProfile place = Place(timeZone, dst);
        QCOMPARE(RadarFrameLabel(gmt, place), label);
        // The label leads back to the frame's own file.
        QCOMPARE(RadarFrameGmtOfLabel(label, place), gmt);
    }

    void fileNameFromLabel()
    {
        const LocationProfile chicago = Place("-6", "1");
        const QDateTime gmt = RadarFrameGmtOfLabel(QStringLiteral("04:30 PM CDT 06/14/24"), chicago);
        QCOMPARE(gmt, Gmt(2024, 6, 14, 21, 30));
        // The stamp runs month, day, four-digit year, hour, minute, all in GMT: 06 14 2024 21 30.
        QCOMPARE(RadarFrameName("klot", RadarStamp(gmt), "png"), QStringLiteral("nexr.klot.061420242130.png"));
    }

    void badLabels_data()
    {
        QTest::addColumn<QString>("label");
        QTest::newRow("empty") << QString();
        QTest::newRow("Latest") << "Latest";
        // Well formed apart from the month, so the range of the fields has to be checked as well
        // as the layout.
        QTest::newRow("13th month") << "04:30 PM CDT 13/14/24";
    }
    void badLabels()
    {
        QFETCH(QString, label);
        QVERIFY_THROWS_EXCEPTION(RuntimeError, RadarFrameGmtOfLabel(label, Place("-6", "1")));
    }

    // 180 minutes old is listed, 181 deleted; later stamps are listed; other sites and other
    // files are neither listed nor deleted.
    void recentFramesListedOldOnesDeleted()
    {
        QTemporaryDir temp;
        const QDir dir(temp.path());
        const QStringList files = {
            "nexr.klot.061420241829.png", // 181 minutes
            "nexr.klot.061420241830.png", // 180 minutes
            "nexr.klot.061420242125.png",
            "nexr.klot.061420242135.png", // five minutes ahead of the clock
            "nexr.kmkx.061420241000.png", // another site, long expired
            "nexr.klo.061420241000.png",  // not a four-letter site
            "latest.png",
        };
        for (const QString &name : files)
            Touch(dir, name);

        const QStringList labels = Listed(temp.path(), "klot", Place("-6", "1"), Gmt(2024, 6, 14, 21, 30));
        // Oldest first. The 18:30 frame is exactly 180 minutes old at 21:30 and still counts as
        // recent.
        QCOMPARE(labels, (QStringList{"01:30 PM CDT 06/14/24", "04:25 PM CDT 06/14/24", "04:35 PM CDT 06/14/24"}));
        QVERIFY(!dir.exists("nexr.klot.061420241829.png"));
        // Skips the first name, the one frame that had to go.
        for (const QString &name : files.mid(1))
            QVERIFY2(dir.exists(name), qPrintable(name));
    }

    void newYearStaysInTimeOrder()
    {
        QTemporaryDir temp;
        const QDir dir(temp.path());
        // Stamps begin with the month, so by name this later frame sorts before the December one.
        // Only an order by real time gives 23:50 and then 00:10.
        Touch(dir, "nexr.klot.010120250010.png");
        Touch(dir, "nexr.klot.123120242350.png");
        const QStringList labels = Listed(temp.path(), "klot", Place("-6", "0"), Gmt(2025, 1, 1, 0, 20));
        QCOMPARE(labels, (QStringList{"05:50 PM CST 12/31/24", "06:10 PM CST 12/31/24"}));
        QCOMPARE(NewestRadarFrame(temp.path(), "nexr", "klot"), dir.filePath("nexr.klot.010120250010.png"));
    }

    void noFrames()
    {
        QTemporaryDir temp;
        Touch(QDir(temp.path()), "nexr.kmkx.061420242125.png");
        QVERIFY(Listed(temp.path(), "klot", Place("-6", "1"), Gmt(2024, 6, 14, 21, 30)).isEmpty());
        QVERIFY(NewestRadarFrame(temp.path(), "nexr", "klot").isEmpty());
        // A folder that doesn't exist gives an empty list and no exception.
        QVERIFY(Listed(temp.path() + "/missing", "klot", Place("-6", "1"), Gmt(2024, 6, 14, 21, 30)).isEmpty());
    }

    // A file named like a frame of the site with no time in it ends the listing before
    // anything is listed or deleted.
    void unreadableStamp()
    {
        QTemporaryDir temp;
        const QDir dir(temp.path());
        Touch(dir, "nexr.klot.061420241000.png");
        Touch(dir, "nexr.klot.0614xx241000.png");
        QStringList labels;
        QVERIFY_THROWS_EXCEPTION(RuntimeError, labels = Listed(temp.path(), "klot", Place("-6", "1"), Gmt(2024, 6, 14, 21, 30)));
        // At 21:30 this frame is 690 minutes old and would normally be deleted. That it survives
        // shows the stamps are read before the first deletion.
        QVERIFY(dir.exists("nexr.klot.061420241000.png"));
        // The thumbnail passes over it.
        QCOMPARE(NewestRadarFrame(temp.path(), "nexr", "klot"), dir.filePath("nexr.klot.061420241000.png"));
    }

    // The thumbnail takes the newest frame whatever its age, and deletes nothing.
    void newestFrameAtAnyAge()
    {
        QTemporaryDir temp;
        const QDir dir(temp.path());
        Touch(dir, "nexr.klot.061420240900.png");
        Touch(dir, "nexr.klot.061320242300.png");
        // Newer than both klot frames, but it must not win because it belongs to another site.
        Touch(dir, "nexr.kmkx.061520240000.png");
        QCOMPARE(NewestRadarFrame(temp.path(), "nexr", "klot"), dir.filePath("nexr.klot.061420240900.png"));
        QCOMPARE(QDir(temp.path()).entryList(QDir::Files).size(), 3);
        // The product prefix has to match as well as the site.
        QVERIFY(NewestRadarFrame(temp.path(), "radr", "klot").isEmpty());
    }

    void unsafeSite_data()
    {
        QTest::addColumn<QString>("site");
        QTest::newRow("climbs out") << "../x";
        QTest::newRow("slash") << "a/bc";
        QTest::newRow("five letters") << "klotx";
        QTest::newRow("empty") << QString();
    }
    void unsafeSite()
    {
        QFETCH(QString, site);
        QTemporaryDir temp;
        // This name has no site part, so a search that merely dropped an empty site would find it.
        Touch(QDir(temp.path()), "nexr.061420242125.png");
        QVERIFY(!IsRadarFrameSite("nexr", site));
        // A rejected site yields empty results in both functions and doesn't throw.
        QVERIFY(Listed(temp.path(), site, Place("-6", "1"), Gmt(2024, 6, 14, 21, 30)).isEmpty());
        QVERIFY(NewestRadarFrame(temp.path(), "nexr", site).isEmpty());
    }

    void gmtNowToTheMinute()
    {
        PcTimeZone chicago("America/Chicago");
        Clock::set(QDateTime(QDate(2024, 6, 14), QTime(21, 30, 59), Qt::UTC));
        // The 59 seconds are cut off, not rounded up to 21:31. Chicago clocks read 16:30 at that
        // moment, so a result taken from local time would not match.
        QCOMPARE(RadarGmtNow(), Gmt(2024, 6, 14, 21, 30));
    }
};

QTEST_GUILESS_MAIN(TestRadarFrameList)
#include "tst_radarframelist.moc"
