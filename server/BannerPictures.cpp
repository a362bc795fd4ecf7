/*
 * Draws five small banner pictures in code and returns them as GIF bytes, chosen by name.
 * BannerPicture picks the drawing function, which passes its size, background and drawing steps to
 * Picture; that sets up the painter, runs the steps and encodes the result. The drawings share one
 * painter convention: shapes are filled without an outline, so code that sets a pen for lines
 * turns it off again before the next shape.
 */
#include "server/BannerPictures.h"

#include "server/GifWriter.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <QStringList>

namespace standin {

namespace {

constexpr QRgb Black = qRgb(0, 0, 0);
constexpr QRgb White = qRgb(255, 255, 255);
constexpr QRgb Navy = qRgb(0, 51, 153);
constexpr QRgb Sky = qRgb(51, 119, 204);
constexpr QRgb LightSky = qRgb(102, 170, 238);
constexpr QRgb Sun = qRgb(255, 204, 0);
constexpr QRgb Yellow = qRgb(255, 255, 0);
constexpr QRgb Cloud = qRgb(230, 236, 242);
constexpr QRgb Grey = qRgb(128, 128, 128);
constexpr QRgb Red = qRgb(204, 0, 0);
constexpr QRgb Green = qRgb(0, 170, 0);
constexpr QRgb Orange = qRgb(255, 136, 0);

// Goes to EncodeGif with each picture. The drawings take their colours from these constants, so a
// new constant belongs in this list too.
const QList<QRgb> Colours{Black, White, Navy, Sky, LightSky, Sun, Yellow, Cloud, Grey, Red, Green, Orange};

// The size is in pixels, not points, so text fits its rectangle whatever the resolution.
// NoAntialias keeps blended shades out of the glyph edges.
QFont PictureFont(int pixels, bool bold)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

// A picture drawn without antialiasing, so every pixel has one of the colours exactly.
template <typename Draw>
QByteArray Picture(int width, int height, QRgb background, Draw draw)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(background);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    // The starting state `draw` can count on: with no pen, fills have no border.
    p.setPen(Qt::NoPen);
    draw(p);
    // Ends painting before the image is read for encoding.
    p.end();
    return EncodeGif(image, Colours);
}

// Draws a sun into the square of side `size` whose top left corner is (x, y). For size 48 the
// centre is 24 pixels in, the rays run from 16 to 24 pixels out with a pen 4 wide, and the disc
// has radius 12. On return the pen is off and the brush is still Sun.
void DrawSun(QPainter &p, int x, int y, int size)
{
    // std::max keeps the rays one pixel wide for sizes below 12, where the division gives 0.
    p.setPen(QPen(QColor::fromRgb(Sun), std::max(1, size / 12)));
    const QPoint centre(x + size / 2, y + size / 2);
    for (int ray = 0; ray < 8; ++ray) {
        QTransform turn;
        // A point is first turned about the origin and then moved to the centre, so one upright
        // ray serves for all eight directions, 45 degrees apart.
        turn.translate(centre.x(), centre.y()).rotate(ray * 45.0);
        p.drawLine(turn.map(QPoint(0, size / 3)), turn.map(QPoint(0, size / 2)));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgb(Sun));
    p.drawEllipse(centre, size / 4, size / 4);
}

// Three overlapping ellipses, the middle one higher. For width 60 the outer two are 30 x 20, ten
// pixels down, and the middle one is 30 x 28, starting 15 pixels in. The pen must be off, or the
// outlines would show inside the cloud.
void DrawCloud(QPainter &p, int x, int y, int width)
{
    p.setBrush(QColor::fromRgb(Cloud));
    p.drawEllipse(x, y + width / 6, width / 2, width / 3);
    p.drawEllipse(x + width / 4, y, width / 2, width / 2 - 2);
    p.drawEllipse(x + width / 2, y + width / 6, width / 2, width / 3);
}

QByteArray Sky468()
{
    return Picture(468, 60, Sky, [](QPainter &p) {
        p.fillRect(0, 40, 468, 20, QColor::fromRgb(LightSky));
        DrawSun(p, 6, 6, 48);
        DrawCloud(p, 40, 22, 60);
        DrawCloud(p, 380, 8, 70);
        // The text comes last because it needs a pen, which would outline any shape drawn after
        // it.
        p.setPen(QColor::fromRgb(White));
        p.setFont(PictureFont(22, true));
        p.drawText(QRect(110, 4, 260, 28), Qt::AlignCenter, QStringLiteral("SKYVANE"));
        p.setPen(QColor::fromRgb(Yellow));
        p.setFont(PictureFont(12, false));
        p.drawText(QRect(100, 34, 280, 22), Qt::AlignCenter, QStringLiteral("Forecasts for up to five places"));
    });
}

QByteArray Planner60()
{
    return Picture(60, 60, Black, [](QPainter &p) {
        p.setBrush(QColor::fromRgb(White));
        p.drawRect(6, 8, 48, 46);
        p.setBrush(QColor::fromRgb(Red));
        p.drawRect(6, 8, 48, 12);
        p.setBrush(QColor::fromRgb(Sky));
        // Steps of 11 and 10 pixels leave gaps of 3 between the 8 x 7 squares: x is 10, 21, 32, 43
        // and y is 24, 34, 44.
        for (int row = 0; row < 3; ++row)
            for (int day = 0; day < 4; ++day)
                p.drawRect(10 + day * 11, 24 + row * 10, 8, 7);
        // Paints over the square of row 1, day 1 (10 + 11, 24 + 10), so it has to follow the loop.
        p.setBrush(QColor::fromRgb(Sun));
        p.drawRect(21, 34, 8, 7);
    });
}

QByteArray Radar150()
{
    return Picture(150, 90, Black, [](QPainter &p) {
        p.setPen(QColor::fromRgb(Grey));
        p.drawLine(0, 30, 150, 36);
        p.drawLine(70, 0, 64, 90);
        // The grey lines needed a pen; the ellipses below must not have one.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgb(Green));
        p.drawEllipse(20, 20, 80, 50);
        p.drawEllipse(90, 10, 45, 35);
        // Yellow and then red lie on top of the green, so the order of the fills makes the nested
        // look.
        p.setBrush(QColor::fromRgb(Yellow));
        p.drawEllipse(40, 30, 40, 28);
        p.drawEllipse(102, 18, 20, 16);
        p.setBrush(QColor::fromRgb(Red));
        p.drawEllipse(52, 38, 16, 12);
    });
}

QByteArray Alerts150()
{
    return Picture(150, 90, Black, [](QPainter &p) {
        p.setBrush(QColor::fromRgb(Yellow));
        p.drawPolygon(QPolygon({QPoint(75, 6), QPoint(125, 84), QPoint(25, 84)}));
        // A bar and a square in the background colour form the exclamation mark in the triangle.
        p.setBrush(QColor::fromRgb(Black));
        p.drawRect(71, 32, 8, 30);
        p.drawRect(71, 68, 8, 8);
        DrawSun(p, 110, 4, 34);
        p.setBrush(QColor::fromRgb(Orange));
        p.drawRect(8, 60, 10, 24);
        p.setBrush(QColor::fromRgb(Red));
        p.drawEllipse(5, 76, 16, 12);
    });
}

QByteArray Sun30()
{
    return Picture(30, 30, Black, [](QPainter &p) { DrawSun(p, 0, 0, 30); });
}

} // namespace

// Answers without drawing anything. The list repeats the names tested in BannerPicture, so a new
// picture has to be added in both places.
bool IsBannerPictureName(const QString &name)
{
    static const QStringList names{QStringLiteral("sky468"), QStringLiteral("planner60"), QStringLiteral("radar150"),
                                   QStringLiteral("alerts150"), QStringLiteral("sun30")};
    return names.contains(name);
}

// Draws and encodes afresh on each call; nothing is cached. Names must match exactly, including
// case.
std::optional<QByteArray> BannerPicture(const QString &name)
{
    if (name == QLatin1String("sky468"))
        return Sky468();
    if (name == QLatin1String("planner60"))
        return Planner60();
    if (name == QLatin1String("radar150"))
        return Radar150();
    if (name == QLatin1String("alerts150"))
        return Alerts150();
    if (name == QLatin1String("sun30"))
        return Sun30();
    return std::nullopt;
}

} // namespace standin
