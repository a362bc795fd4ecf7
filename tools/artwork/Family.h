#pragma once
// The look every picture shares: flat fills on rounded tiles, one steel blue for a button that
// is ready, a darker blue with an amber sign while it is held down, grey when it is off, and
// the alert scroll colours (red with yellow, yellow with black) when an alert is waiting.
// Sky pictures sit on a day-blue or night-blue tile of the same family.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRectF>

namespace Family {

inline const QColor Ready{0x2F, 0x6D, 0xA8};
inline const QColor ReadySign{0xFF, 0xFF, 0xFF};
inline const QColor Held{0x15, 0x3A, 0x5E};
inline const QColor HeldRim{0x7F, 0xB5, 0xE8};
inline const QColor HeldSign{0xFF, 0xD0, 0x40};
inline const QColor Off{0x3A, 0x3F, 0x45};
inline const QColor OffSign{0x7A, 0x81, 0x89};
inline const QColor Warning{0xD7, 0x26, 0x26};
inline const QColor WarningSign{0xFF, 0xEB, 0x3B};
inline const QColor Personal{0xFF, 0xD2, 0x1F};
inline const QColor PersonalSign{0x1A, 0x1A, 0x1A};
inline const QColor Bolt{0xFF, 0xD0, 0x40};

inline const QColor DaySky{0x4A, 0x9E, 0xDC};
inline const QColor NightSky{0x1D, 0x2A, 0x5C};
inline const QColor Sun{0xFF, 0xC4, 0x2A};
inline const QColor Moon{0xF6, 0xE7, 0xA6};
inline const QColor Star{0xFF, 0xF4, 0xC8};
inline const QColor Cloud{0xFF, 0xFF, 0xFF};
inline const QColor GreyCloud{0xC3, 0xCC, 0xD6};
inline const QColor DarkCloud{0x72, 0x7E, 0x8C};
inline const QColor DayRain{0x0D, 0x35, 0x73};
inline const QColor NightRain{0x82, 0xC8, 0xFF};
inline const QColor Ice{0xCF, 0xF6, 0xFF};
inline const QColor Fog{0xE4, 0xEA, 0xF0};

// A fully transparent canvas to draw on.
inline QImage Canvas(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Antialiased painting with no outline unless a pen is set.
inline void Prepare(QPainter &p)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(Qt::NoPen);
}

inline void Tile(QPainter &p, const QRectF &r, const QColor &colour, qreal radius)
{
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRoundedRect(r, radius, radius);
    p.restore();
}

} // namespace Family
