#include "core/RadarImage.h"

#include <QFile>
#include <QImageReader>
#include <QSaveFile>

namespace {

constexpr QRgb Opaque(int r, int g, int b)
{
    return 0xFF000000u | (static_cast<QRgb>(r) << 16) | (static_cast<QRgb>(g) << 8)
           | static_cast<QRgb>(b);
}

} // namespace

void RecolourRadarImage(QImage &image)
{
    const QImage::Format format = image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    if (image.format() != format)
        image.convertTo(format);

    constexpr QRgb Black = Opaque(0, 0, 0);
    constexpr QRgb Grey = Opaque(90, 90, 80);
    constexpr QRgb Green = Opaque(0, 139, 0);
    constexpr QRgb Red = Opaque(205, 0, 0);
    constexpr QRgb LightRed = Opaque(255, 75, 75);
    // One pass does the three replacements in their order: no replacement's result is the
    // colour a later one looks for, and a black pixel is changed before green ones become black.
    for (int y = 0; y < image.height(); ++y) {
        auto *pixel = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (QRgb *end = pixel + image.width(); pixel != end; ++pixel) {
            const QRgb value = *pixel;
            if (value == Black)
                *pixel = Grey;
            else if (value == Green)
                *pixel = Black;
            else if (value == Red)
                *pixel = LightRed;
        }
    }
}

bool ConvertRadarImage(const QString &Path)
{
    if (Path.size() < 3)
        return false;
    QImageReader reader(Path);
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return false;
    RecolourRadarImage(image);

    const QString pngPath = Path.chopped(3) + QStringLiteral("png");
    QSaveFile out(pngPath);
    if (!out.open(QIODevice::WriteOnly) || !image.save(&out, "PNG") || !out.commit())
        return false;
    if (pngPath != Path)
        QFile::remove(Path);
    return true;
}
