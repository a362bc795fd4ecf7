/*
 * Checks the conversion of a downloaded radar GIF into a PNG with changed colours. Each test works
 * in its own temporary folder, since a successful conversion removes the GIF and leaves a PNG of
 * the same base name. Single pixels are compared to show which colours are replaced and that
 * transparency survives. The failure cases expect false, with the source kept and no PNG left
 * behind.
 */
#include "core/RadarImage.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Gives the test its own copy, because the conversion deletes its source. SKYVANE_FIXTURES must be
// defined by the build as a string literal, as it is joined to the next one at compile time.
QString CopyFixture(const QTemporaryDir &dir, const QString &name)
{
    const QString target = dir.filePath(name);
    QFile::copy(QStringLiteral(SKYVANE_FIXTURES "/radar/") + name, target);
    // QFile::copy carries the permissions over, so a read-only source tree would otherwise give a
    // read-only copy.
    QFile(target).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    return target;
}

} // namespace

class TestRadarImage : public QObject
{
    Q_OBJECT

private slots:
    void convertsToPngWithTheRadarColours()
    {
        QTemporaryDir dir;
        const QString gif = CopyFixture(dir, "colours.gif");
        QVERIFY(ConvertRadarImage(gif));

        QVERIFY(!QFile::exists(gif));
        const QString png = dir.filePath("colours.png");
        QImageReader reader(png);
        QCOMPARE(reader.format(), QByteArray("png"));
        const QImage image = reader.read();
        QCOMPARE(image.size(), QSize(6, 2));

        QCOMPARE(image.pixel(0, 0), qRgb(90, 90, 80));     // black ground -> grey
        // Each pixel must be mapped from its original colour. Replacing green first and black
        // afterwards would turn this pixel black and then grey.
        QCOMPARE(image.pixel(1, 0), qRgb(0, 0, 0));        // green -> black, not grey
        QCOMPARE(image.pixel(2, 0), qRgb(255, 75, 75));    // deep red -> light red
        QCOMPARE(image.pixel(3, 0), qRgb(10, 20, 30));     // other colours untouched
        QCOMPARE(image.pixel(4, 0), qRgb(0, 139, 20));     // only the exact colour
        QCOMPARE(image.pixel(0, 1), qRgb(90, 90, 80));     // already grey stays grey
        QCOMPARE(image.pixel(1, 1), qRgb(255, 75, 75));
        // Transparent pixels stay transparent, whatever colour their palette entry has.
        QCOMPARE(qAlpha(image.pixel(5, 0)), 0);
        QCOMPARE(qAlpha(image.pixel(5, 1)), 0);
    }

    void opaquePictureStaysOpaque()
    {
        QTemporaryDir dir;
        QVERIFY(ConvertRadarImage(CopyFixture(dir, "opaque.gif")));
        const QImage image(dir.filePath("opaque.png"));
        // A source without transparency must not gain an alpha channel on the way.
        QVERIFY(!image.hasAlphaChannel());
        QCOMPARE(image.pixel(0, 0), qRgb(90, 90, 80));
        QCOMPARE(image.pixel(1, 0), qRgb(0, 0, 0));
        QCOMPARE(image.pixel(2, 0), qRgb(255, 75, 75));
    }

    void replacesAnOlderPng()
    {
        QTemporaryDir dir;
        QFile old(dir.filePath("opaque.png"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old frame");
        old.close();
        QVERIFY(ConvertRadarImage(CopyFixture(dir, "opaque.gif")));
        // The old bytes are no picture and would load as a null image of size 0 x 0, so 3 x 1
        // proves the file was replaced.
        QCOMPARE(QImage(dir.filePath("opaque.png")).size(), QSize(3, 1));
    }

    void unreadablePictureLeavesTheGif_data()
    {
        QTest::addColumn<QByteArray>("content");
        // The length is given because the zero byte would otherwise end the text: 6 + 1 + 1 + 7 =
        // 15 bytes. The signature is genuine, so reading has to fail after it.
        QTest::newRow("garbage") << QByteArray("GIF89a\x06\x00garbled", 15);
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("html error page") << QByteArray("<html>404</html>");
    }
    void unreadablePictureLeavesTheGif()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        const QString gif = dir.filePath("nexr.klot.010120240000.gif");
        QFile file(gif);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        // Closing flushes the buffered bytes, so the conversion sees the whole content.
        file.close();
        QVERIFY(!ConvertRadarImage(gif));
        QVERIFY(QFile::exists(gif));
        QVERIFY(!QFile::exists(dir.filePath("nexr.klot.010120240000.png")));
    }

    void missingFileFailsQuietly()
    {
        QTemporaryDir dir;
        QVERIFY(!ConvertRadarImage(dir.filePath("none.gif")));
        QVERIFY(!ConvertRadarImage(QString()));
        QVERIFY(QDir(dir.path()).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestRadarImage)
#include "tst_radarimage.moc"
