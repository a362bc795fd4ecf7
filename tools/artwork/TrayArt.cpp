#include "TrayArt.h"

#include "Family.h"
#include "Output.h"

#include <QFont>
#include <QPainterPath>

namespace {

// The characters fill the tile's width, squeezed when there are two, so they stay as large as
// the tray allows; white on the family's blue reads on light and dark panels alike.
QImage Draw(const QString &text, int size)
{
    QImage image = Family::Canvas(size, size);
    QPainter p(&image);
    Family::Prepare(p);
    const qreal s = size / 16.0;
    Family::Tile(p, QRectF(0, 0, size, size), Family::Ready, 3 * s);

    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(size == 16 ? 14 : 27);
    QPainterPath glyphs;
    glyphs.addText(0, 0, font, text);
    QRectF box = glyphs.boundingRect();
    if (text == QLatin1String("-")) {
        // The sign alone is a short bar; make it a clear, wide one.
        glyphs = QPainterPath();
        glyphs.addRect(QRectF(0, 0, 9 * s, 2.5 * s));
        box = glyphs.boundingRect();
    }
    const qreal room = size - 2 * s;
    const qreal squeeze = box.width() > room ? room / box.width() : 1.0;
    QTransform fit;
    fit.translate(size / 2.0, size / 2.0);
    fit.scale(squeeze, 1.0);
    fit.translate(-box.center().x(), -box.center().y());
    p.setBrush(Qt::white);
    p.drawPath(fit.map(glyphs));
    return image;
}

} // namespace

void DrawTrayIcons(Output &out)
{
    QStringList names{QStringLiteral("-"), QStringLiteral("F")};
    for (int n = 0; n <= 99; ++n)
        names.append(QString::number(n));
    for (int n = 0; n <= 9; ++n)
        names.append(QStringLiteral("0%1").arg(n));
    for (const QString &name : names)
        out.Ico({Draw(name, 16), Draw(name, 32)}, QStringLiteral("icons/%1.ico").arg(name));
}
