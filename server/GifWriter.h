#pragma once
// GIF output through giflib. Pictures are drawn with a fixed palette and no antialiasing, so
// every pixel already has one of the palette's exact colours.

#include <QByteArray>
#include <QImage>
#include <QList>

namespace standin {

// Encodes the image with the palette (at most 256 colours). A pixel whose colour is not in
// the palette takes the nearest palette colour. Empty on failure.
QByteArray EncodeGif(const QImage &image, const QList<QRgb> &palette);

QByteArray EncodePng(const QImage &image);

} // namespace standin
