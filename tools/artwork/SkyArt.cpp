/*
 * Draws small weather pictures from a shared set of shapes and hands each to Output as a GIF.
 * Pictures lists the scenes with their file names, and Render runs a scene on a fresh canvas
 * through a Sky, whose night flag picks the colours and swaps sun for moon, so one scene can serve
 * day and night. Shapes are painted back to front, so the order of calls in a scene decides what
 * covers what. Almanac composes its two pictures outside that table.
 */
#include "SkyArt.h"

#include "Family.h"
#include "Output.h"

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QPolygonF>
#include <cmath>
#include <functional>
#include <numbers>

namespace {

constexpr int Width = 40;
constexpr int Height = 30;

// Keeps the painter by reference, so it must not outlive it. The shape methods leave the painter
// without a pen, and later fills count on that to stay free of outlines; the brush stays as the
// last shape set it.
struct Sky
{
    QPainter &p;
    bool night;

    QColor tile() const { return night ? Family::NightSky : Family::DaySky; }
    QColor rain() const { return night ? Family::NightRain : Family::DayRain; }

    void Background() { Family::Tile(p, QRectF(0, 0, Width, Height), tile(), 3.5); }

    // The sun, or at night the moon, as the light behind the clouds.
    void Light(QPointF centre, qreal r, bool rays = true)
    {
        if (night)
            Moon(centre, r);
        else
            Sun(centre, r, rays);
    }

    void Sun(QPointF centre, qreal r, bool rays = true, const QColor &colour = Family::Sun)
    {
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawEllipse(centre, r, r);
        if (!rays)
            return;
        p.setPen(QPen(colour, 1.8, Qt::SolidLine, Qt::RoundCap));
        // Eight rays, 45 degrees apart and turned by 22.5, so none points straight up or sideways.
        // With a radius of 7.2 each runs from 9.4 to 11.8 away from the centre.
        for (int i = 0; i < 8; ++i) {
            const double a = i * std::numbers::pi / 4 + std::numbers::pi / 8;
            const QPointF dir(std::cos(a), std::sin(a));
            p.drawLine(centre + dir * (r + 2.2), centre + dir * (r + 4.6));
        }
        p.setPen(Qt::NoPen);
    }

    void Moon(QPointF centre, qreal r)
    {
        QPainterPath disc, bite;
        // The crescent is a disc less a smaller one shifted up and right. For r = 8 the bite has
        // radius 6.56 and moves 4.4 right and 2.8 up, which leaves the lit part at the lower left.
        // Cutting the path, rather than painting over it, keeps whatever lies behind visible in
        // the gap.
        disc.addEllipse(centre, r, r);
        bite.addEllipse(centre + QPointF(r * 0.55, -r * 0.35), r * 0.82, r * 0.82);
        p.setPen(Qt::NoPen);
        p.setBrush(Family::Moon);
        p.drawPath(disc.subtracted(bite));
    }

    void Stars(const QList<QPointF> &at, qreal size = 1.6)
    {
        p.setPen(QPen(Family::Star, 1.1, Qt::SolidLine, Qt::RoundCap));
        for (const QPointF &s : at) {
            p.drawLine(s - QPointF(size, 0), s + QPointF(size, 0));
            p.drawLine(s - QPointF(0, size), s + QPointF(0, size));
        }
        p.setPen(Qt::NoPen);
    }

    // A flat base with two round puffs, united into one path so that the outline runs round the
    // whole cloud and not through it. In a box 16 high the base is 8.32 high with corners of 4.16,
    // so its ends are half circles, and the right puff has radius 7.36 and just touches the top of
    // the box.
    static QPainterPath CloudShape(const QRectF &r)
    {
        const qreal h = r.height();
        QPainterPath base, left, right;
        base.addRoundedRect(QRectF(r.x(), r.y() + h * 0.48, r.width(), h * 0.52), h * 0.26,
                            h * 0.26);
        left.addEllipse(QPointF(r.x() + r.width() * 0.3, r.y() + h * 0.56), h * 0.33, h * 0.33);
        right.addEllipse(QPointF(r.x() + r.width() * 0.6, r.y() + h * 0.46), h * 0.46, h * 0.46);
        return base.united(left).united(right);
    }

    // A cloud edged in the tile colour, so clouds and lights in front of each other separate.
    void Cloud(const QRectF &r, const QColor &fill = Family::Cloud)
    {
        p.setPen(QPen(tile(), 1.4));
        p.setBrush(fill);
        p.drawPath(CloudShape(r));
        p.setPen(Qt::NoPen);
    }

    void Drop(QPointF top, qreal length = 4.2)
    {
        p.setPen(QPen(rain(), 1.9, Qt::SolidLine, Qt::RoundCap));
        // The lower end lies 1.4 further left, so rain falls at a slant: a drop at (12, 20) ends
        // at (10.6, 24.2).
        p.drawLine(top, top + QPointF(-1.4, length));
        p.setPen(Qt::NoPen);
    }

    void Flake(QPointF centre, qreal r = 2.6)
    {
        p.setPen(QPen(Family::Cloud, 1.2, Qt::SolidLine, Qt::RoundCap));
        // Three lines through the centre, 60 degrees apart, make six arms; starting at 90 degrees
        // sets one line upright.
        for (int i = 0; i < 3; ++i) {
            const double a = i * std::numbers::pi / 3 + std::numbers::pi / 2;
            const QPointF d(std::cos(a) * r, std::sin(a) * r);
            p.drawLine(centre - d, centre + d);
        }
        p.setPen(Qt::NoPen);
    }

    void Pellet(QPointF centre)
    {
        p.setPen(QPen(rain(), 1.0));
        p.setBrush(Family::Ice);
        p.drawPolygon(QPolygonF{centre + QPointF(0, -3.2), centre + QPointF(2.7, 0),
                                centre + QPointF(0, 3.2), centre + QPointF(-2.7, 0)});
        p.setPen(Qt::NoPen);
    }

    void Bolt(QPointF top)
    {
        // The points are relative to top and reach 15.5 down, so a bolt placed at y = 12.5 ends at
        // 28, still inside the tile.
        const QPolygonF bolt{{3.2, 0}, {-3.2, 8.2}, {1.0, 8.2}, {-2.0, 15.5}, {7.0, 5.3},
                             {2.8, 5.3}, {6.4, 0}};
        p.setPen(QPen(tile(), 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Family::Bolt);
        p.drawPolygon(bolt.translated(top));
        p.setPen(Qt::NoPen);
    }

    void FogBars()
    {
        // The bars have fixed places, so the sun or moon must be drawn first for the top bar to
        // cover its lower edge.
        p.setBrush(Family::Fog);
        p.setPen(QPen(tile(), 1.0));
        p.drawRoundedRect(QRectF(5, 14.5, 27, 3.4), 1.7, 1.7);
        p.drawRoundedRect(QRectF(9, 19.5, 27, 3.4), 1.7, 1.7);
        p.drawRoundedRect(QRectF(4, 24.5, 26, 3.4), 1.7, 1.7);
        p.setPen(Qt::NoPen);
    }
};

enum class Fall { Rain, Snow, Pellet };

// Pictures with something falling share one layout: the cloud fills the top and the drops,
// flakes or pellets the strip below it.
void Falling(Sky &s, const QColor &cloud, const QList<std::pair<Fall, QPointF>> &items,
             bool lightBehind = false)
{
    // The light goes first so that the cloud covers part of it; the cloud is also narrower and
    // further right here, to leave the rest showing.
    if (lightBehind) {
        s.Light(QPointF(11, 8.5), s.night ? 6 : 5, true);
        s.Cloud(QRectF(10, 3.5, 26, 14.5), cloud);
    } else {
        s.Cloud(QRectF(5.5, 2, 29, 16), cloud);
    }
    for (const auto &[fall, at] : items) {
        switch (fall) {
        case Fall::Rain: s.Drop(at); break;
        // Positions in the list are the tops of drops, but flakes and pellets are drawn from their
        // centres, so they are moved down to fill the same strip: (20.5, 21) becomes a centre at
        // (20, 23.2).
        case Fall::Snow: s.Flake(at + QPointF(-0.5, 2.2)); break;
        case Fall::Pellet: s.Pellet(at + QPointF(-0.5, 2.2)); break;
        }
    }
}

using Scene = std::function<void(Sky &)>;

// One scene with its file names, given without folder or ending. An empty night name means that no
// night picture is written.
struct Picture
{
    QString day;
    QString night;
    Scene scene;
};

QList<Picture> Pictures()
{
    using F = Fall;
    // The scenes run after this function has returned, so they capture these by value; a reference
    // would dangle.
    const auto R = F::Rain, S = F::Snow, I = F::Pellet;
    return {
        {"ssunny", "snclear", [](Sky &s) {
             // The sun stands in the middle of the tile, while the moon moves 3 to the left to
             // make room for the stars.
             if (s.night) {
                 s.Moon(QPointF(17, 15), 8.5);
                 s.Stars({{30, 7.5}, {33.5, 18}, {26.5, 24}, {7, 6.5}});
             } else {
                 s.Sun(QPointF(20, 15), 7.2);
             }
         }},
        {"smostsun", "snmstclr", [](Sky &s) {
             s.Light(QPointF(16, 12), s.night ? 7.5 : 6.3);
             if (s.night)
                 s.Stars({{31, 6}, {6, 23}});
             s.Cloud(QRectF(19, 15.5, 18, 11));
         }},
        {"sprtcloud", "snpartcld", [](Sky &s) {
             s.Light(QPointF(14.5, 11), s.night ? 7.5 : 6);
             if (s.night)
                 s.Stars({{31, 5.5}});
             s.Cloud(QRectF(11, 12, 25, 15));
         }},
        {"spartsun", "", [](Sky &s) {
             // Without a night name this scene runs by day only, so it needs no second size for
             // the moon.
             s.Light(QPointF(12.5, 9.5), 5.3);
             s.Cloud(QRectF(7, 9, 30, 18));
         }},
        {"smstcloud", "snmostcld", [](Sky &s) {
             s.Light(QPointF(11, 8.5), s.night ? 6 : 4.6);
             // The small grey cloud comes first, so that the larger one lies in front of it.
             s.Cloud(QRectF(16, 3, 20, 12), Family::GreyCloud);
             s.Cloud(QRectF(5, 10, 29, 17));
         }},
        {"scloudy", "sncloudy", [](Sky &s) {
             s.Cloud(QRectF(3, 3.5, 24, 14), Family::GreyCloud);
             s.Cloud(QRectF(11, 10.5, 26, 16));
         }},
        {"sfoggy", "snfoggy", [](Sky &s) {
             // Sun and moon differ in centre and size here, so Light is not used. The sun goes
             // without rays, which would reach down among the bars.
             if (s.night)
                 s.Moon(QPointF(19, 10), 7);
             else
                 s.Sun(QPointF(19, 10.5), 6.5, false);
             s.FogBars();
         }},
        {"sliterain", "snlitrain", [R](Sky &s) {
             Falling(s, Family::Cloud, {{R, {16, 20}}, {R, {25, 21.5}}});
         }},
        {"smodrain", "snmodrain", [R](Sky &s) {
             Falling(s, Family::GreyCloud, {{R, {12, 20}}, {R, {20.5, 21.5}}, {R, {29, 20}}});
         }},
        {"shevyrain", "snhvyrain", [R](Sky &s) {
             // Two staggered rows: the lower one is 5 further down and starts half a step to the
             // right, at 13.5 between 10 and 17.
             Falling(s, Family::DarkCloud,
                     {{R, {10, 19.5}}, {R, {17, 19.5}}, {R, {24, 19.5}}, {R, {31, 19.5}},
                      {R, {13.5, 24.5}}, {R, {20.5, 24.5}}, {R, {27.5, 24.5}}});
         }},
        {"ststorms", "sntstorm", [R](Sky &s) {
             // The bolt starts at 12.5, inside a cloud whose box ends at 18, so it has to be drawn
             // after the cloud. The two drops stand clear of it on either side.
             s.Cloud(QRectF(5.5, 2, 29, 16), Family::DarkCloud);
             s.Bolt(QPointF(17, 12.5));
             s.Drop(QPointF(11.5, 20));
             s.Drop(QPointF(30, 20));
         }},
        {"sfrezrain", "snfrzrain", [R, I](Sky &s) {
             Falling(s, Family::GreyCloud, {{R, {12, 20}}, {I, {20.5, 21}}, {R, {29, 20}}});
         }},
        {"sfrzrnsno", "snfrzrnsn", [R, S, I](Sky &s) {
             Falling(s, Family::GreyCloud, {{R, {12, 20}}, {I, {20.5, 21}}, {S, {29, 20}}});
         }},
        {"srainsnow", "snrainsno", [R, S](Sky &s) {
             Falling(s, Family::GreyCloud, {{R, {12, 20}}, {S, {20.5, 21}}, {R, {29, 20}}});
         }},
        {"slitesnow", "snlitesno", [S](Sky &s) {
             Falling(s, Family::Cloud, {{S, {16, 20}}, {S, {25, 21.5}}});
         }},
        {"smodsnow", "snmodsno", [S](Sky &s) {
             Falling(s, Family::GreyCloud, {{S, {12, 20}}, {S, {20.5, 21.5}}, {S, {29, 20}}});
         }},
        {"shevysnow", "snhvysnow", [S](Sky &s) {
             Falling(s, Family::DarkCloud,
                     {{S, {10, 19}}, {S, {17.5, 19}}, {S, {25, 19}}, {S, {32, 19}},
                      {S, {13.5, 24}}, {S, {21, 24}}, {S, {28.5, 24}}});
         }},
        {"schcshower", "snchcshower", [R](Sky &s) {
             Falling(s, Family::Cloud, {{R, {19, 20.5}}, {R, {27.5, 20.5}}}, true);
         }},
        {"schcsnowshower", "snchcsnowshower", [S](Sky &s) {
             Falling(s, Family::Cloud, {{S, {19, 20.5}}, {S, {27.5, 20.5}}}, true);
         }},
    };
}

QImage Render(bool night, const Scene &scene)
{
    QImage image = Family::Canvas(Width, Height);
    QPainter p(&image);
    Family::Prepare(p);
    Sky sky{p, night};
    // The background fills the whole canvas, so it must come before the scene.
    sky.Background();
    scene(sky);
    return image;
}

// The almanac's pictures: the sun and the moon standing on the horizon.
QImage Almanac(bool night)
{
    QImage image = Family::Canvas(Width, Height);
    QPainter p(&image);
    Family::Prepare(p);
    Sky sky{p, night};
    sky.Background();
    if (night) {
        sky.Moon(QPointF(20, 13.5), 8);
        sky.Stars({{7, 6}, {33, 7}, {31, 16}}, 1.4);
    } else {
        sky.Sun(QPointF(20, 19), 7.5);
    }
    // Taking away everything above y = 22 leaves a strip 8 high that keeps the tile's rounded
    // lower corners. It is painted over the light: the sun reaches down to 26.5 and is cut by the
    // horizon, while the moon ends at 21.5, just above it.
    p.setBrush(night ? QColor(0x10, 0x18, 0x38) : QColor(0x2B, 0x6F, 0xA8));
    QPainterPath ground;
    ground.addRoundedRect(QRectF(0, 0, Width, Height), 3.5, 3.5);
    QPainterPath above;
    above.addRect(QRectF(0, 0, Width, 22));
    p.drawPath(ground.subtracted(above));
    p.setBrush(night ? Family::Moon : Family::Sun);
    p.drawRect(QRectF(3, 22, Width - 6, 1.2));
    return image;
}

} // namespace

void DrawSkyIcons(Output &out)
{
    for (const Picture &picture : Pictures()) {
        out.Gif(Render(false, picture.scene), QStringLiteral("icons/%1.gif").arg(picture.day));
        if (!picture.night.isEmpty())
            out.Gif(Render(true, picture.scene), QStringLiteral("icons/%1.gif").arg(picture.night));
    }
    out.Gif(Almanac(false), QStringLiteral("icons/sun.gif"));
    out.Gif(Almanac(true), QStringLiteral("icons/moon.gif"));
}
