#pragma once
// The colour steps of the pictures: what each drawn value looks like, and the labels of the
// legends that explain them.

#include "server/Catalogue.h"

#include <QList>
#include <QRgb>
#include <QString>

namespace standin {

struct ColourStep
{
    double from;   // values from here up to the next step's `from` take this colour
    QRgb colour;
    const char *label;
};

// The steps of a map field, ascending.
const QList<ColourStep> &MapScale(MapField field);
QString MapUnit(MapField field);
// The colour of a value: the last step whose `from` it reaches; below the first, the first.
QRgb StepColour(const QList<ColourStep> &scale, double value);

// Radar pictures: reflectivity in dBZ and precipitation in inches. Both hold the exact
// colours (0, 139, 0) and (205, 0, 0); the background is (0, 0, 0).
const QList<ColourStep> &ReflectivityScale();
const QList<ColourStep> &RadarPrecipitationScale();

// Fixed colours the pictures draw with besides the scales.
constexpr QRgb Black = 0xff000000;
constexpr QRgb White = 0xffffffff;
constexpr QRgb Grid = 0xff808080;
constexpr QRgb NoEcho = 0xff282828;

} // namespace standin
