#pragma once
// A fast reader for GIF pictures that keeps them as they are stored: 8-bit colour indexes
// and a colour table. Recolouring such a picture means changing table entries, not pixels,
// and writing it as PNG stays small and quick.

#include <QImage>
#include <QString>

// The first picture of the GIF file at `path` as a Format_Indexed8 image whose colour table
// holds 256 entries (the GIF's colours, opaque, then opaque black; the transparent colour,
// if any, fully transparent). A null image when the file cannot be read, is no GIF, is
// damaged, lies past the picture bounds (platform/PictureBounds.h: checked before anything is
// decoded), has no colour table, or its first picture does not cover the whole screen area;
// callers may then fall back on ReadBoundedPicture.
QImage ReadIndexedGif(const QString &path);
