/*
 * Checks how product frames are listed, how kept copies are judged fresh and where a location mark
 * lands, by calling the player functions directly, without a window or a server. The listing tests
 * share one pattern: Products() resets the global state and marks every frame entry as untouched,
 * ListProductFrames() fills some entries, and Written() reads back which ones changed. Because the
 * state is global, Products() has to run before any test-specific values are set, or it would wipe
 * them.
 */
#include "core/RuntimeError.h"
#include "core/WeatherState.h"
#include "platform/Clock.h"
#include "player/MapProjection.h"
#include "player/ProductFrames.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The trailing slash matters: Written() cuts off exactly this many characters and expects a bare
// file name to remain.
const QString ImageServer = QStringLiteral("http://127.0.0.1:8990/skyvane/images/");

// Frames of the product "fcst" drawn for sector m05, gif pictures; every entry starts "old".
void Products()
{
    State().reset();
    WeatherState &s = State();
    s.AppPath = QStringLiteral("/app");
    s.Hosts.ImageServer = ImageServer;
    s.Player.CurrentSector = QStringLiteral("m05");
    s.Player.ProductModel = QStringLiteral("00z");
    s.Player.ProductModelX = QStringLiteral("12z");
    // No row expects the call itself to set 9, so a 9 found afterwards means the call left the
    // value alone, while single-frame codes set it to 0.
    s.Player.TimeIndexMax = 9;
    s.FrameUrls.fill(QStringLiteral("old"));
    s.FrameFiles.fill(QStringLiteral("old"));
}

// "index name" of every entry written.
QStringList Written()
{
    // Returns only entries that no longer hold "old", each with its index, so a frame stored in
    // the wrong slot fails the comparison just as a wrong name does. On the first entry whose
    // address and file disagree, the list is replaced by one line describing the mismatch.
    QStringList list;
    for (int k = 0; k < FrameSlots; ++k) {
        const QString url = State().FrameUrls[k];
        if (url == QLatin1String("old"))
            continue;
        const QString name = url.mid(ImageServer.size());
        // Address and local file name the same frame.
        if (!url.startsWith(ImageServer) || State().FrameFiles[k] != QStringLiteral("/app/temp/") + name)
            return {QStringLiteral("mismatch at %1: %2 / %3").arg(k).arg(url, State().FrameFiles[k])};
        list << QStringLiteral("%1 %2").arg(k).arg(name);
    }
    return list;
}

// Builds the expected list in the form Written() returns, counting the index up by one per hour.
// Entries(6, "12z", {"084", "096"}) gives "6 fcst.m05.12z.084.gif" and "7 fcst.m05.12z.096.gif".
QStringList Entries(int first, const QString &run, std::initializer_list<const char *> hours)
{
    QStringList list;
    int k = first;
    for (const char *h : hours)
        list << QStringLiteral("%1 fcst.m05.%2.%3.gif").arg(k++).arg(run, QLatin1String(h));
    return list;
}

} // namespace

// Qt Test calls each _data slot first, then runs the slot of the same name once per row.
class TestProductFrames : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { Clock::useSystemClock(); }

    void frameHourText_data()
    {
        QTest::addColumn<int>("hour");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << "000";
        QTest::newRow("6") << 6 << "006";
        QTest::newRow("10") << 10 << "010";
        QTest::newRow("99") << 99 << "099";
        QTest::newRow("100") << 100 << "100";
    }
    void frameHourText()
    {
        QFETCH(int, hour);
        QFETCH(QString, text);
        QCOMPARE(FrameHourText(hour), text);
    }

    void framesByCode_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("period");
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QStringList>("written");
        QTest::addColumn<int>("shown");         // -1: the call fails, nothing to show
        QTest::addColumn<bool>("alwaysDownload");
        QTest::addColumn<int>("timeIndexMax");

        // Single images go to entry 0, and their name has neither run nor forecast hour.
        const QStringList single{"0 fcst.m05.gif"};
        QTest::newRow("0: single image") << "0" << "1" << "00z" << 0 << single << 0 << true << 0;
        QTest::newRow("2: single image") << "2" << "48" << "00z" << 3 << single << 0 << true << 0;
        QTest::newRow("10: single image") << "10" << "1" << "00z" << 0 << single << 0 << true << 0;
        QTest::newRow("1: the analysis hour") << "1" << "1" << "00z" << 0
            << Entries(0, "00z", {"000"}) << 0 << false << 0;
        // HourIndex is 2 in every row.
        QTest::newRow("3: hourly frames, entry HourIndex") << "3" << "3" << "06z" << 0
            << Entries(0, "06z", {"001", "002", "003"}) << 2 << false << 9;
        // The first five entries come from the product's own run, later ones from ProductModelX.
        // Entry 0 stays untouched, so selected time 2 shows entry 3.
        QTest::newRow("4: 00z half days") << "4" << "8" << "00z" << 2
            << Entries(1, "00z", {"012", "024", "036", "048", "060"}) + Entries(6, "12z", {"084", "096", "108"})
            << 3 << false << 9;
        // A 06z run moves the first five hours on by 6, from 012 to 018 and so on. The entries
        // from the 12z run keep the hours they have in the 00z row.
        QTest::newRow("4: 06z half days") << "4" << "8" << "06z" << 0
            << Entries(1, "06z", {"018", "030", "042", "054", "066"}) + Entries(6, "12z", {"084", "096", "108"})
            << 1 << false << 9;
        QTest::newRow("4: 12z like 00z") << "4" << "1" << "12z" << 0
            << Entries(1, "12z", {"012"}) << 1 << false << 9;
        // Codes 5 to 8 step by 24 hours and differ in their first hour and in where the second run
        // takes over: after three entries for 5 and 6, after two for 7 and 8.
        QTest::newRow("5: days") << "5" << "6" << "00z" << 0
            << Entries(1, "00z", {"012", "036", "060"}) + Entries(4, "12z", {"096", "120", "144"})
            << 1 << false << 9;
        QTest::newRow("6: days") << "6" << "4" << "00z" << 0
            << Entries(1, "00z", {"018", "042", "066"}) + Entries(4, "12z", {"108"}) << 1 << false << 9;
        QTest::newRow("7: days") << "7" << "4" << "00z" << 3
            << Entries(1, "00z", {"024", "048"}) + Entries(3, "12z", {"084", "108"}) << 4 << false << 9;
        QTest::newRow("8: days") << "8" << "3" << "00z" << 0
            << Entries(1, "00z", {"030", "054"}) + Entries(3, "12z", {"096"}) << 1 << false << 9;
        // The call fills all the slots before it fails. The written column stays empty here
        // because framesByCode() checks the number of entries for this row instead.
        QTest::newRow("3: period past the lists") << "3" << "70" << "00z" << 0
            << QStringList{} << -1 << false << 9;
        // Selected time 66 would show entry 67, one past the last entry, 66. Both frames are
        // already written when the call fails.
        QTest::newRow("5: selected time past the lists") << "5" << "2" << "00z" << 66
            << Entries(1, "00z", {"012", "036"}) << -1 << false << 9;
        QTest::newRow("url: nothing") << "url" << "1" << "00z" << 0 << QStringList{} << -1 << false << 9;
        QTest::newRow("12: nothing") << "12" << "1" << "00z" << 0 << QStringList{} << -1 << false << 9;
        QTest::newRow("4: period not a number") << "4" << "" << "00z" << 0 << QStringList{} << -1 << false << 9;
    }
    void framesByCode()
    {
        QFETCH(QString, code);
        QFETCH(QString, period);
        QFETCH(QString, model);
        QFETCH(int, selected);
        QFETCH(QStringList, written);
        QFETCH(int, shown);
        QFETCH(bool, alwaysDownload);
        QFETCH(int, timeIndexMax);
        Products();
        State().Player.ProductModel = model;
        State().Player.HourIndex = 2;
        FrameChoice choice;
        // EndsSilently() gives true when the call runs to its end and false when an error cuts it
        // short. The choice is declared outside the lambda so that it can be compared afterwards,
        // which makes sense only after a completed call.
        const bool done = EndsSilently([&] {
            choice = ListProductFrames(code, period, QStringLiteral("fcst"), QStringLiteral("gif"), selected);
        });
        QCOMPARE(done, shown >= 0);
        if (code == "3" && period == "70")
            QCOMPARE(Written().size(), FrameSlots); // entries 0 to 66, hours 001 to 067
        else
            QCOMPARE(Written(), written);
        if (done) {
            QCOMPARE(choice.Shown, shown);
            QCOMPARE(choice.AlwaysDownload, alwaysDownload);
        }
        // Also checked after a failed call, which must leave the 9 from Products() in place.
        QCOMPARE(State().Player.TimeIndexMax, timeIndexMax);
    }

    void analysisHourFollowsTheForecastEnd_data()
    {
        QTest::addColumn<QString>("stopHourIndex");
        QTest::addColumn<QString>("hour");
        // The hour is the stop index plus one, padded to three digits: 65 gives 066.
        QTest::newRow("65") << "65" << "066";
        QTest::newRow("59") << "59" << "060";
    }
    void analysisHourFollowsTheForecastEnd()
    {
        QFETCH(QString, stopHourIndex);
        QFETCH(QString, hour);
        Products();
        State().StopHourIndex = stopHourIndex;
        const FrameChoice choice = ListProductFrames("9", "1", "fcst", "gif", 0);
        QCOMPARE(Written(), QStringList{"0 fcst.m05.00z." + hour + ".gif"});
        QCOMPARE(choice.Shown, 0);
        QCOMPARE(State().Player.TimeIndexMax, 0);
    }

    void routeModelFrames_data()
    {
        QTest::addColumn<QString>("run");
        QTest::addColumn<int>("tripFrameStart");
        QTest::addColumn<QStringList>("written");
        QTest::newRow("18 GMT, from step 2") << "7/15/2025 6:00:00 PM" << 2
            << Entries(2, "18z", {"018", "030", "042"});
        // The start step also shifts the hours of an 18 GMT run. From step 1, step 4 has hour 054
        // (12 x 4 + 6); from step 2, the same step has 042 (12 x 4 - 6).
        QTest::newRow("18 GMT, from step 1") << "7/15/2025 6:00:00 PM" << 1
            << Entries(1, "18z", {"018", "030", "042", "054"});
        QTest::newRow("06 GMT, from step 3") << "7/15/2025 6:00:00 AM" << 3 << Entries(3, "06z", {"030", "042"});
        // A date without a time counts as midnight, hence run 00z. Runs at 00 and 12 GMT need no
        // shift: step k has hour 12 x k.
        QTest::newRow("00 GMT") << "7/15/2025" << 1 << Entries(1, "00z", {"012", "024", "036", "048"});
        QTest::newRow("12 GMT") << "7/15/2025 12:00:00 PM" << 2 << Entries(2, "12z", {"024", "036", "048"});
    }
    void routeModelFrames()
    {
        QFETCH(QString, run);
        QFETCH(int, tripFrameStart);
        QFETCH(QStringList, written);
        Products();
        // The run in the file names comes from this time, not from ProductModel, which Products()
        // left at 00z.
        State().ModelServerTrip = run;
        State().Player.TripFrameStart = tripFrameStart;
        const FrameChoice choice = ListProductFrames("11", "4", "fcst", "gif", 1);
        QCOMPARE(Written(), written);
        // Time 1 is selected, so a trip starting at step 2 shows entry 3.
        QCOMPARE(choice.Shown, tripFrameStart + 1);
    }

    // Stem, type, sector and run come from the servers and become file names.
    void namesThatAreNoPlainFileNames_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("sector");
        QTest::addColumn<QString>("model");
        QTest::newRow("stem climbs out") << "../../skyv" << "gif" << "m05" << "00z";
        QTest::newRow("stem with a slash") << "a/b" << "gif" << "m05" << "00z";
        QTest::newRow("type with a backslash") << "fcst" << "gif\\x" << "m05" << "00z";
        QTest::newRow("sector with a slash") << "fcst" << "gif" << "/etc" << "00z";
        QTest::newRow("no sector yet") << "fcst" << "gif" << "" << "00z";
        QTest::newRow("run with a slash") << "fcst" << "gif" << "m05" << "0/z";
    }
    void namesThatAreNoPlainFileNames()
    {
        QFETCH(QString, file);
        QFETCH(QString, type);
        QFETCH(QString, sector);
        QFETCH(QString, model);
        Products();
        State().Player.CurrentSector = sector;
        State().Player.ProductModel = model;
        // Single images carry no run.
        const QStringList codes = model == "00z" ? QStringList{"0", "3", "4"} : QStringList{"3", "4"};
        for (const QString &code : codes) {
            QVERIFY(!EndsSilently([&] { ListProductFrames(code, "3", file, type, 0); }));
            // Nothing may be written before the names are checked. The loop relies on this too,
            // since the entries are not set back to "old" between codes.
            QCOMPARE(Written(), QStringList{});
        }
    }

    // A kept copy is shown again within 6 hours of its file time, either way.
    void freshCopyWindow_data()
    {
        QTest::addColumn<qint64>("ageSeconds");
        QTest::addColumn<bool>("fresh");
        // The LL suffix gives the values the column's qint64 type; Qt Test rejects a row whose
        // type differs from its column.
        QTest::newRow("just written") << 0LL << true;
        QTest::newRow("5 hours old") << 5 * 3600LL << true;
        QTest::newRow("exactly 6 hours old") << 21600LL << true;
        QTest::newRow("a second more") << 21601LL << false;
        QTest::newRow("7 hours old") << 7 * 3600LL << false;
        // A negative age puts the present time before the file's own time.
        QTest::newRow("dated 5 hours ahead") << -5 * 3600LL << true;
        QTest::newRow("dated 7 hours ahead") << -7 * 3600LL << false;
    }
    void freshCopyWindow()
    {
        QFETCH(qint64, ageSeconds);
        QFETCH(bool, fresh);
        QTemporaryDir dir;
        const QString path = dir.filePath("fcst.m05.00z.006.gif");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("GIF89a");
        file.close();
        const QDateTime written = QDateTime(QDate(2025, 7, 15), QTime(12, 0), Qt::UTC);
        // The file is closed after writing and opened again, so that no buffered write can change
        // the modification time once it is set. ReadWrite keeps the contents.
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(written, QFileDevice::FileModificationTime));
        file.close();
        QCOMPARE(IsFreshFrameCopy(path, written.addSecs(ageSeconds)), fresh);
        QVERIFY(!IsFreshFrameCopy(dir.filePath("missing.gif"), written));
    }

    void locationMarkCorner()
    {
        Products();
        double X = 0;
        double Y = 0;
        LatLongToXY(-87.65, 41.85, X, Y);
        PlayerState &p = State().Player;
        p.MapImageWidth = QStringLiteral("554");
        p.MapImageHeight = QStringLiteral("385");
        // 1000 map metres per pixel; the place lies at pixel (100, 50) of the map image.
        p.MapXMin = X - 100000;
        p.MapXMax = p.MapXMin + 554000;
        p.MapYMax = Y + 50000;
        p.MapYMin = p.MapYMax - 385000;
        // The place lies 100000 m right of MapXMin and 50000 m below MapYMax, so at pixel (100,
        // 50), with y counted downwards. The corner is 3 pixels less each way, (97, 47), which
        // centres the mark on the place.
        const QPointF corner = LocationMarkCorner(-87.65, 41.85);
        QVERIFY(qAbs(corner.x() - 97) < 1e-6);
        QVERIFY(qAbs(corner.y() - 47) < 1e-6);

        // Without an image width there is no scale, so the call must fail rather than return a
        // point.
        p.MapImageWidth.clear();
        QVERIFY(!EndsSilently([] { LocationMarkCorner(-87.65, 41.85); }));
        // The width is restored so that the map's zero extent is the only cause of the second
        // failure.
        p.MapImageWidth = QStringLiteral("554");
        p.MapXMax = p.MapXMin;
        QVERIFY(!EndsSilently([] { LocationMarkCorner(-87.65, 41.85); }));
    }
};

QTEST_GUILESS_MAIN(TestProductFrames)
#include "tst_productframes.moc"
