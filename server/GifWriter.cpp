/*
 * Encodes pictures in memory as GIF or PNG. For a GIF the palette becomes the global colour map,
 * each row is translated to palette indices, and giflib passes its bytes through WriteToArray into
 * the result array. A giflib failure stops the row loop but still runs the clean-up before an
 * empty array is returned.
 */
#include "server/GifWriter.h"

#include <QBuffer>
#include <QHash>
#include <gif_lib.h>
#include <limits>
#include <vector>

namespace standin {

namespace {
// UserData is the array given to EGifOpen, which has to live until the file is closed. Returning
// the full length tells giflib that the write succeeded.
int WriteToArray(GifFileType *gif, const GifByteType *data, int length)
{
    static_cast<QByteArray *>(gif->UserData)->append(reinterpret_cast<const char *>(data), length);
    return length;
}

// Compares squared RGB distances, at most 3 * 255 * 255 = 195075, so int is wide enough. On a tie
// the lower index wins.
int Nearest(QRgb colour, const QList<QRgb> &palette)
{
    int best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (int i = 0; i < palette.size(); ++i) {
        const int dr = qRed(colour) - qRed(palette[i]);
        const int dg = qGreen(colour) - qGreen(palette[i]);
        const int db = qBlue(colour) - qBlue(palette[i]);
        const int d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}
} // namespace

QByteArray EncodeGif(const QImage &source, const QList<QRgb> &palette)
{
    if (palette.isEmpty() || palette.size() > 256 || source.isNull())
        return {};
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    // giflib accepts colour maps only in powers of two, so 18 colours get a map of 32 whose tail
    // stays black.
    int size = 2;
    while (size < palette.size())
        size *= 2;
    std::vector<GifColorType> colours(size_t(size), GifColorType{0, 0, 0});
    QHash<QRgb, int> index;
    for (int i = 0; i < palette.size(); ++i) {
        // Alpha is forced to opaque here and for the pixels below, otherwise equal colours could
        // miss each other in the hash.
        const QRgb c = palette[i] | 0xff000000u;
        colours[size_t(i)] = {GifByteType(qRed(c)), GifByteType(qGreen(c)), GifByteType(qBlue(c))};
        if (!index.contains(c))
            index.insert(c, i);
    }

    QByteArray out;
    int error = 0;
    GifFileType *gif = EGifOpen(&out, WriteToArray, &error);
    if (!gif)
        return {};
    ColorMapObject *map = GifMakeMapObject(size, colours.data());
    bool ok = map && EGifPutScreenDesc(gif, image.width(), image.height(), 8, 0, map) == GIF_OK
        && EGifPutImageDesc(gif, 0, 0, image.width(), image.height(), false, nullptr) == GIF_OK;
    std::vector<GifPixelType> line(size_t(image.width()));
    for (int y = 0; ok && y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = row[x] | 0xff000000u;
            int i = index.value(c, -1);
            if (i < 0) {
                i = Nearest(c, palette);
                // Remembers the match, so the palette is searched once per foreign colour and not
                // once per pixel.
                index.insert(c, i);
            }
            line[size_t(x)] = GifPixelType(i);
        }
        ok = EGifPutLine(gif, line.data(), image.width()) == GIF_OK;
    }
    // The close call stands first so that it also runs after an earlier failure; it releases the
    // handle and writes the end of the file.
    ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
    GifFreeMapObject(map);
    return ok ? out : QByteArray();
}

QByteArray EncodePng(const QImage &image)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return out;
}

} // namespace standin
