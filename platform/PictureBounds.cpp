#include "platform/PictureBounds.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <deque>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <utility>

namespace {

// One version of a picture file: the program writes its files anew under a new name and renames
// them in, so a file written again is another inode, and one changed in place has another
// size or time.
struct PictureFile
{
    QString path;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    static PictureFile of(const QString &path, const struct stat &info)
    {
        return {path, info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
    }
    bool operator==(const PictureFile &o) const
    {
        return path == o.path && device == o.device && inode == o.inode && size == o.size
            && modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec
            && changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
    }
};

// The pictures read last: the newest radar frame is shown in the thumbnail and then in the
// display, and a loop shows its frames again; a picture read again from an unchanged file is
// not decoded again.
constexpr int KeptPictures = 4;

struct KeptPictureList
{
    std::mutex mutex;
    std::deque<std::pair<PictureFile, QImage>> pictures; // the last read first
};

KeptPictureList &Kept()
{
    static KeptPictureList kept;
    return kept;
}

std::optional<QImage> KeptPicture(const PictureFile &file)
{
    KeptPictureList &kept = Kept();
    std::lock_guard lock(kept.mutex);
    for (auto it = kept.pictures.begin(); it != kept.pictures.end(); ++it) {
        if (it->first == file) {
            auto entry = *it;
            kept.pictures.erase(it);
            kept.pictures.push_front(entry);
            return entry.second;
        }
    }
    return std::nullopt;
}

void KeepPicture(const PictureFile &file, const QImage &picture)
{
    KeptPictureList &kept = Kept();
    std::lock_guard lock(kept.mutex);
    // An older version of the same file goes.
    for (auto it = kept.pictures.begin(); it != kept.pictures.end();) {
        if (it->first.path == file.path)
            it = kept.pictures.erase(it);
        else
            ++it;
    }
    kept.pictures.emplace_front(file, picture);
    while (kept.pictures.size() > KeptPictures)
        kept.pictures.pop_back();
}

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

namespace {

// Sets `reader` to read the bytes through `buffer`, once the file's size and a GIF's blocks are
// within the bounds.
bool ReaderWithinBounds(const QByteArray &bytes, QBuffer &buffer, QImageReader &reader)
{
    if (bytes.size() > PictureBounds::MaxFileBytes)
        return false;
    if (bytes.startsWith("GIF8") && !GifWithinBounds(bytes))
        return false;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    reader.setDevice(&buffer);
    reader.setDecideFormatFromContent(true);
    return true;
}

} // namespace

QImage ReadBoundedPicture(const QByteArray &bytes)
{
    QBuffer buffer;
    QImageReader reader;
    if (!ReaderWithinBounds(bytes, buffer, reader))
        return {};
    return ReadWithin(reader);
}

QSize BoundedPictureSize(const QByteArray &bytes)
{
    QBuffer buffer;
    QImageReader reader;
    if (!ReaderWithinBounds(bytes, buffer, reader))
        return {};
    const QSize size = reader.size();
    if (!size.isValid() || !SideWithin(size.width()) || !SideWithin(size.height()))
        return {};
    return size;
}

QImage ReadBoundedPicture(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > PictureBounds::MaxFileBytes)
        return {};
    struct stat info;
    if (::fstat(file.handle(), &info) != 0)
        return ReadBoundedPicture(file.readAll());
    const PictureFile identity = PictureFile::of(path, info);
    if (const std::optional<QImage> kept = KeptPicture(identity))
        return *kept;
    const QImage picture = ReadBoundedPicture(file.readAll());
    if (!picture.isNull())
        KeepPicture(identity, picture);
    return picture;
}
