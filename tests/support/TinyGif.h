#pragma once
// Writes small GIF files for tests (Qt reads GIF but cannot write it). The picture may hold up
// to 256 colours; transparency is not written. The data is stored without real compression,
// which every GIF reader accepts.

#include <QImage>
#include <QString>
#include <QStringList>

bool WriteTinyGif(const QString &path, const QImage &image);

// A picture of one colour, and one of four quadrants (top-left, top-right, bottom-left,
// bottom-right) for telling where a view shows which part.
QImage SolidImage(int width, int height, QRgb colour);
QImage QuadrantImage(int width, int height, QRgb tl, QRgb tr, QRgb bl, QRgb br);

// Writes the main window's picture-button files (25 x 25, one colour) into iconFolder, one per
// button base name and state suffix ("" plain, "r" pressed, "d" disabled, "s" on).
bool WriteButtonPictures(const QString &iconFolder, const QStringList &suffixes);
