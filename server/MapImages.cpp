/*
 * Turns the name of a map frame into a picture and draws the legends. ParseFrameName resolves the
 * name to a product, a sector, a valid time and a caption; MapFrame has DrawMap paint that request
 * and encodes the result. DrawMap lays the coloured field down first, then grid lines, places and
 * the title bar, each covering what is below. GIF output relies on drawing without antialiasing,
 * so that the pixels keep to the colours collected by Palette.
 */
#include "server/MapImages.h"

#include "server/ColourScales.h"
#include "server/GifWriter.h"
#include "server/MapPlane.h"
#include "server/Places.h"
#include "server/SampledField.h"
#include "server/WeatherModel.h"

#include <QDateTime>
#include <QPainter>
#include <QRegularExpression>
#include <cmath>

namespace standin {

namespace {

// -1..1, fixed per block of pixels: the grain of radar echoes.
double Grain(int x, int y, Seconds seed)
{
    // A hash instead of a random generator: the same block and time give the same grain, so a
    // redrawn frame looks identical. Unsigned overflow wraps by definition, and seed / 300 changes
    // the pattern every five minutes. The low 16 bits map 0 to -1 and 65535 to 1.
    quint32 h = quint32(x) * 374761393u + quint32(y) * 668265263u + quint32(seed / 300) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xffff) / 32767.5 - 1.0;
}

// Just above the cut-off the result is about 12 - 53 * 0.12 = 5.6, already over the first coloured
// step at 5; an echo of 1 gives 65. Weaker echoes drop to 0 and show as background.
double DbzOf(double echo) { return echo > -0.12 ? 12 + 53 * echo : 0.0; }

double FieldValue(const CatalogueProduct &product, double latitude, double longitude, Seconds valid)
{
    switch (product.field) {
    case MapField::Reflectivity:
        return DbzOf(EchoStrength(latitude, longitude, valid));
    case MapField::Precipitation: {
        double total = 0;
        // Each sample stands for the three hours that end at it. For a 6-hour total the samples
        // lie at valid - 3 h and valid, and each hourly rate counts three times. With
        // accumulateHours 0 the loop does not run and the total is 0.
        for (Seconds t = valid - product.accumulateHours * Hour + 3 * Hour; t <= valid; t += 3 * Hour)
            total += 3 * LiquidPerHour(PrecipitationAt(latitude, longitude, t));
        return total;
    }
    default:
        break;
    }
    const Weather w = WeatherAt(latitude, longitude, valid);
    switch (product.field) {
    case MapField::FeelsLike: return w.apparent;
    case MapField::DewPoint: return w.dewPoint;
    case MapField::WindSpeed: return w.windSpeed;
    case MapField::CloudCover: return w.cloudCover;
    default: return w.temperature;
    }
}

QList<QRgb> Palette(const QList<ColourStep> &scale)
{
    // The fixed colours are needed for grid, labels and title whatever the scale. Shared colours
    // are entered once: the forecast radar scale has 15 steps, but its first is NoEcho, so the
    // palette ends up with 18 colours.
    QList<QRgb> palette = {Black, White, Grid, NoEcho};
    for (const ColourStep &s : scale)
        if (!palette.contains(s.colour))
            palette.append(s.colour);
    return palette;
}

QFont PixelFont(int pixels, bool bold = false)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

void DrawGraticule(QPainter &p, const Sector &sector)
{
    p.setPen(QPen(QColor::fromRgb(Grid), 1));
    // Builds a line from half-degree pieces so that it can follow the bends of the projection. A
    // point far outside the picture ends the current piece, which avoids strokes across the map
    // between distant points; a lone point draws nothing.
    auto line = [&](auto point, double from, double to) {
        QPolygonF poly;
        for (double v = from; v <= to + 1e-9; v += 0.5) {
            const QPointF px = point(v);
            if (std::fabs(px.x()) > 5000 || std::fabs(px.y()) > 5000) {
                if (poly.size() > 1)
                    p.drawPolyline(poly);
                poly.clear();
                continue;
            }
            poly.append(px);
        }
        if (poly.size() > 1)
            p.drawPolyline(poly);
    };
    for (int lat = 10; lat <= 80; lat += 5)
        line([&](double lon) { return MapPixel(sector, lon, lat); }, -185, -15);
    for (int lon = -185; lon <= -15; lon += 5)
        line([&](double lat) { return MapPixel(sector, lon, lat); }, 10, 80);
}

void DrawPlaces(QPainter &p, const Sector &sector)
{
    p.setFont(PixelFont(10));
    for (const Place &place : Places()) {
        const QPointF at = MapPixel(sector, place.longitude, place.latitude);
        // Skips places outside the picture or under the title bar, which is painted later over the
        // top 15 rows.
        if (at.x() < 0 || at.y() < 16 || at.x() >= MapWidth || at.y() >= MapHeight)
            continue;
        const QPoint c = at.toPoint();
        p.fillRect(c.x() - 2, c.y() - 2, 5, 5, QColor::fromRgb(Black));
        p.fillRect(c.x() - 1, c.y() - 1, 3, 3, QColor::fromRgb(White));
        // The black copy, one pixel lower and to the right, is drawn first and acts as a shadow
        // that keeps the white name readable on light colours.
        p.setPen(QColor::fromRgb(Black));
        p.drawText(c.x() + 5, c.y() + 5, place.city);
        p.setPen(QColor::fromRgb(White));
        p.drawText(c.x() + 4, c.y() + 4, place.city);
    }
}

} // namespace

// Pixel rows grow downwards while map y grows upwards, hence ymax - m.y: ymax lands on row 0 and
// ymin on MapHeight. Points outside the sector give coordinates outside the picture, so callers
// test the range.
QPointF MapPixel(const Sector &sector, double longitude, double latitude)
{
    const MapPoint m = ProjectToMap(longitude, latitude);
    const double sx = (sector.xmax - sector.xmin) / MapWidth;
    const double sy = (sector.ymax - sector.ymin) / MapHeight;
    return {(m.x - sector.xmin) / sx, (sector.ymax - m.y) / sy};
}

std::optional<FrameRequest> ParseFrameName(const QString &name, Seconds now)
{
    // Two forms are accepted: stem.sector.extension for products with a single current picture,
    // and stem.sector.run.hour.extension for forecast frames. The product's code decides below
    // which of the two its name must have.
    const QStringList parts = name.split(QLatin1Char('.'));
    if (parts.size() != 3 && parts.size() != 5)
        return std::nullopt;
    const CatalogueProduct *product = MapProductByFile(parts[0]);
    const Sector *sector = SectorById(parts[1]);
    if (!product || !sector || parts.last() != product->type)
        return std::nullopt;
    // The national map is open to every product; another sector must begin with the product's id.
    if (sector->id != QLatin1String("200") && !sector->id.startsWith(product->id))
        return std::nullopt;
    const int code = product->code.toInt();
    const bool single = code == 0 || code == 2 || code == 10;
    if (single != (parts.size() == 3))
        return std::nullopt;
    if (single) {
        // At 14:52 code 10 gives 14:45 and the other two give 14:00, so requests within the same
        // interval describe the same picture.
        const Seconds valid = code == 10 ? FloorTo(now, 15 * Minute) : FloorTo(now, Hour);
        return FrameRequest{product, sector, valid, code == 0 ? QStringLiteral("observed") : QStringLiteral("now")};
    }
    static const QRegularExpression hour(QStringLiteral("^\\d{3}$"));
    const auto run = RunByName(parts[2], now);
    if (!run || !hour.match(parts[3]).hasMatch())
        return std::nullopt;
    // The frame hour counts from the run: "06z" and "012" give 18:00 UTC and the caption
    // "06z+012".
    return FrameRequest{product, sector, *run + parts[3].toInt() * Hour, parts[2] + QLatin1Char('+') + parts[3]};
}

QImage DrawMap(const FrameRequest &frame)
{
    const CatalogueProduct &product = *frame.product;
    const Sector &sector = *frame.sector;
    const QList<ColourStep> &scale = MapScale(product.field);
    QImage image(MapWidth, MapHeight, QImage::Format_RGB32);

    // The field is smooth: sample it every few pixels and interpolate in between.
    constexpr int Step = 8;
    const double sx = (sector.xmax - sector.xmin) / MapWidth;
    const double sy = (sector.ymax - sector.ymin) / MapHeight;
    // The first function gives the field at a grid node and reverses MapPixel: node gx lies at
    // pixel gx * 8, and gy is subtracted from ymax because rows run downwards. The second colours
    // one pixel from its interpolated value.
    PaintSampledField(
        image, Step,
        [&](int gx, int gy) {
            const GeoPoint g = ProjectFromMap(sector.xmin + gx * Step * sx, sector.ymax - gy * Step * sy);
            return FieldValue(product, g.latitude, g.longitude, frame.valid);
        },
        [&](int x, int y, double v) {
            // Halving x and y gives grains of 2 by 2 pixels. The shift of up to 4 dBZ roughens
            // echo edges, as a value of 5 may fall to 1 and vanish; values under 5 stay untouched,
            // so empty sky gets no speckles.
            if (product.field == MapField::Reflectivity && v >= 5)
                v += 4 * Grain(x / 2, y / 2, frame.valid);
            return StepColour(scale, v);
        });

    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    DrawGraticule(p, sector);
    DrawPlaces(p, sector);
    p.fillRect(0, 0, MapWidth, 15, QColor::fromRgb(Black));
    p.setPen(QColor::fromRgb(White));
    p.setFont(PixelFont(11, true));
    const QString valid = QDateTime::fromSecsSinceEpoch(frame.valid, Qt::UTC).toString(QStringLiteral("ddd M/d/yyyy HH:mm"));
    p.drawText(4, 12, QStringLiteral("%1 (%2)  %3  %4 UTC  %5")
                          .arg(product.name, MapUnit(product.field), frame.caption, valid, sector.name));
    p.end();
    return image;
}

QByteArray MapFrame(const FrameRequest &frame)
{
    const QImage image = DrawMap(frame);
    // ParseFrameName has matched the extension with the product's type, so the encoding fits the
    // name asked for. The GIF palette must come from the scale DrawMap used, or pixels would shift
    // to the nearest colour.
    if (frame.product->type == QLatin1String("png"))
        return EncodePng(image);
    return EncodeGif(image, Palette(MapScale(frame.product->field)));
}

QImage DrawLegend(const CatalogueProduct &product)
{
    const QList<ColourStep> &scale = MapScale(product.field);
    QImage image(LegendWidth, LegendHeight, QImage::Format_RGB32);
    image.fill(Black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setFont(PixelFont(10));
    p.setPen(QColor::fromRgb(White));
    p.drawText(QRect(2, 0, 46, LegendHeight), Qt::AlignVCenter | Qt::AlignLeft, MapUnit(product.field));
    const int left = 50;
    // The boxes share what is left beside the unit column and a margin of 4 pixels. Integer
    // division keeps them equally wide and leaves any remainder at the right edge; the scale must
    // have at least one step.
    const int width = (LegendWidth - left - 4) / int(scale.size());
    for (int i = 0; i < scale.size(); ++i) {
        const int x = left + i * width;
        p.fillRect(x, 4, width - 2, 14, QColor::fromRgb(scale[i].colour));
        p.setPen(QColor::fromRgb(White));
        p.drawText(QRect(x, 19, width, 14), Qt::AlignHCenter | Qt::AlignTop, QString::fromLatin1(scale[i].label));
    }
    p.end();
    return image;
}

// Legends are GIF even for products whose frames are PNG.
QByteArray LegendImage(const CatalogueProduct &product)
{
    return EncodeGif(DrawLegend(product), Palette(MapScale(product.field)));
}

} // namespace standin
