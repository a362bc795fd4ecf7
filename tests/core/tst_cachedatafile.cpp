/*
 * Tests the weather cache skyv.dat, which WriteDataFile fills from the global State() and
 * ReadDataFile loads back into it. A typical test fills the state with FillState, writes, then
 * resets the state or alters the file, reads again, and compares memory, file bytes and folder
 * entries. A value is found by its line number alone, so AppPath and LocationIndexMax must be set
 * before a read as well as before a write. A read that runs out of lines keeps the values it got
 * but clears the time stamps, while a failed write must leave the old file as it was.
 */
#include "core/CacheDataFile.h"
#include "core/RuntimeError.h"
#include "core/WeatherState.h"
#include "tests/support/RenameWatch.h"
#include "tests/support/SyncCounter.h"
#include "tests/support/TinyDisk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// Lines the file holds per location: 16 current conditions, 67 hourly periods of 13 lines, 25
// extended periods of 10 and 6 almanac lines, so 16 + 871 + 250 + 6 = 1143. A change to the layout
// must change this number too.
constexpr int LinesPerSlot = 1143;

// Fills every field written to the file with a text naming where it belongs, so a value on
// the wrong line shows at once. Spare fields stay empty: nothing ever writes them.
void FillState(int lastSlot)
{
    WeatherState &s = State();
    // LocationIndexMax is the last slot's index kept as text, not a count: "4" stands for five
    // locations.
    s.LocationIndexMax = QString::number(lastSlot);
    for (int i = 0; i <= lastSlot; ++i) {
        const QString c = QStringLiteral("c%1.").arg(i);
        CurrentObservation &o = s.CurrentObservations[i];
        o.ObsTimeLocal = c + "ObsTimeLocal"; o.ObsTimeServer = c + "ObsTimeServer";
        o.City = c + "City"; o.State = c + "State"; o.Lt = c + "Lt"; o.Desc = c + "Desc";
        o.Icon = c + "Icon"; o.Tf = c + "Tf"; o.Df = c + "Df"; o.At = c + "At"; o.Rh = c + "Rh";
        o.Ws = c + "Ws"; o.Wd = c + "Wd"; o.Vi = c + "Vi"; o.Slp = c + "Slp";
        for (int j = 0; j < HourlySlots; ++j) {
            const QString h = QStringLiteral("h%1.%2.").arg(i).arg(j);
            HourlyForecastSlot &p = s.HourlyForecasts[i][j];
            p.Ut = h + "Ut"; p.Lt = h + "Lt"; p.Desc = h + "Desc"; p.Icon = h + "Icon";
            p.Tf = h + "Tf"; p.Df = h + "Df"; p.Rh = h + "Rh"; p.Wd = h + "Wd"; p.Ws = h + "Ws";
            p.At = h + "At"; p.Rn = h + "Rn"; p.Sn = h + "Sn";
        }
        for (int j = 0; j < ExtendedSlots; ++j) {
            const QString x = QStringLiteral("x%1.%2.").arg(i).arg(j);
            ExtendedForecastSlot &p = s.ExtendedForecasts[i][j];
            p.Ut = x + "Ut"; p.Desc = x + "Desc"; p.Icon = x + "Icon"; p.Th = x + "Th";
            p.Tl = x + "Tl"; p.Rn = x + "Rn"; p.Sn = x + "Sn"; p.Wd = x + "Wd"; p.Ws = x + "Ws";
        }
        const QString a = QStringLiteral("a%1.").arg(i);
        AlmanacRecord &r = s.AlmanacRecords[i];
        r.AverageHigh = a + "AverageHigh"; r.AverageLow = a + "AverageLow";
        r.SunRise = a + "SunRise"; r.SunSet = a + "SunSet"; r.MoonRise = a + "MoonRise";
        r.MoonSet = a + "MoonSet";
    }
    // The frame addresses are not kept per location, so they are filled once, outside the slot
    // loop, although the file repeats them in each slot's hourly block.
    for (int j = 0; j < FrameSlots; ++j)
        s.FrameUrls[j] = QStringLiteral("http://img/frame%1.gif").arg(j);
}

// Everything the file carries, as one comparable list.
QStringList CachedValues(int lastSlot)
{
    // The Spare fields are listed too, so a read that put a neighbour's value into one would show.
    // The frame addresses come last here, unlike in the file; the order only has to be the same
    // for the two lists being compared.
    const WeatherState &s = State();
    QStringList v;
    for (int i = 0; i <= lastSlot; ++i) {
        const CurrentObservation &o = s.CurrentObservations[i];
        v << o.ObsTimeLocal << o.ObsTimeServer << o.City << o.State << o.Lt << o.Desc << o.Icon
          << o.Tf << o.Df << o.At << o.Rh << o.Ws << o.Spare << o.Wd << o.Vi << o.Slp;
        for (const HourlyForecastSlot &p : s.HourlyForecasts[i])
            v << p.Ut << p.Lt << p.Desc << p.Icon << p.Tf << p.Df << p.Rh << p.Wd << p.Ws << p.At
              << p.Rn << p.Sn;
        for (const ExtendedForecastSlot &p : s.ExtendedForecasts[i])
            v << p.Ut << p.Spare << p.Desc << p.Icon << p.Th << p.Tl << p.Rn << p.Sn << p.Wd
              << p.Ws;
        const AlmanacRecord &r = s.AlmanacRecords[i];
        v << r.AverageHigh << r.AverageLow << r.SunRise << r.SunSet << r.MoonRise << r.MoonSet;
    }
    for (const QString &url : s.FrameUrls)
        v << url;
    return v;
}

// Gives an empty array both for an empty file and for one that cannot be opened. Tests that
// compare two results therefore check first that the old content has the expected number of lines,
// or two failed reads would pass as equal.
QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteBytes(const QString &path, const QByteArray &bytes)
{
    // The bytes replace the whole content and reach the file at the latest when `file` goes out of
    // scope, so a ReadDataFile after this call sees them. A failed check here returns from this
    // helper, not from the calling test.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The file's lines, 1-based as a text editor shows them (entry 0 unused). Fails when a line
// is not ended by CR LF or a bare CR or LF hides inside one.
QList<QByteArray> FileLines(const QString &path)
{
    const QByteArray bytes = FileBytes(path);
    // QVERIFY leaves the function with a plain return, which a function returning a list cannot
    // contain, so each check sits in a void lambda of its own. After a failure the test is marked
    // failed but the splitting goes on.
    [&] { QVERIFY(bytes.isEmpty() || bytes.endsWith("\r\n")); }();
    // Splitting "a\r\nb\r\n" gives "a\r", "b\r" and an empty rest after the last LF. That rest is
    // no line and is dropped.
    QList<QByteArray> lines = bytes.split('\n');
    lines.removeLast();
    for (QByteArray &line : lines) {
        [&] { QVERIFY2(line.endsWith('\r'), line.constData()); }();
        line.chop(1);
        [&] { QVERIFY2(!line.contains('\r'), line.constData()); }();
    }
    // The empty entry makes indexes equal line numbers, so callers take size() - 1 as the number
    // of lines and must drop entry 0 before joining the list again.
    lines.prepend(QByteArray());
    return lines;
}

int ModeOf(const QString &path)
{
    struct stat info;
    // The mask removes the file type and keeps the permission bits with setuid, setgid and sticky.
    // The -1 for a failed stat equals no mode, so a missing file cannot pass for a private one.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

QStringList DirEntries(const QString &path)
{
    // Hidden entries are included so that a leftover temporary file with a leading dot shows up
    // too. The list comes sorted by name, which the comparisons with more than one entry rely on.
    return QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

} // namespace

// Qt Test calls init before and cleanup after each test on this one object, so the tests share
// m_dir and depend on init to empty it. A slot ending in _data supplies the rows for the test of
// the same name.
class TestCacheDataFile : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Where the cache lies while AppPath is m_dir. Tests that move AppPath elsewhere ask
    // CacheDataFilePath() instead.
    QString m_path;

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        for (const QString &entry : DirEntries(m_dir.path())) {
            QFile::setPermissions(m_dir.filePath(entry), QFile::ReadOwner | QFile::WriteOwner);
            // An entry may be a folder, as pathIsAFolder leaves one. This call removes a folder
            // and does nothing for a plain file, which the next line then removes.
            QDir(m_dir.filePath(entry)).removeRecursively();
            QFile::remove(m_dir.filePath(entry));
        }
        QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The reset comes first, so that it cannot take away the AppPath set after it.
        State().reset();
        State().AppPath = m_dir.path();
        m_path = m_dir.filePath("skyv.dat");
    }
    void cleanup()
    {
        // The rename hooks go first, so a write still on its way is not made to fail by a finished
        // test. Waiting for it afterwards keeps it from putting a file into the folder once the
        // next init has emptied it.
        StopWatchingRenames();
        FinishBackgroundWrites();
    }

    // The cache is AppPath's skyv.dat: written there whatever the working folder, and read
    // from there only.
    void fileLivesInAppPath()
    {
        QTemporaryDir elsewhere;
        const QString working = QDir::currentPath();
        QVERIFY(QDir::setCurrent(elsewhere.path()));
        FillState(0);
        WriteDataFile();
        // The working folder is put back before the first check, because a failed check returns at
        // once and would leave later tests in a temporary folder that is already deleted.
        QDir::setCurrent(working);
        QCOMPARE(DirEntries(m_dir.path()), QStringList{QStringLiteral("skyv.dat")});
        QVERIFY(DirEntries(elsewhere.path()).isEmpty());

        // Another AppPath has no cache of its own; the first one is untouched by that.
        State().reset();
        // A read needs a usable slot count even where there is no file; without one it throws.
        State().LocationIndexMax = QStringLiteral("0");
        State().AppPath = elsewhere.path();
        ReadDataFile();
        QCOMPARE(State().CurrentObservations[0].City, QString());
        State().AppPath = m_dir.path();
        ReadDataFile();
        QCOMPARE(State().CurrentObservations[0].City, QStringLiteral("c0.City"));
    }

    // Which locations the file on disk holds the weather of (their zip codes, slot by slot):
    // known once it is written or read whole, not while a write of it is on its way, kept when
    // a write fails, none once the file is deleted or forgotten.
    void knowsWhichLocationsItHolds()
    {
        FillState(1);
        // A reference into the state: assigning to it changes slot 1's zip code at once. After the
        // reset further down the code is set through State() again.
        QString &second = State().LocationProfiles[1][Profile::ZipCode];
        State().LocationProfiles[0][Profile::ZipCode] = QStringLiteral("60601");
        second = QStringLiteral("85004");
        QVERIFY(!DataFileHoldsTheLocations());
        QCOMPARE(WriteDataFile(), CacheWrite::Written);
        QVERIFY(DataFileHoldsTheLocations());
        // The list is now 60601, 60601 while the file holds 60601, 85004. The comparison goes slot
        // by slot, so a zip code that is in the file but in another slot does not count.
        second = QStringLiteral("60601");
        QVERIFY(!DataFileHoldsTheLocations());
        second = QStringLiteral("85004");
        // With only slot 0 left, the list is the start of the one the file holds. The number of
        // locations has to match as well.
        State().LocationIndexMax = QStringLiteral("0");
        QVERIFY(!DataFileHoldsTheLocations());
        State().LocationIndexMax = QStringLiteral("1");
        QVERIFY(DataFileHoldsTheLocations());

        WriteDataFileInBackground();
        QVERIFY(!DataFileHoldsTheLocations());
        FinishBackgroundWrites();
        QVERIFY(DataFileHoldsTheLocations());

        // Makes renames onto skyv.dat fail, the step that would put a new file in place of the old
        // one.
        FailRenamesOnto(QStringLiteral("skyv.dat"));
        second = QStringLiteral("02134");
        // Starts with a value other than the expected one, so the check below also fails if the
        // callback is never called.
        CacheWrite skipped = CacheWrite::Written;
        WriteDataFileInBackground([&](CacheWrite written) { skipped = written; }, RefusedBackgroundWrite());
        FinishBackgroundWrites();
        QCOMPARE(skipped, CacheWrite::Skipped);
        // A background write and a direct one both fail at the rename. Together with the skipped
        // one, three attempts to store 60601, 02134 leave the file holding 60601, 85004.
        WriteDataFileInBackground();
        FinishBackgroundWrites();
        QCOMPARE(WriteDataFile(), CacheWrite::Failed);
        StopWatchingRenames();
        QVERIFY(!DataFileHoldsTheLocations());
        second = QStringLiteral("85004");
        QVERIFY(DataFileHoldsTheLocations());

        State().reset();
        State().AppPath = m_dir.path();
        State().LocationIndexMax = QStringLiteral("1");
        State().LocationProfiles[0][Profile::ZipCode] = QStringLiteral("60601");
        State().LocationProfiles[1][Profile::ZipCode] = QStringLiteral("85004");
        // The zip codes are set before the read because the file does not name its places: what is
        // read counts as the weather of the locations listed at that moment.
        ReadDataFile();
        QVERIFY(DataFileHoldsTheLocations());
        KillDataFile();
        QVERIFY(!DataFileHoldsTheLocations());
    }

    // A file not taken is forgotten as a damaged one is: its stamps and the observation stamps
    // cleared, so everything is downloaded again, and the file deleted, unread.
    void forgottenFileIsNotRead()
    {
        FillState(1);
        State().ModelLocal = State().ModelServer = QStringLiteral("7/15/2025 6:00:00 PM");
        QCOMPARE(WriteDataFile(), CacheWrite::Written);
        // Differs from the value just written. Had ForgetDataFile read the file before deleting
        // it, the city would be "c1.City" again.
        State().CurrentObservations[1].City = QStringLiteral("held");
        ForgetDataFile();
        QCOMPARE(State().ModelLocal, QString());
        QCOMPARE(State().ModelServer, QString());
        for (int slot : {0, 1}) {
            QCOMPARE(State().CurrentObservations[slot].ObsTimeLocal, QString());
            QCOMPARE(State().CurrentObservations[slot].ObsTimeServer, QString());
        }
        QCOMPARE(State().CurrentObservations[1].City, QStringLiteral("held"));
        QVERIFY(!QFile::exists(m_path));
        QVERIFY(!DataFileHoldsTheLocations());
    }

    // The cache holds the user's places: only the user may read it, also when an earlier
    // version left it readable for everyone.
    void fileIsPrivate()
    {
        FillState(0);
        WriteDataFile();
        QCOMPARE(ModeOf(m_path), 0600);
        // Opens the file to all readers, so the next write must not carry the old file's mode over
        // to the new one.
        QVERIFY(::chmod(QFile::encodeName(m_path).constData(), 0644) == 0);
        WriteDataFile();
        QCOMPARE(ModeOf(m_path), 0600);
    }

    // The downloaded weather the next start begins with is on the disk once the write returns.
    void writeWaitsForTheDisk()
    {
        FillState(0);
        // The counter runs on through the whole program, so only its rise during the write says
        // something. How many syncs a write makes is left open.
        const int syncs = SyncCalls();
        WriteDataFile();
        QVERIFY(SyncCalls() > syncs);
    }

    // A really full disk (a tiny file system filled up): the old cache stays whole.
    void fullDiskKeepsTheCache()
    {
        TinyDisk disk(512);
        if (!disk.mounted())
            QSKIP(qPrintable("no tiny disk: " + disk.failure()));
        State().AppPath = disk.path();
        FillState(0);
        WriteDataFile();
        const QByteArray old = FileBytes(CacheDataFilePath());
        // Makes sure the first write really filled the file, as FileBytes returns an empty array
        // when it cannot read.
        QCOMPARE(old.count('\n'), LinesPerSlot);
        QVERIFY(disk.fill());

        State().CurrentObservations[0].City = QStringLiteral("changed");
        WriteDataFile();
        QCOMPARE(FileBytes(CacheDataFilePath()), old);
        // "filler" is what the filling left on the disk; beside it only the cache may remain, with
        // no half-written temporary file.
        QCOMPARE(DirEntries(disk.path()), (QStringList{QStringLiteral("filler"), QStringLiteral("skyv.dat")}));
    }

    void writtenLayout_data()
    {
        QTest::addColumn<int>("lastSlot");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("text");
        // One location: 16 current-condition lines, then 13 lines per hourly period
        // (lines 17-887), 10 per extended period (888-1137), the almanac (1138-1143).
        QTest::newRow("1: first line") << 0 << 1 << "c0.ObsTimeLocal";
        QTest::newRow("1: observation Spare") << 0 << 13 << "";
        QTest::newRow("1: last current line") << 0 << 16 << "c0.Slp";
        QTest::newRow("1: period 0 Ut") << 0 << 17 << "h0.0.Ut";
        QTest::newRow("1: period 0 Sn") << 0 << 28 << "h0.0.Sn";
        QTest::newRow("1: FrameUrls(0)") << 0 << 29 << "http://img/frame0.gif";
        QTest::newRow("1: period 1 Ut") << 0 << 30 << "h0.1.Ut";
        QTest::newRow("1: period 66 At") << 0 << 884 << "h0.66.At";
        QTest::newRow("1: FrameUrls(66)") << 0 << 887 << "http://img/frame66.gif";
        QTest::newRow("1: extended 0 Ut") << 0 << 888 << "x0.0.Ut";
        QTest::newRow("1: extended Spare") << 0 << 889 << "";
        QTest::newRow("1: extended 0 Th") << 0 << 892 << "x0.0.Th";
        QTest::newRow("1: extended 24 Ws") << 0 << 1137 << "x0.24.Ws";
        QTest::newRow("1: AverageHigh") << 0 << 1138 << "a0.AverageHigh";
        QTest::newRow("1: MoonSet") << 0 << 1143 << "a0.MoonSet";
        // Five locations: section 1 is lines 1-80, section 2 81-5685, section 3 5686-5715.
        QTest::newRow("5: slot 1 ObsTimeLocal") << 4 << 17 << "c1.ObsTimeLocal";
        QTest::newRow("5: slot 4 Slp") << 4 << 80 << "c4.Slp";
        QTest::newRow("5: slot 0 period 0 Ut") << 4 << 81 << "h0.0.Ut";
        QTest::newRow("5: slot 0 FrameUrls(0)") << 4 << 93 << "http://img/frame0.gif";
        QTest::newRow("5: slot 0 extended 24 Ws") << 4 << 1201 << "x0.24.Ws";
        QTest::newRow("5: slot 1 period 0 Ut") << 4 << 1202 << "h1.0.Ut";
        QTest::newRow("5: slot 1 FrameUrls(0)") << 4 << 1214 << "http://img/frame0.gif";
        // A slot's block in section 2 has 871 + 250 = 1121 lines. Two blocks and three periods of
        // 13 are passed, and Desc is the third field, so the line is 81 + 2242 + 39 + 2 = 2364.
        QTest::newRow("5: slot 2 period 3 Desc") << 4 << 81 + 2 * 1121 + 3 * 13 + 2 << "h2.3.Desc";
        QTest::newRow("5: slot 4 FrameUrls(66)") << 4 << 81 + 4 * 1121 + 870 << "http://img/frame66.gif";
        QTest::newRow("5: slot 4 extended 24 Ws") << 4 << 5685 << "x4.24.Ws";
        QTest::newRow("5: slot 0 AverageHigh") << 4 << 5686 << "a0.AverageHigh";
        QTest::newRow("5: slot 2 SunSet") << 4 << 5686 + 12 + 3 << "a2.SunSet";
        QTest::newRow("5: slot 4 MoonSet") << 4 << 5715 << "a4.MoonSet";
    }
    void writtenLayout()
    {
        QFETCH(int, lastSlot);
        QFETCH(int, line);
        QFETCH(QString, text);
        FillState(lastSlot);
        WriteDataFile();
        const QList<QByteArray> lines = FileLines(m_path);
        // Entry 0 of the list is no line, hence the - 1.
        QCOMPARE(lines.size() - 1, (lastSlot + 1) * LinesPerSlot);
        QCOMPARE(QString::fromLatin1(lines.at(line)), text);
    }

    void roundTrip_data()
    {
        QTest::addColumn<int>("lastSlot");
        QTest::newRow("one location") << 0;
        QTest::newRow("three locations") << 2;
        QTest::newRow("five locations") << 4;
    }
    void roundTrip()
    {
        QFETCH(int, lastSlot);
        FillState(lastSlot);
        State().ModelLocal = QStringLiteral("model stamp");
        // The long dash exists in Windows-1252 but not in Latin-1, so the value survives only if
        // the write and the read both use the right code page.
        State().HourlyForecasts[lastSlot][5].Desc = QStringLiteral("Chance of Rain 30% – Mayagüez");
        const QStringList written = CachedValues(lastSlot);
        WriteDataFile();

        State().reset();
        State().AppPath = m_dir.path();
        State().LocationIndexMax = QString::number(lastSlot);
        // The model stamp is not part of the file. It is set again as a start would have it, to
        // show that reading a whole file leaves it alone.
        State().ModelLocal = QStringLiteral("model stamp");
        ReadDataFile();
        QCOMPARE(CachedValues(lastSlot), written);
        QCOMPARE(State().ModelLocal, QStringLiteral("model stamp"));
        QVERIFY(QFile::exists(m_path));
    }

    void textIsWindows1252()
    {
        FillState(0);
        State().CurrentObservations[0].City = QStringLiteral("Mayagüez");
        WriteDataFile();
        QCOMPARE(FileLines(m_path).at(3), QByteArray("Mayag\xfc" "ez"));
    }

    // Each slot's block carries its own copy of the frame addresses, but the state has one list.
    // The read goes through the slots in order, so the last slot's copy is the one that stays.
    void lastSlotsFrameUrlsRemain()
    {
        FillState(1);
        WriteDataFile();
        QList<QByteArray> lines = FileLines(m_path);
        lines[32 + 3 * 13 + 13] = "slot 0 copy";            // FrameUrls(3) in slot 0's block
        lines[32 + 1121 + 3 * 13 + 13] = "slot 1 copy";     // and in slot 1's
        // Without dropping the unused entry 0 the file would begin with an empty line, and each
        // value would be read one line off.
        lines.removeFirst();
        WriteBytes(m_path, lines.join("\r\n") + "\r\n");
        ReadDataFile();
        QCOMPARE(State().FrameUrls[3], QStringLiteral("slot 1 copy"));
        QCOMPARE(State().FrameUrls[4], QStringLiteral("http://img/frame4.gif"));
    }

    // Each break character becomes one blank, so CR LF leaves two and a text of three break
    // characters leaves three. The pair is not treated as one break.
    void lineBreaksInValues_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("stored");
        QTest::newRow("CR LF") << "Partly\r\nCloudy" << "Partly  Cloudy";
        QTest::newRow("LF") << "Partly\nCloudy" << "Partly Cloudy";
        QTest::newRow("CR") << "Partly\rCloudy" << "Partly Cloudy";
        QTest::newRow("only breaks") << "\n\r\n" << "   ";
    }
    void lineBreaksInValues()
    {
        QFETCH(QString, value);
        QFETCH(QString, stored);
        FillState(1);
        // The value goes into section 1, into section 2 and into a frame address, which is written
        // once per slot. A break kept in any of them would add a line and shift what follows.
        State().CurrentObservations[0].Desc = value;
        State().HourlyForecasts[0][0].Ut = value;
        State().FrameUrls[0] = value;
        WriteDataFile();

        const QList<QByteArray> lines = FileLines(m_path);
        QCOMPARE(lines.size() - 1, 2 * LinesPerSlot);
        QCOMPARE(QString::fromLatin1(lines.at(6)), stored);
        QCOMPARE(QString::fromLatin1(lines.at(7)), QStringLiteral("c0.Icon"));

        State().reset();
        State().AppPath = m_dir.path();
        State().LocationIndexMax = QStringLiteral("1");
        ReadDataFile();
        QCOMPARE(State().CurrentObservations[0].Desc, stored);
        QCOMPARE(State().HourlyForecasts[0][0].Ut, stored);
        QCOMPARE(State().HourlyForecasts[0][0].Lt, QStringLiteral("h0.0.Lt"));
        QCOMPARE(State().FrameUrls[0], stored);
        // This is the last line of the file, so it is right only if nothing before it has shifted.
        QCOMPARE(State().AlmanacRecords[1].MoonSet, QStringLiteral("a1.MoonSet"));
        QCOMPARE(State().CurrentObservations[1].ObsTimeLocal, QStringLiteral("c1.ObsTimeLocal"));
    }

    // A file cut inside section 2 (slot 0, hourly period 10, field Icon).
    void cutFile_data()
    {
        QTest::addColumn<bool>("midLine");
        QTest::newRow("cut after a line end") << false;
        QTest::newRow("cut inside a line") << true;
    }
    void cutFile()
    {
        QFETCH(bool, midLine);
        FillState(1);
        WriteDataFile();
        const QList<QByteArray> lines = FileLines(m_path);
        // 32 lines of section 1, ten whole periods and three fields of the eleventh make 165
        // lines. The next one would be Icon.
        const int keep = 32 + 10 * 13 + 3;  // up to h0.10.Desc
        QByteArray cut = lines.mid(1, keep).join("\r\n") + "\r\n";
        if (midLine)
            cut += "h0.10.Ic";

        State().reset();
        State().AppPath = m_dir.path();
        State().LocationIndexMax = QStringLiteral("1");
        // Stamps that are not empty beforehand, so the checks below prove that the read cleared
        // them.
        State().ModelLocal = QStringLiteral("12/17/2026 6:00:00 AM");
        State().ModelServer = QStringLiteral("12/17/2026 6:00:00 AM");
        WriteBytes(m_path, cut);
        ReadDataFile();

        const WeatherState &s = State();
        QCOMPARE(s.ModelLocal, QString());
        QCOMPARE(s.ModelServer, QString());
        // Section 1 was read whole, yet the stamps of both slots are cleared. The other values
        // stay, as Slp shows; without its stamp an observation counts as not held and is
        // downloaded again.
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(s.CurrentObservations[i].ObsTimeLocal, QString());
            QCOMPARE(s.CurrentObservations[i].ObsTimeServer, QString());
            QCOMPARE(s.CurrentObservations[i].Slp, QStringLiteral("c%1.Slp").arg(i));
        }
        QCOMPARE(s.HourlyForecasts[0][0].Ut, QStringLiteral("h0.0.Ut"));
        // The address closing period 9 lies before the cut. The one closing period 10 lies after
        // it and stays empty.
        QCOMPARE(s.FrameUrls[9], QStringLiteral("http://img/frame9.gif"));
        QCOMPARE(s.HourlyForecasts[0][10].Desc, QStringLiteral("h0.10.Desc"));
        // A last line without its line end is taken as far as it goes, here "h0.10.Ic", and does
        // not make the file count as whole.
        QCOMPARE(s.HourlyForecasts[0][10].Icon, midLine ? QStringLiteral("h0.10.Ic") : QString());
        QCOMPARE(s.HourlyForecasts[0][10].Tf, QString());
        QCOMPARE(s.FrameUrls[10], QString());
        QCOMPARE(s.ExtendedForecasts[0][0].Ut, QString());
        QCOMPARE(s.AlmanacRecords[0].AverageHigh, QString());
        // The damaged file is deleted, so a later start does not read it again.
        QVERIFY(!QFile::exists(m_path));
    }

    void noFile()
    {
        State().LocationIndexMax = QStringLiteral("2");
        State().ModelLocal = QStringLiteral("m");
        State().ModelServer = QStringLiteral("m");
        // Stamps go into slots past LocationIndexMax as well, to show below that the read leaves
        // those alone.
        for (int i = 0; i < LocationSlots; ++i) {
            State().CurrentObservations[i].ObsTimeLocal = QStringLiteral("o");
            State().CurrentObservations[i].ObsTimeServer = QStringLiteral("o");
        }
        ReadDataFile();
        QCOMPARE(State().ModelLocal, QString());
        QCOMPARE(State().ModelServer, QString());
        for (int i = 0; i <= 2; ++i)
            QCOMPARE(State().CurrentObservations[i].ObsTimeLocal, QString());
        // Slots past LocationIndexMax are not the file's business.
        QCOMPARE(State().CurrentObservations[3].ObsTimeServer, QStringLiteral("o"));
        QCOMPARE(State().CurrentObservations[0].City, QString());
        // Reading must not create a file either.
        QVERIFY(DirEntries(m_dir.path()).isEmpty());
    }

    void fileForFewerSlots()
    {
        FillState(0);
        WriteDataFile();
        State().LocationIndexMax = QStringLiteral("1");
        ReadDataFile();
        QCOMPARE(State().CurrentObservations[0].ObsTimeLocal, QString());
        QCOMPARE(State().CurrentObservations[1].ObsTimeLocal, QString());
        QCOMPARE(State().CurrentObservations[0].City, QStringLiteral("c0.City"));
        QVERIFY(!QFile::exists(m_path));
    }

    void extraLinesIgnored()
    {
        FillState(0);
        WriteDataFile();
        // Lines after the last one needed do not count as damage: the stamps stay and so does the
        // file.
        WriteBytes(m_path, FileBytes(m_path) + "extra\r\nlines\r\n");
        State().reset();
        State().AppPath = m_dir.path();
        State().LocationIndexMax = QStringLiteral("0");
        State().ModelServer = QStringLiteral("m");
        ReadDataFile();
        QCOMPARE(State().CurrentObservations[0].ObsTimeLocal, QStringLiteral("c0.ObsTimeLocal"));
        QCOMPARE(State().AlmanacRecords[0].MoonSet, QStringLiteral("a0.MoonSet"));
        QCOMPARE(State().ModelServer, QStringLiteral("m"));
        QVERIFY(QFile::exists(m_path));
    }

    // Without a usable slot count the stamps of the slots cannot be cleared: the error
    // reaches the caller, the model stamps are already cleared, and the file stays.
    void unusableLocationIndexMaxOnRead_data()
    {
        QTest::addColumn<QString>("locationIndexMax");
        QTest::addColumn<bool>("withFile");
        QTest::newRow("empty, with file") << "" << true;
        QTest::newRow("empty, no file") << "" << false;
        QTest::newRow("not a number") << "two" << true;
    }
    void unusableLocationIndexMaxOnRead()
    {
        QFETCH(QString, locationIndexMax);
        QFETCH(bool, withFile);
        FillState(0);
        // The file is written while LocationIndexMax is still usable, as a write with the bad
        // value would produce none.
        if (withFile)
            WriteDataFile();
        State().LocationIndexMax = locationIndexMax;
        State().ModelLocal = QStringLiteral("m");
        State().ModelServer = QStringLiteral("m");
        QVERIFY_THROWS_EXCEPTION(RuntimeError, ReadDataFile());
        QCOMPARE(State().ModelLocal, QString());
        QCOMPARE(State().ModelServer, QString());
        // The exception came before any observation stamp was cleared.
        QCOMPARE(State().CurrentObservations[0].ObsTimeLocal, QStringLiteral("c0.ObsTimeLocal"));
        QCOMPARE(QFile::exists(m_path), withFile);
    }

    void readWithSlotPastTable()
    {
        FillState(4);
        WriteDataFile();
        // Doubling the file gives 11430 lines, more than the 6858 that six slots need, so the slot
        // number causes the exception and not an early end of the file.
        WriteBytes(m_path, FileBytes(m_path) + FileBytes(m_path));
        State().LocationIndexMax = QStringLiteral("5");
        QVERIFY_THROWS_EXCEPTION(RuntimeError, ReadDataFile());
        // The slots that do exist have lost their stamps although the read ended in an exception.
        QCOMPARE(State().CurrentObservations[4].ObsTimeLocal, QString());
    }

    // Every failed write leaves the previous file byte for byte and no stray temporary file.
    void failedWriteKeepsOldFile_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::newRow("LocationIndexMax empty") << "empty";
        QTest::newRow("LocationIndexMax not a number") << "text";
        QTest::newRow("slot past the table") << "slot";
        QTest::newRow("disk full") << "full";
        QTest::newRow("read-only folder") << "readonly";
    }
    void failedWriteKeepsOldFile()
    {
        QFETCH(QString, failure);
        FillState(4);
        WriteDataFile();
        const QByteArray old = FileBytes(m_path);
        QCOMPARE(old.count('\n'), 5 * LinesPerSlot);
        // A write that went through in spite of the failure would change the bytes compared at the
        // end.
        State().CurrentObservations[0].City = QStringLiteral("changed");

        if (failure == "empty")
            State().LocationIndexMax.clear();
        else if (failure == "text")
            State().LocationIndexMax = QStringLiteral("abc");
        else if (failure == "slot")
            State().LocationIndexMax = QStringLiteral("6");

        if (failure == "full") {
            // A file-size limit makes the write fail part-way, as a full disk would.
            std::signal(SIGXFSZ, SIG_IGN);
            // SIGXFSZ would end the program by default; with the signal ignored, the write past
            // the limit returns an error. The old limits are kept here to be put back.
            rlimit saved{};
            getrlimit(RLIMIT_FSIZE, &saved);
            rlimit small = saved;
            // Only the soft limit is lowered, so it can be raised again without special rights.
            // The file has 5715 lines with at least two bytes each, well above 4096 bytes.
            small.rlim_cur = 4096;
            QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
            WriteDataFile();
            // Put back before the checks, since the limit binds each file the process writes and a
            // failed check returns at once.
            setrlimit(RLIMIT_FSIZE, &saved);
        } else if (failure == "readonly") {
            QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::ExeOwner);
            QFile probe(m_dir.filePath("probe"));
            // Root may write into the folder whatever its permissions. Creating a probe file finds
            // that out, and the case is then skipped, because the write would succeed.
            const bool stillWritable = probe.open(QIODevice::WriteOnly);
            if (stillWritable)
                probe.remove();
            else
                WriteDataFile();
            // The rights come back before the skip or a failed check can leave the function; init
            // could not empty a read-only folder for the next test.
            QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            if (stillWritable)
                QSKIP("permissions do not bind this user (root)");
        } else {
            WriteDataFile();
        }

        QCOMPARE(FileBytes(m_path), old);
        QCOMPARE(DirEntries(m_dir.path()), QStringList{QStringLiteral("skyv.dat")});
    }

    // A folder of the cache's name is in the way. The write cannot replace it and must clean up
    // its temporary file, and the read treats it like a missing file: the stamps are cleared and
    // the folder stays.
    void pathIsAFolder()
    {
        QVERIFY(QDir(m_dir.path()).mkdir("skyv.dat"));
        FillState(0);
        WriteDataFile();
        QVERIFY(QFileInfo(m_path).isDir());
        QCOMPARE(DirEntries(m_dir.path()), QStringList{QStringLiteral("skyv.dat")});

        State().ModelLocal = QStringLiteral("m");
        ReadDataFile();
        QCOMPARE(State().ModelLocal, QString());
        QCOMPARE(State().CurrentObservations[0].ObsTimeLocal, QString());
        QVERIFY(QFileInfo(m_path).isDir());
    }

    // The write neither creates the missing folder nor puts the cache somewhere else.
    void missingAppPathFolder()
    {
        State().AppPath = m_dir.filePath("gone");
        FillState(0);
        WriteDataFile();
        QVERIFY(!QFile::exists(CacheDataFilePath()));
        QVERIFY(DirEntries(m_dir.path()).isEmpty());
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestCacheDataFile)
#include "tst_cachedatafile.moc"
