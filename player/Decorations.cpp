/*
 * Paints the flat and shaded backgrounds as pixmaps, and the window's outline as a transparent
 * child widget.
 */
#include "player/Decorations.h"

#include <QLinearGradient>
#include <QPainter>

namespace {
const QColor FrameColour(0x10, 0x1f, 0x2c);
}

QPixmap FramePicture(QSize size)
{
    QPixmap picture(size);
    picture.fill(FrameColour);
    return picture;
}

QPixmap DisplayBackgroundPicture(QSize size)
{
    QPixmap picture(size);
    // A new pixmap's content is undefined, and the rounded rectangle leaves the corners uncovered:
    // they stay black.
    picture.fill(Qt::black);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient shade(0, 0, 0, size.height());
    shade.setColorAt(0.0, QColor(0x1d, 0x33, 0x47));
    shade.setColorAt(1.0, QColor(0x0c, 0x17, 0x22));
    p.setPen(QPen(QColor(0x3b, 0x5d, 0x7a), 1.0));
    p.setBrush(shade);
    // Half a pixel inward centres the 1-pixel line on the edge pixels, so none of it is cut off.
    p.drawRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    return picture;
}

OutlineOverlay::OutlineOverlay(QWidget *window, const QRect &outline, int ellipseW, int ellipseH)
    : QWidget(window), m_outline(outline), m_ellipseW(ellipseW), m_ellipseH(ellipseH)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    // Taken once, so the window needs its final size before this is made.
    setGeometry(window->rect());
}

void OutlineOverlay::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x4d, 0x78, 0x9c), 2.0));
    p.setBrush(Qt::NoBrush);
    // The inset is half the pen's width; the ellipse sizes are full diameters, halved into radii.
    p.drawRoundedRect(QRectF(m_outline).adjusted(1, 1, -1, -1), m_ellipseW / 2.0, m_ellipseH / 2.0);
}
