#pragma once
// GIF output for the artwork: Qt reads GIF but cannot write it, so giflib does the writing.

#include <QColor>
#include <QImage>
#include <QString>

// Writes image as a GIF89a file of at most 256 colours. A pixel at least half opaque keeps its
// colour, blended over matte when one is given (so soft edges suit the background the picture
// sits on); every other pixel becomes the one transparent colour. Returns false on failure.
bool WriteGif(const QImage &image, const QString &path, const QColor &matte = QColor());
