/*
 * Loads a whole GIF file into memory, has its bounds checked, decodes it with libgif and returns
 * the first frame as an 8-bit indexed image with its palette. A failure at any step gives a null
 * QImage.
 */
#include "platform/GifReader.h"

#include "platform/PictureBounds.h"

#include <QFile>
#include <cstring>
#include <gif_lib.h>
#include <memory>

namespace {

constexpr qint64 MaxFileSize = PictureBounds::MaxFileBytes;

struct Source
{
    const QByteArray *bytes;
    qsizetype offset = 0;
};

// At the end of the bytes this returns fewer than wanted: with 10 left and 16 wanted, 10 are
// copied and the next call returns 0.
int ReadFromSource(GifFileType *gif, GifByteType *buffer, int wanted)
{
    auto *source = static_cast<Source *>(gif->UserData);
    const qsizetype left = source->bytes->size() - source->offset;
    const int count = static_cast<int>(std::min<qsizetype>(wanted, left));
    std::memcpy(buffer, source->bytes->constData() + source->offset, static_cast<size_t>(count));
    source->offset += count;
    return count;
}

struct GifCloser
{
    void operator()(GifFileType *gif) const
    {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};

} // namespace

QImage ReadIndexedGif(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxFileSize)
        return {};
    const QByteArray bytes = file.readAll();
    // Canvas, frame sizes and frame count are checked before libgif decodes a pixel.
    if (!GifWithinBounds(bytes))
        return {};

    Source source{&bytes};
    int error = 0;
    const std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&source, ReadFromSource, &error));
    if (!gif || DGifSlurp(gif.get()) != GIF_OK || gif->ImageCount < 1)
        return {};

    const SavedImage &frame = gif->SavedImages[0];
    const GifImageDesc &desc = frame.ImageDesc;
    // Accepts a first frame only if it fills the canvas exactly, so its pixels can be copied
    // without an offset.
    if (desc.Left != 0 || desc.Top != 0 || desc.Width != gif->SWidth || desc.Height != gif->SHeight
        || desc.Width <= 0 || desc.Height <= 0 || !frame.RasterBits)
        return {};
    const ColorMapObject *map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
    if (!map || map->ColorCount <= 0)
        return {};

    // All 256 entries are filled, so a pixel index beyond a short map, say 7 with 4 colours, shows
    // black instead of falling outside the table.
    QList<QRgb> table(256, qRgb(0, 0, 0));
    for (int i = 0; i < std::min(map->ColorCount, 256); ++i) {
        const GifColorType &c = map->Colors[i];
        table[i] = qRgb(c.Red, c.Green, c.Blue);
    }
    GraphicsControlBlock control;
    if (DGifSavedExtensionToGCB(gif.get(), 0, &control) == GIF_OK && control.TransparentColor >= 0
        && control.TransparentColor < 256)
        table[control.TransparentColor] = qRgba(0, 0, 0, 0);

    QImage image(desc.Width, desc.Height, QImage::Format_Indexed8);
    if (image.isNull())
        return {};
    image.setColorTable(table);
    // Copied row by row because QImage pads its lines to 4 bytes: a width of 5 takes 8 there but 5
    // in RasterBits.
    for (int y = 0; y < desc.Height; ++y)
        std::memcpy(image.scanLine(y), frame.RasterBits + static_cast<qsizetype>(y) * desc.Width,
                    static_cast<size_t>(desc.Width));
    return image;
}
