#include "core/RadarImage.h"

#include "platform/GifReader.h"
#include "platform/PictureBounds.h"

#include <QFile>
#include <QImageWriter>
#include <QTemporaryFile>
#include <cstdio>

namespace {

constexpr QRgb Opaque(int r, int g, int b)
{
    return 0xFF000000u | (static_cast<QRgb>(r) << 16) | (static_cast<QRgb>(g) << 8)
           | static_cast<QRgb>(b);
}

// The three replacements in their order, applied to one colour at once: no replacement's
// result is the colour a later one looks for, and black is changed before green becomes black.
QRgb Recoloured(QRgb value)
{
    constexpr QRgb Black = Opaque(0, 0, 0);
    constexpr QRgb Grey = Opaque(90, 90, 80);
    constexpr QRgb Green = Opaque(0, 139, 0);
    constexpr QRgb Red = Opaque(205, 0, 0);
    constexpr QRgb LightRed = Opaque(255, 75, 75);
    switch (value) {
    case Black:
        return Grey;
    case Green:
        return Black;
    case Red:
        return LightRed;
    default:
        return value;
    }
}

// zlib's fastest level: a radar frame is written every few minutes and read back a few
// times, so speed matters more than the last few kilobytes.
constexpr int PngQuality = 80;

} // namespace

void RecolourRadarImage(QImage &image)
{
    if (image.format() == QImage::Format_Indexed8) {
        QList<QRgb> table = image.colorTable();
        for (QRgb &entry : table)
            entry = Recoloured(entry);
        image.setColorTable(table);
        return;
    }

    const QImage::Format format = image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    if (image.format() != format)
        image.convertTo(format);
    for (int y = 0; y < image.height(); ++y) {
        auto *pixel = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (QRgb *end = pixel + image.width(); pixel != end; ++pixel)
            *pixel = Recoloured(*pixel);
    }
}

bool ConvertRadarImage(const QString &Path)
{
    if (Path.size() < 3)
        return false;
    // GIFs are read as they are stored (indexes and a colour table); any other picture, or a
    // GIF that reader does not take, through the general picture reader. Both refuse a picture
    // past the bounds before decoding it.
    QImage image = ReadIndexedGif(Path);
    if (image.isNull()) {
        image = ReadBoundedPicture(Path);
        if (image.isNull())
            return false;
    }
    RecolourRadarImage(image);

    // Written beside its final name and renamed over it only when complete, so no reader ever
    // meets half a frame. Not synced to disk: a frame lost in a crash is fetched again.
    const QString pngPath = Path.chopped(3) + QStringLiteral("png");
    QTemporaryFile out(pngPath + QStringLiteral(".XXXXXX"));
    if (!out.open())
        return false;
    QImageWriter writer(&out, "png");
    writer.setQuality(PngQuality);
    if (!writer.write(image) || !out.flush())
        return false;
    // rename() replaces an older file of that name in one step.
    if (std::rename(QFile::encodeName(out.fileName()).constData(), QFile::encodeName(pngPath).constData()) != 0)
        return false;
    out.setAutoRemove(false);
    if (pngPath != Path)
        QFile::remove(Path);
    return true;
}
