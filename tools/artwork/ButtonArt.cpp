/*
 * Draws the picture buttons and hands each to Output as a GIF named after button and state.
 * DrawButtons() holds the table of buttons; for each state listed there, Draw() picks a set of
 * colours, paints the rounded tile and calls the button's sign function on top. Signs take their
 * colours from that set alone and know nothing of the state. Their coordinates are fixed pixels
 * and are not scaled, so a sign must be paired with the size it was drawn for: 25 for the toolbar,
 * 30 for the alerts.
 */
#include "ButtonArt.h"

#include "Family.h"
#include "Output.h"

#include <QFont>
#include <QPainterPath>
#include <QPolygonF>
#include <functional>

namespace {

struct Colours
{
    QColor tile;   // behind the sign
    QColor sign;   // the sign itself
    QColor accent; // a second colour some signs use (the storm's bolt)
};

using Sign = std::function<void(QPainter &, const Colours &)>;

QPen Stroke(const QColor &c, qreal width)
{
    return QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Clears the pen too; otherwise one left by an earlier stroke would outline the shape, as after
// Magnifier() in the zoom signs.
void Fill(QPainter &p, const QColor &c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
}

// Toolbar signs, drawn in a 25 × 25 frame centred on (12.5, 12.5).

void PlaySign(QPainter &p, const Colours &c)
{
    Fill(p, c.sign);
    p.drawPolygon(QPolygonF{{9.5, 6.5}, {9.5, 18.5}, {19, 12.5}});
}

void StopSign(QPainter &p, const Colours &c)
{
    Fill(p, c.sign);
    p.drawRect(QRectF(8, 8, 9, 9));
}

void BackSign(QPainter &p, const Colours &c)
{
    Fill(p, c.sign);
    p.drawRect(QRectF(6, 7, 3, 11));
    p.drawPolygon(QPolygonF{{19, 7}, {19, 18}, {9.5, 12.5}});
}

// BackSign mirrored about x = 12.5, so each x becomes 25 - x: the arrow's tip moves from 9.5 to
// 15.5.
void NextSign(QPainter &p, const Colours &c)
{
    Fill(p, c.sign);
    p.drawRect(QRectF(16, 7, 3, 11));
    p.drawPolygon(QPolygonF{{6, 7}, {6, 18}, {15.5, 12.5}});
}

// Shared by both zoom signs. The lens is centred on (11, 11), not on the frame, which leaves room
// for the handle; the plus and minus bars are centred on that same point.
void Magnifier(QPainter &p, const Colours &c)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(Stroke(c.sign, 2));
    p.drawEllipse(QPointF(11, 11), 5.5, 5.5);
    p.setPen(Stroke(c.sign, 3.2));
    p.drawLine(QPointF(15.3, 15.3), QPointF(19.2, 19.2));
}

void ZoomInSign(QPainter &p, const Colours &c)
{
    Magnifier(p, c);
    Fill(p, c.sign);
    p.drawRect(QRectF(8, 10, 6, 2));
    p.drawRect(QRectF(10, 8, 2, 6));
}

void ZoomOutSign(QPainter &p, const Colours &c)
{
    Magnifier(p, c);
    Fill(p, c.sign);
    p.drawRect(QRectF(8, 10, 6, 2));
}

void AreaZoomSign(QPainter &p, const Colours &c)
{
    QPen dashed(c.sign, 1.5, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
    // Dash lengths count in pen widths: 1.5 and 1.2 at width 1.5 give dashes of 2.25 and gaps of
    // 1.8 pixels.
    dashed.setDashPattern({1.5, 1.2});
    p.setPen(dashed);
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(4.75, 5.75, 13.5, 11.5));
    // Filling the lens with the tile colour hides the dashed frame behind it, so the frame has to
    // be drawn first.
    p.setBrush(c.tile);
    p.setPen(Stroke(c.sign, 1.8));
    p.drawEllipse(QPointF(15, 15), 3.6, 3.6);
    p.setPen(Stroke(c.sign, 2.6));
    p.drawLine(QPointF(17.8, 17.8), QPointF(20.5, 20.5));
}

void ResetSign(QPainter &p, const Colours &c)
{
    // A turning-back arrow: three quarters of a circle with its head at the top left.
    const QRectF ring(6.5, 6.5, 12, 12);
    QPainterPath arc;
    // Angles count anticlockwise from three o'clock, so the negative sweep runs clockwise from 150
    // to -135 degrees. Without arcMoveTo() a line from (0, 0) to the start of the arc would be
    // added.
    arc.arcMoveTo(ring, 150);
    arc.arcTo(ring, 150, -285);
    p.setBrush(Qt::NoBrush);
    p.setPen(Stroke(c.sign, 2.2));
    p.drawPath(arc);
    Fill(p, c.sign);
    // The head covers the start of the arc at about (7.3, 9.5).
    p.drawPolygon(QPolygonF{{4.2, 6.6}, {11.2, 8.6}, {5.6, 14.0}});
}

void LocalSign(QPainter &p, const Colours &c)
{
    QPainterPath pin;
    pin.moveTo(12.5, 21);
    pin.cubicTo(10.5, 17, 6.5, 14.5, 6.5, 10);
    pin.arcTo(QRectF(6.5, 4, 12, 12), 180, -180);
    pin.cubicTo(18.5, 14.5, 14.5, 17, 12.5, 21);
    pin.closeSubpath();
    QPainterPath hole;
    hole.addEllipse(QPointF(12.5, 10), 2.4, 2.4);
    Fill(p, c.sign);
    // The hole is cut out of the path, so the tile shows through in whatever colour it has.
    p.drawPath(pin.subtracted(hole));
}

void NationalSign(QPainter &p, const Colours &c)
{
    // The lower 48 states, roughly: enough to be read as "the whole country" at this size.
    const QPolygonF outline{{0.0, 0.4},  {7.5, 0.4},   {12.0, 0.8},  {12.8, 2.2},  {14.6, 1.7},
                            {16.1, 2.8}, {17.9, 0.9},  {19.3, 0.0},  {20.0, 1.2},  {18.2, 3.6},
                            {17.3, 5.1}, {17.6, 6.9},  {16.3, 8.6},  {16.8, 11.8}, {15.9, 12.0},
                            {14.6, 9.8}, {11.4, 10.1}, {10.4, 12.3}, {8.9, 10.1},  {7.4, 9.2},
                            {5.0, 9.1},  {2.5, 8.0},   {0.9, 5.6},   {0.0, 3.0}};
    // The outline spans 20 x 12.3 units; the shift puts it at x 2.5 to 22.5, centred on 12.5. The
    // scale of 1 leaves its size as it is.
    QTransform place;
    place.translate(2.5, 6.5);
    place.scale(1.0, 1.0);
    Fill(p, c.sign);
    p.drawPolygon(place.map(outline));
}

void LegendSign(QPainter &p, const Colours &c)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(c.sign, 1.6, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawRect(QRectF(5.3, 6.3, 14.4, 12.4));
    Fill(p, c.sign);
    p.drawRect(QRectF(11, 12, 7, 5));
}

void ExitSign(QPainter &p, const Colours &c)
{
    p.setPen(Stroke(c.sign, 2.6));
    p.drawLine(QPointF(8.3, 8.3), QPointF(16.7, 16.7));
    p.drawLine(QPointF(16.7, 8.3), QPointF(8.3, 16.7));
}

void HelpSign(QPainter &p, const Colours &c)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(18);
    QPainterPath mark;
    // As a path, the glyph can be centred by the box of its own shape; centring by font metrics
    // could leave it off the middle.
    mark.addText(0, 0, font, QStringLiteral("?"));
    const QRectF box = mark.boundingRect();
    Fill(p, c.sign);
    p.drawPath(mark.translated(12.5 - box.center().x(), 12.5 - box.center().y()));
}

void MenuSign(QPainter &p, const Colours &c)
{
    Fill(p, c.sign);
    // Bars 3 high every 5 pixels leave gaps of 2 and span y 6 to 19, centred on 12.5.
    for (int y : {6, 11, 16})
        p.drawRect(QRectF(6, y, 13, 3));
}

// Alert signs, drawn in a 30 × 30 frame centred on (15, 15).

QPainterPath CloudShape(const QRectF &r)
{
    // The base fills the lower 55 % of r, and the right lobe reaches just to its top: at height 12
    // the lobe's centre lies 5.4 down and its radius is 5.4.
    QPainterPath base;
    base.addRoundedRect(QRectF(r.x(), r.y() + r.height() * 0.45, r.width(), r.height() * 0.55),
                        r.height() * 0.27, r.height() * 0.27);
    QPainterPath left, right;
    left.addEllipse(QPointF(r.x() + r.width() * 0.32, r.y() + r.height() * 0.52),
                    r.height() * 0.34, r.height() * 0.34);
    right.addEllipse(QPointF(r.x() + r.width() * 0.6, r.y() + r.height() * 0.45),
                     r.height() * 0.45, r.height() * 0.45);
    // United rather than added to one path, since the default odd-even fill would leave holes
    // where the parts overlap.
    return base.united(left).united(right);
}

void TornadoSign(QPainter &p, const Colours &c)
{
    Fill(p, c.sign);
    struct Band { qreal centre, width, y; };
    // Each band a little off the one above, so the funnel bends the way a twister does.
    for (const Band &b : {Band{15, 20, 4.5}, Band{13.6, 16, 9}, Band{14, 12, 13.5},
                          Band{15.8, 8, 18}, Band{17.4, 4.5, 22.5}})
        p.drawRoundedRect(QRectF(b.centre - b.width / 2, b.y, b.width, 3), 1.5, 1.5);
}

void StormSign(QPainter &p, const Colours &c)
{
    Fill(p, c.sign);
    p.drawPath(CloudShape(QRectF(4.5, 2.5, 21, 12)));
    // The bolt gets a tile-coloured edge so it stands apart from the cloud.
    const QPolygonF bolt{{16.5, 10.5}, {9.5, 20}, {14, 20}, {11, 28}, {21, 16}, {16.5, 16},
                         {20.5, 10.5}};
    p.setPen(QPen(c.tile, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(c.accent);
    p.drawPolygon(bolt);
}

// Four equal arcs, up and down in turn about the line y. From 4.5 to 25.5 each is 5.25 wide;
// control points 2.2 off the line make the curve swing 1.65 to either side.
QPainterPath Wave(qreal y, qreal from, qreal to)
{
    QPainterPath wave;
    wave.moveTo(from, y);
    const qreal step = (to - from) / 4;
    for (int i = 0; i < 4; ++i) {
        const qreal x = from + i * step;
        const qreal dy = (i % 2 == 0) ? -2.2 : 2.2;
        wave.cubicTo(x + step * 0.35, y + dy, x + step * 0.65, y + dy, x + step, y);
    }
    return wave;
}

// Works from back to front: house, then window and water in the tile colour over it, then the
// waves. Drawing the house later would put its walls over the water.
void FloodSign(QPainter &p, const Colours &c)
{
    Fill(p, c.sign);
    p.drawPolygon(QPolygonF{{6.5, 11.5}, {15, 3.5}, {23.5, 11.5}});
    p.drawRect(QRectF(9.5, 11, 11, 8));
    Fill(p, c.tile);
    p.drawRect(QRectF(13.5, 12.5, 3, 3)); // a window makes it a house
    p.drawRect(QRectF(4, 18.5, 22, 10)); // the water hides the lower part of the house
    p.setBrush(Qt::NoBrush);
    p.setPen(Stroke(c.sign, 2.1));
    p.drawPath(Wave(20.5, 4.5, 25.5));
    p.drawPath(Wave(25, 4.5, 25.5));
}

void PersonalSign(QPainter &p, const Colours &c)
{
    Fill(p, c.sign);
    p.drawEllipse(QPointF(15, 10), 4.6, 4.6);
    QPainterPath shoulders;
    shoulders.addEllipse(QRectF(6.5, 16.5, 17, 15));
    QPainterPath cut;
    cut.addRect(QRectF(0, 24.5, 30, 6));
    // The ellipse reaches down to y 31.5, beyond the 30-pixel picture; cutting it at 24.5 leaves
    // about its upper half as shoulders.
    p.drawPath(shoulders.subtracted(cut));
}

enum class State { Plain, Held, Disabled, On };

// onTile and onSign are read only for State::On, so buttons without that state leave them unset.
struct Button
{
    QString base;
    int size;
    QList<State> states;
    Sign sign;
    QColor onTile;
    QColor onSign;
};

QString Suffix(State s)
{
    switch (s) {
    case State::Plain: return QString();
    case State::Held: return QStringLiteral("r");
    case State::Disabled: return QStringLiteral("d");
    case State::On: return QStringLiteral("s");
    }
    return QString();
}

QImage Draw(const Button &b, State state)
{
    QImage image = Family::Canvas(b.size, b.size);
    QPainter p(&image);
    Family::Prepare(p);
    const QRectF tile(0.5, 0.5, b.size - 1, b.size - 1);
    const qreal radius = b.size / 5.0;
    Colours c;
    switch (state) {
    case State::Plain:
        c = {Family::Ready, Family::ReadySign, Family::Bolt};
        break;
    case State::Held:
        c = {Family::Held, Family::HeldSign, Family::HeldSign};
        break;
    case State::Disabled:
        c = {Family::Off, Family::OffSign, Family::OffSign};
        break;
    case State::On:
        // The accent is white on the red tiles, where it sets the bolt off from the yellow cloud;
        // the personal tile takes its sign colour instead.
        c = {b.onTile, b.onSign, b.onTile == Family::Personal ? b.onSign : QColor(Qt::white)};
        break;
    }
    Family::Tile(p, tile, c.tile, radius);
    if (state == State::Held) {
        // Pushed in: a light rim inside the edge and the sign one pixel down and right.
        p.setPen(QPen(Family::HeldRim, 1));
        p.setBrush(Qt::NoBrush);
        // Lying one pixel further in, the rim needs a radius one smaller to keep its corners
        // parallel to the tile's.
        p.drawRoundedRect(tile.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
        // Comes after the tile and the rim, so only the sign moves.
        p.translate(1, 1);
    }
    p.save();
    b.sign(p, c);
    p.restore();
    return image;
}

} // namespace

void DrawButtons(Output &out)
{
    using S = State;
    // Window buttons have no disabled picture and alerts no held one: 11 x 3, 3 x 2 and 4 x 3
    // pictures give 51 files.
    const QList<S> toolbar{S::Plain, S::Held, S::Disabled};
    const QList<S> window{S::Plain, S::Held};
    const QList<S> alert{S::Plain, S::On, S::Disabled};
    const QColor red = Family::Warning, yellow = Family::WarningSign;
    const QList<Button> buttons{
        {"local", 25, toolbar, LocalSign, {}, {}},
        {"national", 25, toolbar, NationalSign, {}, {}},
        {"back", 25, toolbar, BackSign, {}, {}},
        {"next", 25, toolbar, NextSign, {}, {}},
        {"play", 25, toolbar, PlaySign, {}, {}},
        {"stop", 25, toolbar, StopSign, {}, {}},
        {"exit", 25, window, ExitSign, {}, {}},
        {"help", 25, window, HelpSign, {}, {}},
        {"menu", 25, window, MenuSign, {}, {}},
        {"zoomin", 25, toolbar, ZoomInSign, {}, {}},
        {"zoomout", 25, toolbar, ZoomOutSign, {}, {}},
        {"zmarea", 25, toolbar, AreaZoomSign, {}, {}},
        {"reset", 25, toolbar, ResetSign, {}, {}},
        {"legend", 25, toolbar, LegendSign, {}, {}},
        {"personal", 30, alert, PersonalSign, Family::Personal, Family::PersonalSign},
        {"flood", 30, alert, FloodSign, red, yellow},
        {"tstorm", 30, alert, StormSign, red, yellow},
        {"tornado", 30, alert, TornadoSign, red, yellow},
    };
    // The buttons sit on the black main window, so soft edges are blended towards black.
    for (const Button &b : buttons)
        for (State s : b.states)
            out.Gif(Draw(b, s), QStringLiteral("icons/%1%2.gif").arg(b.base, Suffix(s)),
                    QColor(Qt::black));
}
