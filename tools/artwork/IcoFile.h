#pragma once
// Windows icon files (.ico) for the tray pictures: one file holds the same picture at several
// sizes, and the tray takes the one that fits it.

#include <QImage>
#include <QList>
#include <QString>

// Writes the images (each at most 256 × 256) as 32-bit entries with alpha and the 1-bit mask
// older readers need. Returns false on failure.
bool WriteIco(const QList<QImage> &images, const QString &path);
