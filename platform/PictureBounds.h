#pragma once
// Pictures from servers (radar frames, product frames, legends, page pictures) are decoded
// only within bounds checked before any pixel is decoded, so a small file cannot make the
// program allocate gigabytes: a GIF declaring a 30000 x 30000 canvas is refused from its
// header. Every picture the program decodes from a file it did not draw itself goes through
// ReadBoundedPicture (or, for radar GIFs kept indexed, ReadIndexedGif, which checks the same).

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace PictureBounds {
// No radar or product picture is larger than this on either side, canvas or frame.
constexpr int MaxSide = 4096;
// A GIF with more frames is no picture the program shows (it shows the first).
constexpr int MaxGifFrames = 256;
// All frames of a GIF together, in pixels: four full-size frames.
constexpr qint64 MaxGifPixels = qint64(MaxSide) * MaxSide * 4;
// Files larger than this are no picture of ours (the HTTP client's size cap).
constexpr qint64 MaxFileBytes = 16 * 1024 * 1024;
} // namespace PictureBounds

// True when `bytes` are a GIF whose canvas and frames stay within the bounds, found by walking
// its blocks without decoding them. A file cut short after its first frame still counts.
bool GifWithinBounds(const QByteArray &bytes);

// The first picture of a file or of bytes in any format Qt reads, or a null image when it
// cannot be read or declares a size (or, for a GIF, frames) past the bounds. The last few
// pictures read from files are kept: one read again from the same, unchanged file is not
// decoded again.
QImage ReadBoundedPicture(const QString &path);
QImage ReadBoundedPicture(const QByteArray &bytes);

// The size the picture in `bytes` declares, read without decoding it: invalid when it cannot be
// read, declares none before its pixels, or declares one past the bounds.
QSize BoundedPictureSize(const QByteArray &bytes);
