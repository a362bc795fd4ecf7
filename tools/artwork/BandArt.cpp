/*
 * Paints heading bands and hands them to Output as JPEG files, a day and a night picture for each
 * table. Band() builds one picture from back to front: sky, bottom stripe, sun or moon with stars,
 * then the title. The drawing steps share one painter and expect it without a pen, so whoever sets
 * one for lines clears it again before the next fill.
 */
#include "BandArt.h"

#include "Family.h"
#include "Output.h"

#include <QFont>
#include <QPainterPath>
#include <cmath>
#include <numbers>

namespace {

constexpr int Width = 540;
constexpr int Height = 19;

// Rays sit every 45 degrees and run from radius 6 to 8, clear of the disc of radius 4.5; i = 2
// points straight down, as y grows downwards.
void Sun(QPainter &p, QPointF c)
{
    p.setBrush(Family::Sun);
    p.drawEllipse(c, 4.5, 4.5);
    p.setPen(QPen(Family::Sun, 1.4, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 8; ++i) {
        const double a = i * std::numbers::pi / 4;
        const QPointF d(std::cos(a), std::sin(a));
        p.drawLine(c + d * 6.0, c + d * 8.0);
    }
    p.setPen(Qt::NoPen);
}

// The crescent is a full disc partly painted over with a smaller one in the sky colour, so `sky`
// must equal the fill behind it.
void Moon(QPainter &p, QPointF c, const QColor &sky)
{
    p.setBrush(Family::Moon);
    p.drawEllipse(c, 6, 6);
    p.setBrush(sky);
    p.drawEllipse(c + QPointF(3.4, -2.2), 5, 5);
}

QImage Band(bool night, const QString &title)
{
    QImage image(Width, Height, QImage::Format_RGB32);
    const QColor sky = night ? Family::NightSky : Family::DaySky;
    image.fill(sky);
    QPainter p(&image);
    Family::Prepare(p);

    // A darker stripe along the bottom edge sets the band off from the table under it.
    p.setBrush(night ? QColor(0x12, 0x1B, 0x40) : QColor(0x2F, 0x7D, 0xBF));
    p.drawRect(QRectF(0, Height - 3, Width, 3));

    if (night) {
        Moon(p, QPointF(12, 8.5), sky);
        p.setPen(QPen(Family::Star, 1.0, Qt::SolidLine, Qt::RoundCap));
        for (const QPointF s : {QPointF(470, 5), QPointF(497, 11), QPointF(521, 4),
                                QPointF(443, 10), QPointF(531, 12)}) {
            p.drawLine(s - QPointF(1.4, 0), s + QPointF(1.4, 0));
            p.drawLine(s - QPointF(0, 1.4), s + QPointF(0, 1.4));
        }
        p.setPen(Qt::NoPen);
    } else {
        Sun(p, QPointF(12, 8.5));
    }

    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(11);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.0);
    p.setFont(font);
    p.setPen(QColor(0, 0, 0, 90));
    // The translucent black copy, one pixel right and down, is the shadow and must come before the
    // white text.
    p.drawText(QRectF(29, 1, 400, Height - 3), Qt::AlignLeft | Qt::AlignVCenter, title);
    p.setPen(Qt::white);
    p.drawText(QRectF(28, 0, 400, Height - 3), Qt::AlignLeft | Qt::AlignVCenter, title);
    return image;
}

} // namespace

void DrawBands(Output &out)
{
    const struct { const char *name; const char *title; } bands[] = {
        {"hourly", "HOURLY FORECAST"},
        {"daily", "FORECAST PERIODS"},
    };
    for (const auto &b : bands) {
        out.Jpeg(Band(false, QLatin1String(b.title)),
                 QStringLiteral("backgrounds/%1a.jpg").arg(QLatin1String(b.name)));
        out.Jpeg(Band(true, QLatin1String(b.title)),
                 QStringLiteral("backgrounds/%1n.jpg").arg(QLatin1String(b.name)));
    }
    // The weekly titles differ between day and night, so this pair does not fit the loop.
    out.Jpeg(Band(false, QStringLiteral("DAYTIME FORECAST")), QStringLiteral("backgrounds/weeklya.jpg"));
    out.Jpeg(Band(true, QStringLiteral("NIGHTTIME FORECAST")), QStringLiteral("backgrounds/weeklyn.jpg"));
}
