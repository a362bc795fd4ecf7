/*
 * Feeds the picture readers small files whose headers declare sizes and frame counts at and just
 * past the limits, and checks which are refused. The rows put the limits at 4096 pixels a side and
 * 256 frames, with a further bound on what the frames add up to. The helpers build the bytes in
 * memory and Put stores them where a reader wants a path; a slot ending in _data fills the rows,
 * and Qt Test runs the slot of the same name once for each. A separate test changes a file between
 * reads to see that no earlier picture is shown.
 */
#include "platform/GifReader.h"
#include "platform/PictureBounds.h"
#include "tests/support/TinyGif.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

namespace {

// GIF stores 16-bit numbers low byte first: 4097 is 0x1001 and goes out as 01 10. Bits above the
// sixteenth are dropped, so sizes must stay below 65536.
void PutWord(QByteArray &out, int value)
{
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

// A GIF of a canvas and `frames` frames of the given size, each holding one pixel of LZW
// data: enough to be walked, and small however large the sizes it declares.
QByteArray DeclaredGif(int canvasWidth, int canvasHeight, int frameWidth, int frameHeight, int frames,
                       bool trailer = true)
{
    QByteArray gif("GIF89a");
    PutWord(gif, canvasWidth);
    PutWord(gif, canvasHeight);
    // The length is given because the bytes hold zeros: read as a plain C string, the literal
    // would end at the first one.
    gif += QByteArray("\x80\x00\x00", 3);                     // two-colour global table
    gif += QByteArray("\x00\x00\x00\xFF\xFF\xFF", 6);
    for (int i = 0; i < frames; ++i) {
        gif += QByteArray("\x21\xF9\x04\x00\x0A\x00\x00\x00", 8); // a delay, no transparency
        gif += ',';
        PutWord(gif, 0);
        PutWord(gif, 0);
        PutWord(gif, frameWidth);
        PutWord(gif, frameHeight);
        // Codes are 3 bits wide, taken from the low end: 0x44 0x01 gives 4 (clear), 0 (the pixel),
        // 5 (end).
        gif += QByteArray("\x00\x02\x02\x44\x01\x00", 6);     // code size 2: clear, 0, end
    }
    if (trailer)
        gif += ';';
    return gif;
}

QString Put(QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

// A PNG header that declares a size and carries no picture data.
QByteArray DeclaredPng(int width, int height)
{
    QImage small(4, 4, QImage::Format_RGB32);
    small.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    small.save(&buffer, "png");
    // IHDR's width and height follow the signature (8), length (4) and type (4).
    for (int i = 0; i < 4; ++i) {
        // PNG numbers are high byte first: 30000 goes in as 00 00 75 30. For 4 by 4 the same bytes
        // are written back, and the picture stays readable.
        png[16 + i] = char((width >> (24 - 8 * i)) & 0xFF);
        png[20 + i] = char((height >> (24 - 8 * i)) & 0xFF);
    }
    return png;
}

} // namespace

class TestPictureBounds : public QObject
{
    Q_OBJECT

private slots:
    void gifsAreWalkedBeforeDecoding_data()
    {
        QTest::addColumn<QByteArray>("gif");
        QTest::addColumn<bool>("within");
        QTest::newRow("a radar picture") << DeclaredGif(600, 550, 600, 550, 1) << true;
        QTest::newRow("the largest picture") << DeclaredGif(4096, 4096, 4096, 4096, 1) << true;
        QTest::newRow("huge canvas") << DeclaredGif(30000, 30000, 1, 1, 1) << false;
        QTest::newRow("canvas one too wide") << DeclaredGif(4097, 10, 1, 1, 1) << false;
        QTest::newRow("canvas one too high") << DeclaredGif(10, 4097, 1, 1, 1) << false;
        // Frame sizes need a check of their own, as a frame may declare more than its canvas.
        QTest::newRow("huge frame on a small canvas") << DeclaredGif(10, 10, 30000, 30000, 1) << false;
        QTest::newRow("256 frames") << DeclaredGif(10, 10, 10, 10, 256) << true;
        QTest::newRow("257 frames") << DeclaredGif(10, 10, 10, 10, 257) << false;
        // Each frame is allowed by itself and five are far fewer than 256; it is their sum, 5 x
        // 16,777,216 pixels, that is refused.
        QTest::newRow("many large frames") << DeclaredGif(4096, 4096, 4096, 4096, 5) << false;
        QTest::newRow("no trailer") << DeclaredGif(10, 10, 10, 10, 2, false) << true;
        // Header, screen fields and colour table take 19 bytes and the delay block 8, so 30 bytes
        // end three into the frame's descriptor, before its size.
        QTest::newRow("cut inside the first frame") << DeclaredGif(10, 10, 10, 10, 1).left(30) << false;
        QTest::newRow("header only") << QByteArray("GIF89a\x06\x00\x02\x00", 10) << false;
        QTest::newRow("not a GIF") << QByteArray("\x89PNG\r\n\x1a\n", 8) << false;
    }
    void gifsAreWalkedBeforeDecoding()
    {
        QFETCH(QByteArray, gif);
        QFETCH(bool, within);
        QCOMPARE(GifWithinBounds(gif), within);
    }

    // A picture read again comes from the file as it is now: a file written anew (renamed in,
    // removed and made again, rewritten in place) shows its new picture.
    void fileWrittenAnewIsReadAnew_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("renamed in") << "renamed";
        QTest::newRow("removed and written again") << "removed";
        QTest::newRow("rewritten in place") << "in place";
    }
    void fileWrittenAnewIsReadAnew()
    {
        QFETCH(QString, how);
        QTemporaryDir dir;
        const QString path = dir.filePath("nexr.klot.png");
        const QImage red = SolidImage(20, 10, qRgb(205, 0, 0));
        const QImage grey = SolidImage(20, 10, qRgb(90, 90, 80));
        QVERIFY(red.save(path, "PNG"));
        QCOMPARE(ReadBoundedPicture(path).pixel(3, 3), qRgb(205, 0, 0));
        // The second read gives a reader that keeps pictures the chance to answer from what it
        // kept, before the file changes below.
        QCOMPARE(ReadBoundedPicture(path).pixel(3, 3), qRgb(205, 0, 0));
        QTest::qWait(20); // past the file system's clock step
        if (how == "renamed") {
            QVERIFY(grey.save(dir.filePath("new.png"), "PNG"));
            // The C rename replaces an existing target in one step; QFile::rename would refuse
            // because the file is there.
            QVERIFY(::rename(QFile::encodeName(dir.filePath("new.png")).constData(), QFile::encodeName(path).constData()) == 0);
        } else if (how == "removed") {
            QVERIFY(QFile::remove(path));
            QVERIFY(grey.save(path, "PNG"));
        } else {
            QFile file(path);
            // ReadWrite opens the file without emptying it, so it stays the same file on disk; it
            // is cut to nothing only once the new picture is encoded in memory.
            QVERIFY(file.open(QIODevice::ReadWrite));
            QBuffer bytes;
            QVERIFY(bytes.open(QIODevice::WriteOnly) && grey.save(&bytes, "PNG"));
            file.resize(0);
            QCOMPARE(file.write(bytes.data()), bytes.data().size());
        }
        QCOMPARE(ReadBoundedPicture(path).pixel(3, 3), qRgb(90, 90, 80));
        QVERIFY(QFile::remove(path));
        QVERIFY(ReadBoundedPicture(path).isNull());
    }

    // Every reader of server pictures refuses what lies past the bounds, and reads the rest.
    void readersRefuseWhatLiesPastTheBounds_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("read");
        QImage wide = SolidImage(5000, 2, qRgb(0, 139, 0));
        QTemporaryDir dir;
        QVERIFY(WriteTinyGif(dir.filePath("wide.gif"), wide));
        QVERIFY(WriteTinyGif(dir.filePath("fits.gif"), SolidImage(4096, 2, qRgb(0, 139, 0))));
        QFile wideFile(dir.filePath("wide.gif"));
        QFile fitsFile(dir.filePath("fits.gif"));
        QVERIFY(wideFile.open(QIODevice::ReadOnly) && fitsFile.open(QIODevice::ReadOnly));
        QTest::newRow("GIF wider than any picture") << wideFile.readAll() << false;
        QTest::newRow("GIF of the largest width") << fitsFile.readAll() << true;
        QTest::newRow("GIF with too many frames") << DeclaredGif(1, 1, 1, 1, 300) << false;
        QTest::newRow("GIF of a few frames") << DeclaredGif(1, 1, 1, 1, 3) << true;
        QTest::newRow("PNG declaring a huge size") << DeclaredPng(30000, 30000) << false;
        QTest::newRow("PNG one too wide") << DeclaredPng(4097, 4) << false;
        QTest::newRow("PNG") << DeclaredPng(4, 4) << true;
    }
    void readersRefuseWhatLiesPastTheBounds()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, read);
        QTemporaryDir dir;
        const QString path = Put(dir, bytes.startsWith("GIF") ? "p.gif" : "p.png", bytes);
        // Bytes in memory and a file on disk must get the same verdict.
        QCOMPARE(!ReadBoundedPicture(bytes).isNull(), read);
        QCOMPARE(!ReadBoundedPicture(path).isNull(), read);
        if (bytes.startsWith("GIF")) {
            // The radar reader keeps GIFs indexed; it refuses the same ones.
            QCOMPARE(!ReadIndexedGif(path).isNull(), read);
        }
    }
};

QTEST_GUILESS_MAIN(TestPictureBounds)
#include "tst_picturebounds.moc"
