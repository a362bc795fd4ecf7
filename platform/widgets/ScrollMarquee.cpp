#include "platform/widgets/ScrollMarquee.h"

#include <QCursor>
#include <QEvent>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QScreen>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace {

constexpr double PixelsPerSpeedStep = 10.0;
constexpr double FallbackFrameRate = 60.0;
// A piece is at most this many characters: a few hundred pixels, so a frame draws only two
// or three of them.
constexpr qsizetype PieceCharacters = 64;
// Pixels a glyph may reach past its piece's advance, on either side.
constexpr int PieceOverhang = 4;

// Where the piece starting at `from` ends: after its last blank when that lies in its second
// half (no kerning is lost there), else at its full length, never inside a surrogate pair or
// before a combining mark.
qsizetype PieceEnd(const QString &text, qsizetype from)
{
    qsizetype end = std::min(text.size(), from + PieceCharacters);
    if (end == text.size())
        return end;
    for (qsizetype at = end; at > from + PieceCharacters / 2; --at)
        if (text.at(at - 1) == QLatin1Char(' '))
            return at;
    while (end > from + 1 && (text.at(end).isLowSurrogate() || text.at(end).isMark()))
        --end;
    return end;
}

} // namespace

ScrollMarquee::ScrollMarquee(QWidget *page) : QWidget(page)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent); // every pixel is painted each time
    m_frames.setTimerType(Qt::PreciseTimer);
    connect(&m_frames, &QTimer::timeout, this, &ScrollMarquee::NextFrame);
    page->installEventFilter(this);
    hide();
}

void ScrollMarquee::ShowPage(const QString &html)
{
    m_drawn.clear();
    const std::optional<ScrollAppletParameters> applet = ReadScrollApplet(html);
    if (!applet || applet->Width <= 0 || applet->Height <= 0) {
        hide();
        m_parameters = ScrollAppletParameters();
        m_pieces.clear();
        m_pieces.shrink_to_fit();
        return;
    }
    m_parameters = *applet;
    m_travelled = 0;
    m_textLeft = m_parameters.Width;
    MeasureText();
    Place();
    m_sinceFrame.start();
    show();
    raise();
    update();
}

double ScrollMarquee::PixelsPerSecond() const
{
    return m_parameters.Speed * PixelsPerSpeedStep;
}

void ScrollMarquee::MeasureText()
{
    m_font = QFont(m_parameters.FontName);
    m_font.setPixelSize(m_parameters.FontSize);
    const QFontMetricsF metrics(m_font);
    const QString &text = m_parameters.Text;
    m_pieces.clear();
    m_textWidth = 0;
    for (qsizetype from = 0; from < text.size();) {
        const qsizetype end = PieceEnd(text, from);
        m_pieces.push_back(Piece{from, end - from, m_textWidth});
        m_textWidth += metrics.horizontalAdvance(text.mid(from, end - from));
        from = end;
    }
    m_pieces.shrink_to_fit();
    // How far the glyphs reach above and below the baseline, from each different character
    // once: accented capitals reach above the font's ascent.
    m_inkAbove = metrics.ascent();
    m_inkBelow = metrics.descent();
    QSet<char32_t> measured;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const bool pair = text.at(at).isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate();
        const char32_t code = pair ? QChar::surrogateToUcs4(text.at(at), text.at(at + 1)) : text.at(at).unicode();
        const qsizetype length = pair ? 2 : 1;
        if (!measured.contains(code)) {
            measured.insert(code);
            const QRectF ink = metrics.tightBoundingRect(text.mid(at, length));
            m_inkAbove = std::max(m_inkAbove, -ink.top());
            m_inkBelow = std::max(m_inkBelow, ink.bottom());
        }
        at += length - 1;
    }
}

int ScrollMarquee::TextWidth() const
{
    return std::max(1, static_cast<int>(std::lround(m_textWidth)));
}

double ScrollMarquee::Baseline() const
{
    // The line sits centred by the font's height; it moves down only as far as the marks above
    // the font's ascent need and the room below allows.
    const QFontMetrics metrics(m_font);
    double baseline = (height() - metrics.height()) / 2 + metrics.ascent();
    const double room = height() - (baseline + m_inkBelow);
    if (baseline - m_inkAbove < 0 && room > 0)
        baseline += std::min(m_inkAbove - baseline, room);
    return baseline;
}

const QPixmap &ScrollMarquee::Drawn(qsizetype piece)
{
    auto found = m_drawn.find(piece);
    if (found != m_drawn.end())
        return *found;
    // The piece on a clear picture as high as the strip, with room for glyphs that reach past
    // their advance; its fraction of a pixel kept, so the pieces join as one line would.
    const Piece &p = m_pieces[static_cast<size_t>(piece)];
    const QString text = m_parameters.Text.mid(p.From, p.Length);
    const double fraction = p.Left - std::floor(p.Left);
    const double next = static_cast<size_t>(piece) + 1 < m_pieces.size() ? m_pieces[static_cast<size_t>(piece) + 1].Left
                                                                         : m_textWidth;
    const int width = static_cast<int>(std::ceil(fraction + next - p.Left)) + 2 * PieceOverhang;
    const qreal ratio = devicePixelRatioF();
    QPixmap picture(QSize(std::ceil(width * ratio), std::ceil(height() * ratio)));
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setFont(m_font);
    painter.setPen(m_parameters.FontColor);
    painter.drawText(QPointF(PieceOverhang + fraction, Baseline()), text);
    painter.end();
    return *m_drawn.insert(piece, picture);
}

void ScrollMarquee::Place()
{
    // The page centres the applet in a full-width table at its top.
    const QWidget *page = parentWidget();
    const int left = std::max(0, (page->width() - m_parameters.Width) / 2);
    setGeometry(left, 0, m_parameters.Width, m_parameters.Height);
}

void ScrollMarquee::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    const QScreen *shown = screen();
    const double rate = shown && shown->refreshRate() > 1 ? shown->refreshRate() : FallbackFrameRate;
    m_frames.start(std::max(1, static_cast<int>(std::lround(1000.0 / rate))));
    m_sinceFrame.start();
}

void ScrollMarquee::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_frames.stop();
}

bool ScrollMarquee::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize && !isHidden()) {
        Place();
        m_drawn.clear();
    }
    return QWidget::eventFilter(watched, event);
}

bool ScrollMarquee::PointerOver() const
{
    return rect().contains(mapFromGlobal(QCursor::pos()));
}

void ScrollMarquee::NextFrame()
{
    const double seconds = m_sinceFrame.restart() / 1000.0;
    if (m_parameters.MousePause && PointerOver())
        return;
    const double lap = m_parameters.Width + TextWidth(); // from entering at the right to gone at the left
    m_travelled = std::fmod(m_travelled + seconds * PixelsPerSecond(), lap);
    const int left = m_parameters.Width - static_cast<int>(m_travelled);
    if (left == m_textLeft)
        return;
    m_textLeft = left;
    update();
}

void ScrollMarquee::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_parameters.BgColor);
    if (m_pieces.empty())
        return;
    // The pieces on the strip: from the last one starting left of its left edge.
    auto piece = std::upper_bound(m_pieces.begin(), m_pieces.end(), static_cast<double>(-m_textLeft),
                                  [](double x, const Piece &p) { return x < p.Left; });
    if (piece != m_pieces.begin())
        --piece;
    QHash<qsizetype, QPixmap> shown;
    for (; piece != m_pieces.end() && m_textLeft + piece->Left < width() + PieceOverhang; ++piece) {
        const qsizetype index = piece - m_pieces.begin();
        const QPixmap &picture = Drawn(index);
        painter.drawPixmap(QPoint(m_textLeft + static_cast<int>(std::floor(piece->Left)) - PieceOverhang, 0), picture);
        shown.insert(index, picture);
    }
    m_drawn.swap(shown); // only what the next frame will most likely draw again
}
