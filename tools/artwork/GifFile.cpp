/*
 * Turns a picture with soft edges into a single-frame GIF through giflib. Index() first reduces it
 * to a palette and one byte per pixel, with OpaqueColour() blending partly transparent pixels into
 * the matte. WriteGif() then writes screen descriptor, transparency extension, image descriptor
 * and rows, in the order the format demands. A failed step makes the result false.
 */
#include "GifFile.h"

#include <QFile>
#include <QHash>
#include <gif_lib.h>
#include <vector>

namespace {

// Mixes by alpha, rounding to nearest: 200 over a matte of 100 at alpha 128 gives (25600 + 12700 +
// 127) / 255 = 150. Without a valid matte the alpha is just dropped. The channels must not be
// premultiplied.
QRgb OpaqueColour(QRgb pixel, const QColor &matte)
{
    if (!matte.isValid())
        return qRgb(qRed(pixel), qGreen(pixel), qBlue(pixel));
    const int a = qAlpha(pixel);
    auto mix = [a](int c, int m) { return (c * a + m * (255 - a) + 127) / 255; };
    return qRgb(mix(qRed(pixel), matte.red()), mix(qGreen(pixel), matte.green()),
                mix(qBlue(pixel), matte.blue()));
}

struct IndexedPicture
{
    std::vector<GifColorType> palette;
    std::vector<GifByteType> indexes;
    int transparentIndex = -1;
};

// Exact colours when they fit, else giflib's median cut over the opaque pixels only, so the
// transparent colour never costs a palette entry of the picture itself.
bool Index(const QImage &argb, const QColor &matte, IndexedPicture &out)
{
    const int w = argb.width(), h = argb.height();
    std::vector<QRgb> colours;
    std::vector<int> opaquePixels;
    bool anyTransparent = false;
    for (int y = 0; y < h; ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            // A GIF pixel is either opaque or transparent: alpha 127 becomes transparent, 128
            // opaque.
            if (qAlpha(line[x]) < 128) {
                anyTransparent = true;
                continue;
            }
            // The two lists run in step: colours[i] belongs to the pixel opaquePixels[i].
            opaquePixels.push_back(y * w + x);
            colours.push_back(OpaqueColour(line[x], matte));
        }
    }
    // One entry is kept back for the transparent colour, so that its index still fits in a byte.
    const int room = anyTransparent ? 255 : 256;
    out.indexes.assign(size_t(w) * h, 0);

    QHash<QRgb, int> exact;
    for (QRgb c : colours) {
        if (!exact.contains(c)) {
            const int next = int(exact.size());
            exact.insert(c, next);
            // Reaching room + 1 colours is enough to know that they do not fit.
            if (exact.size() > room)
                break;
        }
    }
    if (exact.size() <= room) {
        out.palette.resize(exact.size());
        for (auto it = exact.cbegin(); it != exact.cend(); ++it)
            out.palette[it.value()] = {GifByteType(qRed(it.key())), GifByteType(qGreen(it.key())),
                                       GifByteType(qBlue(it.key()))};
        for (size_t i = 0; i < opaquePixels.size(); ++i)
            out.indexes[opaquePixels[i]] = GifByteType(exact.value(colours[i]));
    } else {
        const size_t n = colours.size();
        std::vector<GifByteType> r(n), g(n), b(n), quantised(n);
        for (size_t i = 0; i < n; ++i) {
            r[i] = GifByteType(qRed(colours[i]));
            g[i] = GifByteType(qGreen(colours[i]));
            b[i] = GifByteType(qBlue(colours[i]));
        }
        // Goes in as the most entries allowed and comes back as the number used, to which the
        // palette is cut. The opaque pixels are passed as a picture n wide and 1 high.
        int size = room;
        std::vector<GifColorType> map(256);
        if (GifQuantizeBuffer(unsigned(n), 1, &size, r.data(), g.data(), b.data(),
                              quantised.data(), map.data()) != GIF_OK)
            return false;
        out.palette.assign(map.begin(), map.begin() + size);
        for (size_t i = 0; i < n; ++i)
            out.indexes[opaquePixels[i]] = quantised[i];
    }
    if (anyTransparent) {
        // Follows the last colour: after three colours it is 3. A wholly transparent picture gets
        // a palette of just this entry.
        out.transparentIndex = int(out.palette.size());
        out.palette.push_back({0, 0, 0});
        std::vector<bool> opaque(size_t(w) * h, false);
        for (int p : opaquePixels)
            opaque[p] = true;
        for (size_t i = 0; i < opaque.size(); ++i)
            if (!opaque[i])
                out.indexes[i] = GifByteType(out.transparentIndex);
    }
    return true;
}

} // namespace

bool WriteGif(const QImage &image, const QString &path, const QColor &matte)
{
    // Undoes premultiplied alpha, which OpaqueColour() would otherwise apply a second time.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    IndexedPicture picture;
    if (argb.isNull() || !Index(argb, matte, picture))
        return false;

    const int bits = GifBitSize(int(picture.palette.size()));
    // giflib accepts only colour maps whose size is a power of two: 5 colours need 3 bits and are
    // padded to 8.
    picture.palette.resize(size_t(1) << bits, GifColorType{0, 0, 0});
    ColorMapObject *map = GifMakeMapObject(int(picture.palette.size()), picture.palette.data());
    if (!map)
        return false;

    int error = 0;
    GifFileType *gif = EGifOpenFileName(QFile::encodeName(path).constData(), false, &error);
    if (!gif) {
        GifFreeMapObject(map);
        return false;
    }
    // Selects GIF89a, which the transparency extension needs; it must be set before the screen
    // descriptor, which writes the header.
    EGifSetGifVersion(gif, true);
    bool ok = EGifPutScreenDesc(gif, argb.width(), argb.height(), 8, 0, map) == GIF_OK;
    if (ok && picture.transparentIndex >= 0) {
        GraphicsControlBlock gcb{DISPOSAL_UNSPECIFIED, false, 0, picture.transparentIndex};
        GifByteType extension[4];
        EGifGCBToExtension(&gcb, extension);
        // The extension applies to the image that follows, so it goes before the image descriptor.
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension) == GIF_OK;
    }
    ok = ok && EGifPutImageDesc(gif, 0, 0, argb.width(), argb.height(), false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < argb.height(); ++y)
        ok = EGifPutLine(gif, picture.indexes.data() + size_t(y) * argb.width(), argb.width())
             == GIF_OK;
    // The close stands left of && so that it runs even after an earlier failure.
    ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
    GifFreeMapObject(map);
    return ok;
}
