#pragma once
// Radar pictures arrive as GIFs in the radar server's colours; the program shows them as PNGs
// with its own: black ground becomes dark grey, the green of the map lines becomes black and
// the deep red of the strongest echoes a lighter red.

#include <QImage>
#include <QString>

// Replaces, in this order, every opaque pixel of exactly (0,0,0) by (90,90,80), of (0,139,0)
// by (0,0,0) and of (205,0,0) by (255,75,75); so a green pixel ends black, not grey.
// Transparent and partly transparent pixels are left as they are. An indexed image has its
// colour table changed and stays indexed; any other comes back as ARGB32 when it has an
// alpha channel, else as RGB32.
void RecolourRadarImage(QImage &image);

// Reads the picture at Path, recolours it, saves it as PNG at Path with its last three
// characters replaced by "png" (replacing an older file atomically) and deletes the file at
// Path. Any failure (not a readable picture, a failed save) ends it silently and leaves the
// file at Path; it then returns false.
bool ConvertRadarImage(const QString &Path);
