/*
 * Turns a drawn value into a colour and supplies the units and labels that explain it. The tables
 * ascend from a first bound of -1e9, so even a value under the first real bound has a colour.
 * MapScale picks the table of a field and StepColour walks it; map and legend have to use the same
 * table to agree. The tables have static lifetime, which is why plain references to them can be
 * handed out.
 */
#include "server/ColourScales.h"

namespace standin {

namespace {
const QList<ColourStep> Temperature = {
    {-1e9, qRgb(145, 0, 145), "<-10"}, {-10, qRgb(190, 90, 230), "-10"}, {0, qRgb(60, 60, 200), "0"},
    {10, qRgb(40, 110, 240), "10"},    {20, qRgb(60, 170, 250), "20"},   {30, qRgb(100, 220, 240), "30"},
    {40, qRgb(80, 200, 120), "40"},    {50, qRgb(150, 220, 70), "50"},   {60, qRgb(240, 240, 80), "60"},
    {70, qRgb(250, 190, 60), "70"},    {80, qRgb(245, 130, 40), "80"},   {90, qRgb(225, 50, 30), "90"},
    {100, qRgb(150, 20, 20), "100+"},
};
const QList<ColourStep> Wind = {
    {-1e9, qRgb(30, 40, 90), "0"},     {5, qRgb(40, 80, 160), "5"},      {10, qRgb(50, 130, 200), "10"},
    {15, qRgb(70, 180, 200), "15"},    {20, qRgb(110, 210, 140), "20"},  {25, qRgb(230, 230, 90), "25"},
    {30, qRgb(240, 160, 50), "30"},    {35, qRgb(220, 70, 40), "35"},    {40, qRgb(170, 30, 150), "40+"},
};
// Bounds are fractions of the sky, not percent. A step with an empty label still gets its box in
// the legend, just without text.
const QList<ColourStep> Cloud = {
    {-1e9, qRgb(16, 24, 56), "clear"}, {0.15, qRgb(50, 56, 80), ""},     {0.3, qRgb(90, 94, 110), ""},
    {0.45, qRgb(130, 132, 140), ""},   {0.6, qRgb(170, 170, 175), ""},   {0.75, qRgb(205, 205, 208), ""},
    {0.9, qRgb(240, 240, 240), "overcast"},
};
const QList<ColourStep> Accumulation = {
    {-1e9, qRgb(60, 60, 60), "0"},     {0.01, qRgb(170, 230, 170), ".01"}, {0.1, qRgb(90, 200, 90), ".10"},
    {0.25, qRgb(30, 150, 30), ".25"},  {0.5, qRgb(240, 240, 80), ".50"},   {1, qRgb(245, 170, 40), "1"},
    {1.5, qRgb(230, 80, 30), "1.5"},   {2, qRgb(200, 20, 20), "2"},        {3, qRgb(200, 0, 200), "3+"},
};
const QList<ColourStep> ForecastRadar = {
    {-1e9, NoEcho, ""},                {5, qRgb(4, 233, 231), "5"},       {10, qRgb(1, 159, 244), "10"},
    {15, qRgb(3, 0, 244), "15"},       {20, qRgb(2, 253, 2), "20"},       {25, qRgb(1, 197, 1), "25"},
    {30, qRgb(0, 139, 0), "30"},       {35, qRgb(253, 248, 2), "35"},     {40, qRgb(229, 188, 0), "40"},
    {45, qRgb(253, 149, 0), "45"},     {50, qRgb(253, 0, 0), "50"},       {55, qRgb(205, 0, 0), "55"},
    {60, qRgb(188, 0, 0), "60"},       {65, qRgb(248, 0, 253), "65"},     {70, qRgb(152, 84, 198), "70"},
};
// Has to stand below ForecastRadar: statics of one source are initialised top to bottom, and
// steps[0] needs the filled list. Writing to the copy detaches it, so ForecastRadar keeps NoEcho
// as its first colour.
const QList<ColourStep> RadarEcho = [] {
    QList<ColourStep> steps = ForecastRadar;
    steps[0].colour = Black;
    return steps;
}();
const QList<ColourStep> RadarAmount = {
    {-1e9, Black, ""},                 {0.01, qRgb(170, 170, 170), ".01"}, {0.1, qRgb(118, 118, 118), ".10"},
    {0.25, qRgb(0, 255, 255), ".25"},  {0.5, qRgb(0, 175, 175), ".50"},    {0.75, qRgb(0, 255, 0), ".75"},
    {1, qRgb(0, 139, 0), "1.0"},       {1.25, qRgb(255, 0, 255), "1.25"},  {1.5, qRgb(175, 50, 125), "1.5"},
    {2, qRgb(0, 0, 255), "2.0"},       {2.5, qRgb(50, 0, 150), "2.5"},     {3, qRgb(255, 255, 0), "3.0"},
    {4, qRgb(255, 170, 0), "4.0"},     {5, qRgb(205, 0, 0), "5.0"},        {6, qRgb(255, 255, 255), "6+"},
};
} // namespace

// Temperature, FeelsLike, DewPoint and None share the default, as would a new field without its
// own case. MapUnit has to be extended along with this switch.
const QList<ColourStep> &MapScale(MapField field)
{
    switch (field) {
    case MapField::WindSpeed: return Wind;
    case MapField::CloudCover: return Cloud;
    case MapField::Precipitation: return Accumulation;
    case MapField::Reflectivity: return ForecastRadar;
    default: return Temperature;
    }
}

QString MapUnit(MapField field)
{
    switch (field) {
    case MapField::WindSpeed: return QStringLiteral("mph");
    case MapField::CloudCover: return QStringLiteral("cloud");
    case MapField::Precipitation: return QStringLiteral("in");
    case MapField::Reflectivity: return QStringLiteral("dBZ");
    default: return QStringLiteral("F");
    }
}

// Needs a non-empty, ascending scale, because the walk stops at the first bound above the value.
// On the temperature scale 72 passes 70 and stops at 80, giving (250, 190, 60); exactly 80 already
// takes the next colour.
QRgb StepColour(const QList<ColourStep> &scale, double value)
{
    QRgb colour = scale.first().colour;
    for (const ColourStep &step : scale) {
        if (value < step.from)
            break;
        colour = step.colour;
    }
    return colour;
}

const QList<ColourStep> &ReflectivityScale() { return RadarEcho; }
const QList<ColourStep> &RadarPrecipitationScale() { return RadarAmount; }

} // namespace standin
