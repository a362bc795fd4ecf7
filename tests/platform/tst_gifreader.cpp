/*
 * Checks ReadIndexedGif in two ways: its pictures must match, pixel for pixel, what QImage reads
 * from the same file, and input it does not handle must give a null image. The good pictures come
 * from the fixtures folder, while broken ones are written to a temporary folder first.
 */
#include "platform/GifReader.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// SKYVANE_FIXTURES has to be defined by the build as a string literal, since it is joined to the
// next literal at compile time.
QString Fixture(const char *name)
{
    return QStringLiteral(SKYVANE_FIXTURES "/radar/") + QLatin1String(name);
}

} // namespace

class TestGifReader : public QObject
{
    Q_OBJECT

private slots:
    // The indexed picture shows exactly what the general picture reader shows.
    void sameAsThePictureReader_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("transparent") << Fixture("colours.gif");
        QTest::newRow("opaque") << Fixture("opaque.gif");
        QTest::newRow("interlaced") << Fixture("interlaced.gif");
        QTest::newRow("radar picture") << Fixture("klot-600x550.gif");
    }
    void sameAsThePictureReader()
    {
        QFETCH(QString, path);
        const QImage indexed = ReadIndexedGif(path);
        QCOMPARE(indexed.format(), QImage::Format_Indexed8);
        // The table is full size however few colours the picture uses, so any 8-bit index has an
        // entry.
        QCOMPARE(indexed.colorCount(), 256);
        // QImage finds pictures of different formats unequal, so both sides are converted to
        // ARGB32, which compares colours and alpha instead of indices.
        const QImage expected = QImage(path).convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(indexed.convertToFormat(QImage::Format_ARGB32), expected);
    }

    void transparentColourHasNoAlpha()
    {
        const QImage image = ReadIndexedGif(Fixture("colours.gif"));
        QCOMPARE(qAlpha(image.pixel(5, 0)), 0);
        // qRgb sets alpha to 255, so this also checks that an ordinary colour stays opaque.
        QCOMPARE(image.pixel(1, 0), qRgb(0, 139, 0));
    }

    void othersGiveNoImage_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("fromFixture");
        // With the flag false no file is written at all; with it true the content goes into x.gif,
        // even when empty.
        QTest::newRow("missing") << QByteArray() << false;
        QTest::newRow("empty") << QByteArray("") << true;
        QTest::newRow("PNG") << QByteArray("\x89PNG\r\n\x1a\n", 8) << true;
        // The length is given because the bytes include zeros, where a plain C string would end.
        // The data stops inside the screen descriptor, just after width 6 and height 2.
        QTest::newRow("header only") << QByteArray("GIF89a\x06\x00\x02\x00", 10) << true;
        QTest::newRow("garbled") << QByteArray("GIF89a") + QByteArray(200, '\xA5') << true;
    }
    void othersGiveNoImage()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, fromFixture);
        QTemporaryDir dir;
        const QString path = dir.filePath("x.gif");
        if (fromFixture) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        QVERIFY(ReadIndexedGif(path).isNull());
    }

    // A null image does not have to mean a broken file.
    void pictureSmallerThanItsScreenIsLeftToThePictureReader()
    {
        QVERIFY(ReadIndexedGif(Fixture("offset.gif")).isNull());
    }

    void truncatedRadarPicture()
    {
        QFile source(Fixture("klot-600x550.gif"));
        QVERIFY(source.open(QIODevice::ReadOnly));
        QTemporaryDir dir;
        QFile cut(dir.filePath("cut.gif"));
        QVERIFY(cut.open(QIODevice::WriteOnly));
        cut.write(source.readAll().left(20000));
        // Closing flushes the bytes to disk before the file is read by name. The cut picture has a
        // good header, yet no partial image may come back.
        cut.close();
        QVERIFY(ReadIndexedGif(cut.fileName()).isNull());
    }
};

QTEST_GUILESS_MAIN(TestGifReader)
#include "tst_gifreader.moc"
