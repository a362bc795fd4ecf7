#include "platform/PictureBounds.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

namespace {

int Word(const QByteArray &bytes, qsizetype at)
{
    return static_cast<uchar>(bytes.at(at)) | (static_cast<uchar>(bytes.at(at + 1)) << 8);
}

bool SideWithin(int side)
{
    return side >= 0 && side <= PictureBounds::MaxSide;
}

// Skips a chain of data sub-blocks (a length byte, that many bytes, ... a 0 length). False
// when the data ends first.
bool SkipSubBlocks(const QByteArray &bytes, qsizetype &at)
{
    while (at < bytes.size()) {
        const int length = static_cast<uchar>(bytes.at(at++));
        if (length == 0)
            return true;
        at += length;
    }
    return false;
}

// The size of a colour table a packed field announces, 0 when it has none.
qsizetype ColourTableBytes(int packed)
{
    return (packed & 0x80) ? 3 * (qsizetype(1) << ((packed & 0x07) + 1)) : 0;
}

QImage ReadWithin(QImageReader &reader)
{
    const QSize size = reader.size();
    if (size.isValid() && (!SideWithin(size.width()) || !SideWithin(size.height())))
        return {};
    // Formats that do not tell their size first are held to the same memory.
    reader.setAllocationLimit(int((qint64(PictureBounds::MaxSide) * PictureBounds::MaxSide * 4) >> 20));
    QImage image;
    if (!reader.read(&image))
        return {};
    if (!SideWithin(image.width()) || !SideWithin(image.height()))
        return {};
    return image;
}

} // namespace

bool GifWithinBounds(const QByteArray &bytes)
{
    if (bytes.size() < 13 || !(bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a")))
        return false;
    if (!SideWithin(Word(bytes, 6)) || !SideWithin(Word(bytes, 8)))
        return false;
    qsizetype at = 13 + ColourTableBytes(static_cast<uchar>(bytes.at(10)));
    int frames = 0;
    qint64 pixels = 0;
    while (at < bytes.size()) {
        const uchar block = static_cast<uchar>(bytes.at(at++));
        if (block == 0x3B)          // trailer
            break;
        if (block == 0x21) {        // extension: label, then sub-blocks
            ++at;
            if (!SkipSubBlocks(bytes, at))
                break;
        } else if (block == 0x2C) { // image: descriptor, colour table, code size, data
            if (at + 9 > bytes.size())
                break;
            const int width = Word(bytes, at + 4);
            const int height = Word(bytes, at + 6);
            if (!SideWithin(width) || !SideWithin(height) || ++frames > PictureBounds::MaxGifFrames)
                return false;
            pixels += qint64(width) * height;
            if (pixels > PictureBounds::MaxGifPixels)
                return false;
            at += 9 + ColourTableBytes(static_cast<uchar>(bytes.at(at + 8))) + 1;
            if (!SkipSubBlocks(bytes, at))
                break;
        } else {
            break;                  // what follows is no GIF block; decoders stop here too
        }
    }
    return frames > 0;
}

QImage ReadBoundedPicture(const QByteArray &bytes)
{
    if (bytes.size() > PictureBounds::MaxFileBytes)
        return {};
    if (bytes.startsWith("GIF8") && !GifWithinBounds(bytes))
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    return ReadWithin(reader);
}

QImage ReadBoundedPicture(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > PictureBounds::MaxFileBytes)
        return {};
    return ReadBoundedPicture(file.readAll());
}
