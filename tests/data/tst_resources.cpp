/*
 * Checks what LayOutResources puts into the program's folder and what it does with files already
 * there. initTestCase lays out one shared set, and the tests of names, picture sizes, button
 * states and sound only read it through m_appPath. The tests that plant, cut or remove files work
 * in temporary folders of their own, so the shared set stays whole whatever the order. Calling
 * LayOutResources again on the same folder stands for the next start of the program.
 */
#include "data/Resources.h"
#include "tests/support/SyncCounter.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

namespace {

// A file that cannot be opened reads as empty, so comparing the result with bytes that are not
// empty also proves that the file is there.
QByteArray Contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Plants a file before the program's own are laid out. The parent folder has to be made first,
// because QFile creates a file but not the folders above it; if that fails, the open fails and the
// result is false. A short write gives false too.
bool WriteText(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Every picture file the program names: the buttons in each of their states, the sky table's
// icons, the almanac's sun and moon, and the tray's temperature characters.
QStringList NamedIcons()
{
    QStringList names;
    // The bare name is the plain button, "r" the pressed and "d" the disabled one: 11 buttons in 3
    // states, 33 files.
    for (const char *base : {"local", "national", "back", "next", "play", "stop", "zoomin",
                             "zoomout", "zmarea", "reset", "legend"})
        for (const char *suffix : {"", "r", "d"})
            names << QStringLiteral("%1%2.gif").arg(QLatin1String(base), QLatin1String(suffix));
    // These buttons have no disabled state, so a "d" file is not asked for.
    for (const char *base : {"exit", "help", "menu"})
        for (const char *suffix : {"", "r"})
            names << QStringLiteral("%1%2.gif").arg(QLatin1String(base), QLatin1String(suffix));
    // For alerts the second state is "s", the alert being on, in place of the pressed "r".
    for (const char *base : {"personal", "flood", "tstorm", "tornado"})
        for (const char *suffix : {"", "s", "d"})
            names << QStringLiteral("%1%2.gif").arg(QLatin1String(base), QLatin1String(suffix));
    for (const char *sky :
         {"ssunny", "smostsun", "sprtcloud", "spartsun", "smstcloud", "scloudy", "sfoggy",
          "sliterain", "smodrain", "shevyrain", "ststorms", "sfrezrain", "sfrzrnsno",
          "srainsnow", "slitesnow", "smodsnow", "shevysnow", "schcshower", "schcsnowshower",
          "snclear", "snmstclr", "snpartcld", "snmostcld", "sncloudy", "snfoggy", "snlitrain",
          "snmodrain", "snhvyrain", "sntstorm", "snfrzrain", "snfrzrnsn", "snrainsno",
          "snlitesno", "snmodsno", "snhvysnow", "snchcshower", "snchcsnowshower", "sun", "moon"})
        names << QLatin1String(sky) + QLatin1String(".gif");
    names << QStringLiteral("-.ico") << QStringLiteral("F.ico");
    for (int n = 0; n <= 99; ++n)
        names << QString::number(n) + QLatin1String(".ico");
    // The single digits exist a second time with a leading zero, beside 0.ico to 9.ico from the
    // loop above. They serve as the last two digits after a hundred: 105 ends in 05, not in 5.
    for (int n = 0; n <= 9; ++n)
        names << QStringLiteral("0%1.ico").arg(n);
    return names;
}

} // namespace

// The shared folder lives as long as the test object, and QTemporaryDir removes it with everything
// in it at the end.
class TestResources : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // A folder inside m_dir that does not exist until LayOutResources runs, so the set-up also
    // shows that the program's folder is created when it is missing.
    QString m_appPath;

private slots:
    // Qt Test runs this once before the other tests and skips them all if it fails, so they can
    // rely on a complete set in m_appPath.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_appPath = m_dir.filePath(QStringLiteral("skyvane"));
        QVERIFY(LayOutResources(m_appPath));
    }

    void everyNamedFileIsLaidOut()
    {
        // The file's name is the failure message, as the loop would otherwise not tell which one
        // is missing.
        for (const QString &name : NamedIcons())
            QVERIFY2(QFile::exists(m_appPath + QLatin1String("/icons/") + name), qPrintable(name));
        for (const char *band : {"hourlya", "hourlyn", "dailya", "dailyn", "weeklya", "weeklyn"})
            QVERIFY2(QFile::exists(m_appPath + QLatin1String("/backgrounds/") + QLatin1String(band)
                                   + QLatin1String(".jpg")),
                     band);
        QVERIFY(QFile::exists(m_appPath + QLatin1String("/wav/warning.wav")));
        // Checked as a folder only; no file is expected in it.
        QVERIFY(QFileInfo(m_appPath + QLatin1String("/legends")).isDir());
    }

    // One or more samples of each kind of picture: 25 x 25 for buttons, 30 x 30 for alerts, 40 x
    // 30 for the sky, 540 x 19 for the bands and 16 x 16 for the tray.
    void picturesLoadAtTheirSize_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QSize>("size");
        QTest::newRow("toolbar plain") << "icons/play.gif" << QSize(25, 25);
        QTest::newRow("toolbar pressed") << "icons/zmarear.gif" << QSize(25, 25);
        QTest::newRow("toolbar disabled") << "icons/legendd.gif" << QSize(25, 25);
        QTest::newRow("window button pressed") << "icons/exitr.gif" << QSize(25, 25);
        QTest::newRow("alert plain") << "icons/tstorm.gif" << QSize(30, 30);
        QTest::newRow("alert on") << "icons/tornados.gif" << QSize(30, 30);
        QTest::newRow("alert disabled") << "icons/personald.gif" << QSize(30, 30);
        QTest::newRow("day sky") << "icons/ssunny.gif" << QSize(40, 30);
        QTest::newRow("night sky") << "icons/snchcsnowshower.gif" << QSize(40, 30);
        QTest::newRow("sun") << "icons/sun.gif" << QSize(40, 30);
        QTest::newRow("moon") << "icons/moon.gif" << QSize(40, 30);
        QTest::newRow("band") << "backgrounds/hourlya.jpg" << QSize(540, 19);
        QTest::newRow("night band") << "backgrounds/weeklyn.jpg" << QSize(540, 19);
        QTest::newRow("tray minus") << "icons/-.ico" << QSize(16, 16);
        QTest::newRow("tray two digits") << "icons/72.ico" << QSize(16, 16);
        QTest::newRow("tray hundreds tail") << "icons/05.ico" << QSize(16, 16);
    }
    void picturesLoadAtTheirSize()
    {
        QFETCH(QString, file);
        QFETCH(QSize, size);
        const QImage image(m_appPath + QLatin1Char('/') + file);
        // QImage does not report an error when it cannot load; it is null. This catches a missing
        // file as well as one that does not decode, before the size is compared.
        QVERIFY2(!image.isNull(), qPrintable(file));
        QCOMPARE(image.size(), size);
    }

    // The order of the two sizes matters too: a plain QImage load takes the first picture in the
    // file, and the tray rows of the size test expect 16 x 16 from it.
    void trayIconsHoldALargerSizeToo()
    {
        QImageReader reader(m_appPath + QLatin1String("/icons/F.ico"));
        QCOMPARE(reader.imageCount(), 2);
        QList<QSize> sizes;
        // The reader already stands on the first picture, so it has to read before it jumps;
        // jumping first would miss the 16 x 16 one.
        do {
            const QImage image = reader.read();
            QVERIFY(!image.isNull());
            sizes << image.size();
        } while (reader.jumpToNextImage());
        QCOMPARE(sizes, (QList<QSize>{QSize(16, 16), QSize(32, 32)}));
    }

    void statesLookDifferent_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::newRow("toolbar") << QStringList{"play", "playr", "playd"};
        QTest::newRow("window button") << QStringList{"help", "helpr"};
        QTest::newRow("NWS alert") << QStringList{"flood", "floods", "floodd"};
        QTest::newRow("personal alert") << QStringList{"personal", "personals", "personald"};
        // Not two states of a button but one sky by day and by night, held to the same rule.
        QTest::newRow("day and night") << QStringList{"sprtcloud", "snpartcld"};
    }
    void statesLookDifferent()
    {
        QFETCH(QStringList, files);
        QList<QImage> images;
        for (const QString &f : files)
            images << QImage(m_appPath + QLatin1String("/icons/") + f + QLatin1String(".gif"))
                          .convertToFormat(QImage::Format_ARGB32);
        // Compares every pair once: three states give 0-1, 0-2 and 1-2. The pixel loops take their
        // bounds from the first picture of a pair, so a row must list pictures of one size.
        for (int i = 0; i < images.size(); ++i)
            for (int j = i + 1; j < images.size(); ++j) {
                // Most of each picture is its tile, so states must differ over much of it.
                int differing = 0;
                for (int y = 0; y < images[i].height(); ++y)
                    for (int x = 0; x < images[i].width(); ++x)
                        differing += images[i].pixel(x, y) != images[j].pixel(x, y);
                const int pixels = images[i].width() * images[i].height();
                // More than half of the pixels must differ: of the 625 in a 25 x 25 button, at
                // least 313. If the first picture of a pair did not load, both sides are 0 and the
                // check fails as well.
                QVERIFY2(differing * 2 > pixels,
                         qPrintable(files[i] + QLatin1String(" and ") + files[j]));
            }
    }

    // Reads the header at fixed offsets, which holds for the plain layout of 44 header bytes with
    // the samples straight after. The checks for "fmt " at 12 and "data" at 36 make sure of that
    // layout.
    void warningSoundIsShortPcm()
    {
        const QByteArray wav = Contents(m_appPath + QLatin1String("/wav/warning.wav"));
        // Has to come first: the two readers below go through a raw pointer and check no bounds.
        QVERIFY(wav.size() > 44);
        QCOMPARE(wav.left(4), QByteArray("RIFF"));
        QCOMPARE(wav.mid(8, 8), QByteArray("WAVEfmt "));
        const auto u16 = [&](int at) { return qFromLittleEndian<quint16>(wav.constData() + at); };
        const auto u32 = [&](int at) { return qFromLittleEndian<quint32>(wav.constData() + at); };
        QCOMPARE(u16(20), quint16(1)); // PCM
        QCOMPARE(wav.mid(36, 4), QByteArray("data"));
        // The samples must reach exactly to the end of the file, so it is neither cut short nor
        // followed by another chunk. The sum is made in 64 bits so that a huge length cannot wrap
        // round to a fitting one.
        QCOMPARE(qint64(u32(40)) + 44, qint64(wav.size()));
        // Bytes of sound divided by bytes per second. A rate of 0 gives no finite number and fails
        // the range check below.
        const double seconds = double(u32(40)) / u32(28);
        QVERIFY2(seconds > 0.3 && seconds < 5, qPrintable(QString::number(seconds)));
    }

    void existingFilesAreNeverReplaced()
    {
        QTemporaryDir dir;
        const QString app = dir.path();
        const QString mine = app + QLatin1String("/icons/play.gif");
        const QString sound = app + QLatin1String("/wav/warning.wav");
        QVERIFY(WriteText(mine, "my own picture"));
        // Begins with the same four letters as the program's own sound, so a likeness in the first
        // bytes alone must not make it count as a cut-off copy.
        QVERIFY(WriteText(sound, "RIFF my own sound"));

        QVERIFY(LayOutResources(app));
        QCOMPARE(Contents(mine), QByteArray("my own picture"));
        QCOMPARE(Contents(sound), QByteArray("RIFF my own sound"));
        // A file of somebody's own does not stop the missing ones beside it from being laid out.
        QVERIFY(!QImage(app + QLatin1String("/icons/playd.gif")).isNull());
    }

    // The files are not synced as they are laid out: a power cut soon after a first start can
    // leave one empty or cut short. Such a file is the start of the program's own and nothing
    // else, and is laid out again; a file that differs anywhere else is somebody's own.
    void aCutOffFileIsLaidOutAgain_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("kept"); // bytes of the program's own file left; -1: all but the last
        QTest::newRow("empty picture") << QStringLiteral("icons/play.gif") << 0;
        QTest::newRow("empty sound") << QStringLiteral("wav/warning.wav") << 0;
        QTest::newRow("first half of a background") << QStringLiteral("backgrounds/dailyn.jpg") << 1000;
        QTest::newRow("one byte short") << QStringLiteral("icons/stopd.gif") << -1;
    }
    void aCutOffFileIsLaidOutAgain()
    {
        QFETCH(QString, name);
        QFETCH(int, kept);
        QTemporaryDir whole;
        // An untouched set in a second folder supplies the program's own bytes, both to cut from
        // and to compare with.
        QVERIFY(LayOutResources(whole.path()));
        const QByteArray original = Contents(whole.filePath(name));
        // Makes sure that the cut takes something away: a row keeping 1000 bytes needs a longer
        // original, and the row that is one byte short needs at least 2, or it would only repeat
        // the empty case.
        QVERIFY(original.size() > qMax(kept, 1));

        QTemporaryDir dir;
        const QString target = dir.filePath(name);
        QVERIFY(WriteText(target, original.left(kept < 0 ? original.size() - 1 : kept)));
        QVERIFY(LayOutResources(dir.path()));
        QCOMPARE(Contents(target), original);
    }

    // The same length as the program's own is taken as whole: the check costs no reading then.
    void aFileOfTheSameLengthIsKept()
    {
        QTemporaryDir whole;
        QVERIFY(LayOutResources(whole.path()));
        const QString name = QStringLiteral("icons/play.gif");
        QByteArray changed = Contents(whole.filePath(name));
        // XOR with a value other than 0 always changes the byte, so the file differs from the
        // original in content but not in length.
        changed.back() = char(changed.back() ^ 0x5a);

        QTemporaryDir dir;
        QVERIFY(WriteText(dir.filePath(name), changed));
        QVERIFY(LayOutResources(dir.path()));
        QCOMPARE(Contents(dir.filePath(name)), changed);
    }

    // A first start lays every file out before anything is on the screen: whole files, each
    // written beside its name and renamed, without waiting for the disk for each one.
    void layingOutDoesNotWaitForTheDisk()
    {
        QTemporaryDir dir;
        // Only the difference across the call counts, so syncs made before it do not disturb the
        // result.
        const int syncs = SyncCalls();
        QVERIFY(LayOutResources(dir.path()));
        QCOMPARE(SyncCalls(), syncs);
        QVERIFY(!QImage(dir.filePath(QStringLiteral("icons/playd.gif"))).isNull());
        // Hidden files are listed as well, or a leftover whose name starts with a dot would go
        // unseen. An empty result means that no temporary file stayed behind in this folder.
        QCOMPARE(QDir(dir.filePath(QStringLiteral("icons"))).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".part")),
                 QStringList{});
    }

    void aMissingFileComesBackAtTheNextStart()
    {
        QTemporaryDir dir;
        QVERIFY(LayOutResources(dir.path()));
        const QString gone = dir.filePath(QStringLiteral("icons/stopd.gif"));
        const QByteArray original = Contents(gone);
        QVERIFY(QFile::remove(gone));
        // The second call finds all the other files whole and has just this one to restore.
        QVERIFY(LayOutResources(dir.path()));
        QCOMPARE(Contents(gone), original);
    }

    void aFolderThatCannotBeMadeFailsButTheRestIsLaidOut()
    {
        QTemporaryDir dir;
        // A plain file with the folder's name keeps the icons folder from being made.
        QVERIFY(WriteText(dir.filePath(QStringLiteral("icons")), "a file where a folder belongs"));
        // False means that something could not be laid out, not that nothing was: the backgrounds
        // and the sound must still be there, and the file in the way must be left as it was.
        QVERIFY(!LayOutResources(dir.path()));
        QCOMPARE(Contents(dir.filePath(QStringLiteral("icons"))),
                 QByteArray("a file where a folder belongs"));
        QVERIFY(!QImage(dir.filePath(QStringLiteral("backgrounds/dailyn.jpg"))).isNull());
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("wav/warning.wav"))));
    }
};

// A QCoreApplication is enough, since QImage and QImageReader work without a window system.
QTEST_GUILESS_MAIN(TestResources)
#include "tst_resources.moc"
