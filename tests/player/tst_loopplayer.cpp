/*
 * Checks the arithmetic and the fixed tables behind loop playback: the time between frames, the
 * step back and forward, the button settings and the download progress line. These are plain
 * functions called with values, so the tests share no state and can run in any order. Where a test
 * has many cases, QtTest takes the rows from the function with the same name plus _data and runs
 * the test once per row.
 */
#include "core/RuntimeError.h"
#include "player/LoopPlayer.h"

#include <QTest>
#include <climits>

class TestLoopPlayer : public QObject
{
    Q_OBJECT
private slots:
    void interval_data()
    {
        QTest::addColumn<QString>("product");
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("interval");
        // "Reflectivity" runs at a fixed 200 whatever the count, even 0. Other products share
        // 10000 among their entries, so one pass takes about the same time however many frames it
        // has.
        QTest::newRow("reflectivity, few frames") << "Reflectivity" << 3 << 200;
        QTest::newRow("reflectivity, many frames") << "Reflectivity" << 67 << 200;
        QTest::newRow("reflectivity, no frames") << "Reflectivity" << 0 << 200;
        // The product name is compared with its case: in lower case it gets 10000 / 32 rather than
        // 200.
        QTest::newRow("other spelling uses the pass rule") << "reflectivity" << 32 << 312;
        QTest::newRow("one entry") << "Forecast Radar" << 1 << 10000;
        QTest::newRow("2 entries") << "Forecast Radar" << 2 << 5000;
        QTest::newRow("3 entries round down") << "Forecast Radar" << 3 << 3333;
        QTest::newRow("6 entries round up") << "Forecast Radar" << 6 << 1667;
        // 10000 / 32 is exactly 312.5; a half goes to the even neighbour, 312, where ordinary
        // rounding would give 313.
        QTest::newRow("32 entries: half to even, down") << "Forecast Radar" << 32 << 312;
        QTest::newRow("64 entries: half to even, up") << "Forecast Radar" << 64 << 156;
        QTest::newRow("67 entries") << "Forecast Radar" << 67 << 149;
    }
    void interval()
    {
        QFETCH(QString, product);
        QFETCH(int, entries);
        QFETCH(int, interval);
        QCOMPARE(LoopInterval(product, entries), interval);
    }

    void intervalOfNoEntriesIsARunTimeError()
    {
        // With no entries the pass rule would divide by zero; the caller gets a RuntimeError
        // instead of an interval.
        QVERIFY_THROWS_EXCEPTION(RuntimeError, LoopInterval(QStringLiteral("Temperature"), 0));
    }

    void back_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("expected");
        // The result never drops below 0: both -1 and 0 give 0, unlike stepping forward, which
        // wraps.
        QTest::newRow("no selection gives the first") << -1 << 0;
        QTest::newRow("first stays first, no wrap") << 0 << 0;
        QTest::newRow("one back") << 1 << 0;
        QTest::newRow("from the last") << 66 << 65;
    }
    void back()
    {
        QFETCH(int, index);
        QFETCH(int, expected);
        QCOMPARE(BackIndex(index), expected);
    }

    void next_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("expected");
        QTest::newRow("no selection gives the first") << -1 << 5 << 0;
        QTest::newRow("first to second") << 0 << 5 << 1;
        QTest::newRow("one before the last") << 3 << 5 << 4;
        QTest::newRow("last wraps to the first") << 4 << 5 << 0;
        QTest::newRow("one entry always gives it") << 0 << 1 << 0;
        // An index past the end restarts at 0. A plain remainder would not do: (7 + 1) % 5 is 3.
        QTest::newRow("beyond the list wraps") << 7 << 5 << 0;
    }
    void next()
    {
        QFETCH(int, index);
        QFETCH(int, count);
        QFETCH(int, expected);
        QCOMPARE(NextIndex(index, count), expected);
    }

    void buttonTables()
    {
        const LoopButtons playing = PlayingLoopButtons();
        // Play, Back and Next share one setting and Stop has the opposite one; the stopped table
        // swaps the first string of all four and their pictures, while the second string stays
        // "True".
        QCOMPARE(playing.Play, (ButtonSetting{"False", "True", "playd.gif"}));
        QCOMPARE(playing.Stop, (ButtonSetting{"True", "True", "stop.gif"}));
        QCOMPARE(playing.Back, (ButtonSetting{"False", "True", "backd.gif"}));
        QCOMPARE(playing.Next, (ButtonSetting{"False", "True", "nextd.gif"}));
        const LoopButtons stopped = StoppedLoopButtons();
        QCOMPARE(stopped.Play, (ButtonSetting{"True", "True", "play.gif"}));
        QCOMPARE(stopped.Stop, (ButtonSetting{"False", "True", "stopd.gif"}));
        QCOMPARE(stopped.Back, (ButtonSetting{"True", "True", "back.gif"}));
        QCOMPARE(stopped.Next, (ButtonSetting{"True", "True", "next.gif"}));
    }

    void progress_data()
    {
        QTest::addColumn<qint64>("received");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QString>("line");
        QTest::newRow("total of 100 writes nothing") << qint64(50) << qint64(100) << QString();
        QTest::newRow("unknown total writes nothing") << qint64(500) << qint64(-1) << QString();
        // A line is written once the total is above 100, so 101 is the smallest total that gives
        // one.
        QTest::newRow("101, nothing yet") << qint64(0) << qint64(101) << "downloading image ..... 0%";
        QTest::newRow("1 of 300") << qint64(1) << qint64(300) << "downloading image ..... 0%";
        // 299 * 100 / 300 is 99.67 and shows as 99, so 100% appears only when everything has
        // arrived.
        QTest::newRow("fraction dropped, not carried") << qint64(299) << qint64(300) << "downloading image ..... 99%";
        QTest::newRow("37%") << qint64(370) << qint64(1000) << "downloading image ..... 37%";
        QTest::newRow("all") << qint64(300) << qint64(300) << "downloading image ..... 100%";
        QTest::newRow("largest 32-bit counts") << qint64(INT_MAX - 1) << qint64(INT_MAX) << "downloading image ..... 99%";
        // The low 32 bits of 2^62 are all zero, so a total narrowed to 32 bits would fall under
        // the limit and give no line.
        QTest::newRow("counts beyond 32 bits") << qint64(1) << (qint64(1) << 62) << "downloading image ..... 0%";
    }
    void progress()
    {
        QFETCH(qint64, received);
        QFETCH(qint64, total);
        QFETCH(QString, line);
        // An absent line becomes an empty string here, which is how the rows that expect nothing
        // are written.
        QCOMPARE(DownloadProgressLine(received, total).value_or(QString()), line);
    }
};

QTEST_GUILESS_MAIN(TestLoopPlayer)
#include "tst_loopplayer.moc"
