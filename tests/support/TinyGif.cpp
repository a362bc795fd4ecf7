/*
 * Writes small GIF files without an image library's encoder and makes the plain pictures that
 * tests put into them. WriteTinyGif first gathers the colours into a palette, then lays out the
 * header, the colour table and the pixels as 9-bit codes from CodeWriter, and opens the file only
 * at the end. WriteButtonPictures uses it to fill a folder with equal grey buttons.
 */
#include "TinyGif.h"

#include <QFile>
#include <QHash>
#include <QList>

namespace {
// Writes the low byte first: 300 becomes 0x2C 0x01. Only 16 bits are kept, so image sides must be
// below 65536.
void PutWord(QByteArray &out, int value)
{
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

// Packs 9-bit codes, least significant bit first.
class CodeWriter
{
public:
    void Put(int code)
    {
        // At most 7 bits are left over from earlier codes, so 32 bits are ample. Put(256) emits
        // 0x00 and keeps one set bit; Put(5) then makes 5 << 1 | 1 = 0x0B, emits that and keeps
        // two zero bits.
        m_bits |= quint32(code) << m_count;
        m_count += 9;
        while (m_count >= 8) {
            m_bytes.append(char(m_bits & 0xFF));
            m_bits >>= 8;
            m_count -= 8;
        }
    }
    QByteArray Finish()
    {
        // The last bits go out as a byte filled up with zeros. Call this once, after the last Put.
        if (m_count > 0)
            m_bytes.append(char(m_bits & 0xFF));
        return m_bytes;
    }

private:
    QByteArray m_bytes;
    quint32 m_bits = 0;
    int m_count = 0;
};
}

bool WriteTinyGif(const QString &path, const QImage &source)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    QList<QRgb> palette;
    QHash<QRgb, int> index;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // The alpha byte is forced to opaque here and at the lookup below, so both use the
            // same key.
            const QRgb c = image.pixel(x, y) | 0xFF000000u;
            if (!index.contains(c)) {
                // A 257th colour ends the call before the file is opened, so an existing file
                // stays as it was.
                if (palette.size() == 256)
                    return false;
                index.insert(c, int(palette.size()));
                palette.append(c);
            }
        }
    // The header announces 256 entries, so unused ones are padded with black to make the table 768
    // bytes.
    while (palette.size() < 256)
        palette.append(qRgb(0, 0, 0));

    QByteArray out("GIF89a");
    PutWord(out, image.width());
    PutWord(out, image.height());
    out.append(char(0xF7)); // global colour table of 256 entries
    out.append(char(0));
    out.append(char(0));
    for (QRgb c : palette) {
        out.append(char(qRed(c)));
        out.append(char(qGreen(c)));
        out.append(char(qBlue(c)));
    }
    out.append(',');
    PutWord(out, 0);
    PutWord(out, 0);
    PutWord(out, image.width());
    PutWord(out, image.height());
    out.append(char(0));
    out.append(char(8)); // minimum code size

    // Literal codes only, with a clear code often enough that the code size stays 9 bits.
    const int clear = 256, end = 257;
    CodeWriter codes;
    codes.Put(clear);
    int sinceClear = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // A decoder adds up to one table entry per code from 258 on, and codes grow to 10 bits
            // once the table reaches 512. 200 codes add at most 199 entries, ending at 456, well
            // short of that.
            if (sinceClear == 200) {
                codes.Put(clear);
                sinceClear = 0;
            }
            codes.Put(index.value(image.pixel(x, y) | 0xFF000000u));
            ++sinceClear;
        }
    codes.Put(end);
    const QByteArray data = codes.Finish();
    // A sub-block's length must fit in one byte: 600 bytes of data go out as 255, 255 and 90. The
    // zero byte after the loop ends the list.
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const QByteArray block = data.mid(at, 255);
        out.append(char(block.size()));
        out.append(block);
    }
    out.append(char(0));
    out.append(';');

    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(out) == out.size();
}

QImage SolidImage(int width, int height, QRgb colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QImage QuadrantImage(int width, int height, QRgb tl, QRgb tr, QRgb bl, QRgb br)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // With an odd size the right and bottom parts get the extra pixel: width 5 gives
            // columns 0-1 left and 2-4 right.
            const bool right = x >= width / 2;
            const bool bottom = y >= height / 2;
            image.setPixel(x, y, bottom ? (right ? br : bl) : (right ? tr : tl));
        }
    return image;
}

bool WriteButtonPictures(const QString &iconFolder, const QStringList &suffixes)
{
    static const char *const Bases[] = {"local", "national", "back", "next", "play", "stop",
                                        "zoomin", "zoomout", "zmarea", "reset", "legend", "exit",
                                        "help", "menu", "personal", "flood", "tstorm", "tornado"};
    // Names are base plus suffix, so "tornado" with "s" gives tornados.gif. The folder must exist,
    // as QFile does not create it. The first failure stops the loop and leaves the files already
    // written; an empty suffix list writes nothing and returns true.
    for (const char *base : Bases)
        for (const QString &suffix : suffixes)
            if (!WriteTinyGif(QStringLiteral("%1/%2%3.gif").arg(iconFolder, QLatin1String(base), suffix),
                              SolidImage(25, 25, qRgb(9, 9, 9))))
                return false;
    return true;
}
