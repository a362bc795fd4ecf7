/*
 * Draws a radar picture for a site from the weather model and encodes it as a GIF. RadarImage
 * calls DrawRadar, which samples Value on a coarse grid, interpolates between the samples and
 * turns each pixel's value into a step of the product's colour scale. Grid lines, range rings,
 * caption and colour key are then painted on top. Both functions work from the same scale, so the
 * palette handed to the encoder holds the colours that were drawn.
 */
#include "server/RadarImages.h"

#include "server/ColourScales.h"
#include "server/GifWriter.h"
#include "server/SampledField.h"
#include "server/WeatherModel.h"

#include <QDateTime>
#include <QPainter>
#include <cmath>

namespace standin {

namespace {

constexpr int CentreX = RadarWidth / 2;
constexpr int CentreY = RadarHeight / 2;
constexpr double PixelsPerLongitude = 100;
constexpr double PixelsPerLatitude = 140;
constexpr int KeyHeight = 14;

// Repeatable noise from -1 to 1, hashed from position and time with wrapping unsigned arithmetic.
// The division by 300 keeps it unchanged within a five-minute scan, so drawing the same scan again
// gives the same picture.
double Grain(int x, int y, Seconds seed)
{
    quint32 h = quint32(x) * 2654435761u + quint32(y) * 2246822519u + quint32(seed / 300) * 3266489917u;
    h = (h ^ (h >> 15)) * 2146121005u;
    h ^= h >> 13;
    return (h & 0xffff) / 32767.5 - 1.0;
}

const QList<ColourStep> &Scale(RadarProduct product)
{
    return product == RadarProduct::Reflectivity ? ReflectivityScale() : RadarPrecipitationScale();
}

double Value(RadarProduct product, double latitude, double longitude, Seconds scan)
{
    switch (product) {
    case RadarProduct::Reflectivity: {
        const double echo = EchoStrength(latitude, longitude, scan);
        // Weak echoes are cut to 0, the background. Just above the cut the value is about 12 - 6.4
        // = 5.6, which clears the limit of 5 for grain in DrawRadar; an echo of 1 gives 65.
        return echo > -0.12 ? 12 + 53 * echo : 0.0;
    }
    case RadarProduct::OneHourPrecipitation: {
        double total = 0;
        // Four samples, at the scan and 15, 30 and 45 minutes before it, each standing for a
        // quarter of an hour.
        for (int i = 0; i < 4; ++i)
            total += 0.25 * LiquidPerHour(PrecipitationAt(latitude, longitude, scan - i * 15 * Minute));
        return total;
    }
    case RadarProduct::StormTotalPrecipitation: {
        double total = 0;
        // Eight samples three hours apart, each weighted with three hours, so the total covers 24
        // hours.
        for (int i = 0; i < 8; ++i)
            total += 3 * LiquidPerHour(PrecipitationAt(latitude, longitude, scan - i * 3 * Hour));
        return total;
    }
    }
    return 0;
}

QString Title(RadarProduct product)
{
    switch (product) {
    case RadarProduct::Reflectivity: return QStringLiteral("Base Reflectivity (dBZ)");
    case RadarProduct::OneHourPrecipitation: return QStringLiteral("1-Hour Precipitation (in)");
    case RadarProduct::StormTotalPrecipitation: return QStringLiteral("Storm Total Precipitation (in)");
    }
    return {};
}

QFont PixelFont(int pixels)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    // Smoothed glyph edges would bring in blended colours that are not in the palette RadarImage
    // builds.
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

} // namespace

std::optional<RadarProduct> RadarProductByDirectory(const QString &directory)
{
    if (directory == QLatin1String("DS.p19r0"))
        return RadarProduct::Reflectivity;
    if (directory == QLatin1String("DS.78ohp"))
        return RadarProduct::OneHourPrecipitation;
    if (directory == QLatin1String("DS.80stp"))
        return RadarProduct::StormTotalPrecipitation;
    return std::nullopt;
}

Seconds LatestScan(Seconds now) { return FloorTo(now, 5 * Minute); }

QImage DrawRadar(const Place &site, RadarProduct product, Seconds scan)
{
    const QList<ColourStep> &scale = Scale(product);
    QImage image(RadarWidth, RadarHeight, QImage::Format_RGB32);

    // With 6 pixels between samples the model is evaluated 102 × 93 = 9,486 times instead of once
    // for each of 330,000 pixels.
    constexpr int Step = 6;
    PaintSampledField(
        image, Step,
        [&](int gx, int gy) {
            // Rows grow southwards, so latitude falls as gy rises. The top left sample lies 275 /
            // 140 = 1.96° north and 300 / 100 = 3° west of the site.
            return Value(product, site.radarLatitude - (gy * Step - CentreY) / PixelsPerLatitude,
                         site.radarLongitude + (gx * Step - CentreX) / PixelsPerLongitude, scan);
        },
        [&](int x, int y, double v) {
            // Roughens the echo by up to 4 dBZ in blocks of 2 × 2 pixels. Lower values are left
            // alone so that the background stays free of speckles.
            if (product == RadarProduct::Reflectivity && v >= 5)
                v += 4 * Grain(x / 2, y / 2, scan);
            return StepColour(scale, v);
        });

    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    // Degree lines and range rings at 100 and 200 km.
    p.setPen(QColor::fromRgb(Grid));
    for (double lat = std::floor(site.radarLatitude - 3); lat <= site.radarLatitude + 3; lat += 1) {
        const int y = int(std::lround(CentreY - (lat - site.radarLatitude) * PixelsPerLatitude));
        p.drawLine(0, y, RadarWidth - 1, y);
    }
    for (double lon = std::floor(site.radarLongitude - 4); lon <= site.radarLongitude + 4; lon += 1) {
        const int x = int(std::lround(CentreX + (lon - site.radarLongitude) * PixelsPerLongitude));
        p.drawLine(x, 0, x, RadarHeight - 1);
    }
    p.setBrush(Qt::NoBrush);
    for (double km : {100.0, 200.0}) {
        // A ring is an ellipse because the two axes have different scales, and a degree of
        // longitude shrinks with the cosine of the latitude. At 40.87° N, 100 km is about 126
        // pixels high and 119 wide.
        const double ry = km / 111.32 * PixelsPerLatitude;
        const double rx = km / (111.32 * std::cos(site.radarLatitude * M_PI / 180)) * PixelsPerLongitude;
        p.drawEllipse(QPointF(CentreX, CentreY), rx, ry);
    }
    p.setPen(QColor::fromRgb(White));
    p.drawLine(CentreX - 4, CentreY, CentreX + 4, CentreY);
    p.drawLine(CentreX, CentreY - 4, CentreX, CentreY + 4);

    // The caption and key strips are filled after the lines and rings, which would otherwise run
    // through their text.
    p.fillRect(0, 0, RadarWidth, 15, QColor::fromRgb(Black));
    p.setFont(PixelFont(11));
    p.drawText(4, 12, QStringLiteral("%1  %2  %3 UTC")
                          .arg(site.radarSite, Title(product),
                               QDateTime::fromSecsSinceEpoch(scan, Qt::UTC).toString(QStringLiteral("M/d/yyyy HH:mm"))));

    // The colour key: every colour of the scale, the background's step left out.
    p.fillRect(0, RadarHeight - KeyHeight, RadarWidth, KeyHeight, QColor::fromRgb(Black));
    const int boxes = int(scale.size()) - 1;
    // Rounded down so that the boxes together never exceed the picture's width. The scale needs at
    // least two steps, or this divides by zero.
    const int width = (RadarWidth - 8) / boxes;
    p.setFont(PixelFont(9));
    for (int i = 0; i < boxes; ++i) {
        const int x = 4 + i * width;
        p.fillRect(x, RadarHeight - KeyHeight + 2, 14, KeyHeight - 4, QColor::fromRgb(scale[i + 1].colour));
        p.drawText(x + 17, RadarHeight - 3, QString::fromLatin1(scale[i + 1].label));
    }
    p.end();
    return image;
}

QByteArray RadarImage(const Place &site, RadarProduct product, Seconds scan)
{
    // Black, white and the grid colour come from the drawing itself; the scale then adds each of
    // its colours once, even where steps share one.
    QList<QRgb> palette = {Black, White, Grid};
    for (const ColourStep &s : Scale(product))
        if (!palette.contains(s.colour))
            palette.append(s.colour);
    return EncodeGif(DrawRadar(site, product, scan), palette);
}

} // namespace standin
