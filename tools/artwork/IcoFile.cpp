/*
 * Packs several pictures into one icon file. WriteIco checks the list and turns each picture into
 * a bitmap block with BitmapOf before it writes anything, because the directory at the front needs
 * the size and offset of every block. Header, directory and blocks are then gathered in memory, in
 * that order, and saved together.
 */
#include "IcoFile.h"
#include "LittleEndian.h"

#include <QByteArray>
#include <QSaveFile>

namespace {

// One entry's picture: a bitmap header of twice the height (colour rows, then mask rows),
// the colour rows bottom-up in BGRA, then the mask rows, each padded to 32 bits.
QByteArray BitmapOf(const QImage &image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    const int w = argb.width(), h = argb.height();
    // One bit per pixel, rounded up to whole 32-bit words: a width of 16 gives 4 bytes, 48 gives
    // 8.
    const int maskStride = ((w + 31) / 32) * 4;
    QByteArray out;
    Put32(out, 40);
    Put32(out, quint32(w));
    Put32(out, quint32(h * 2));
    Put16(out, 1);
    Put16(out, 32);
    Put32(out, 0);
    Put32(out, quint32(w * h * 4 + maskStride * h));
    for (int i = 0; i < 4; ++i)
        Put32(out, 0);
    for (int y = h - 1; y >= 0; --y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const char bgra[4] = {char(qBlue(line[x])), char(qGreen(line[x])),
                                  char(qRed(line[x])), char(qAlpha(line[x]))};
            out.append(bgra, 4);
        }
    }
    for (int y = h - 1; y >= 0; --y) {
        QByteArray row(maskStride, '\0');
        const QRgb *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        // A set bit means transparent, and the leftmost pixel is the highest bit: x = 10 sets 0x20
        // in byte 1.
        for (int x = 0; x < w; ++x)
            if (qAlpha(line[x]) < 128)
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        out.append(row);
    }
    return out;
}

} // namespace

bool WriteIco(const QList<QImage> &images, const QString &path)
{
    if (images.isEmpty())
        return false;
    QList<QByteArray> bitmaps;
    for (const QImage &image : images) {
        if (image.isNull() || image.width() > 256 || image.height() > 256)
            return false;
        bitmaps.append(BitmapOf(image));
    }
    QByteArray out;
    Put16(out, 0);
    Put16(out, 1);
    Put16(out, quint16(images.size()));
    // Blocks start after the 6-byte header and 16 bytes per entry, so at 38 for two pictures.
    quint32 offset = 6 + 16 * quint32(images.size());
    for (int i = 0; i < images.size(); ++i) {
        // A side of 256 wraps to 0 here, which the format reads as 256; anything larger was
        // refused above.
        out.append(char(images[i].width() & 0xFF));
        out.append(char(images[i].height() & 0xFF));
        out.append('\0');
        out.append('\0');
        Put16(out, 1);
        Put16(out, 32);
        Put32(out, quint32(bitmaps[i].size()));
        Put32(out, offset);
        offset += quint32(bitmaps[i].size());
    }
    for (const QByteArray &bitmap : bitmaps)
        out.append(bitmap);

    // QSaveFile replaces the target only on commit, so a failed write leaves an earlier file as it
    // was.
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(out) == out.size() && file.commit();
}
