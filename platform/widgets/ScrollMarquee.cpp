#include "platform/widgets/ScrollMarquee.h"

#include <QCursor>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QScreen>
#include <cmath>

namespace {

constexpr double PixelsPerSpeedStep = 10.0;
constexpr double FallbackFrameRate = 60.0;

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
    const std::optional<ScrollAppletParameters> applet = ReadScrollApplet(html);
    if (!applet || applet->Width <= 0 || applet->Height <= 0) {
        hide();
        m_textPicture = QPixmap();
        return;
    }
    m_parameters = *applet;
    m_travelled = 0;
    m_textLeft = m_parameters.Width;
    RenderText();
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

void ScrollMarquee::RenderText()
{
    QFont font(m_parameters.FontName);
    font.setPixelSize(m_parameters.FontSize);
    const QFontMetrics metrics(font);
    const QString &text = m_parameters.Text;
    const int width = std::max(1, metrics.horizontalAdvance(text));
    const int height = std::max(1, metrics.height());
    const qreal ratio = devicePixelRatioF();
    QPixmap picture(QSize(std::ceil(width * ratio), std::ceil(height * ratio)));
    picture.setDevicePixelRatio(ratio);
    picture.fill(m_parameters.BgColor);
    QPainter painter(&picture);
    painter.setFont(font);
    painter.setPen(m_parameters.FontColor);
    painter.drawText(QRect(0, 0, width, height), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    m_textPicture = picture;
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
    if (watched == parentWidget() && event->type() == QEvent::Resize && !m_textPicture.isNull())
        Place();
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
    const int textWidth = std::max(1, static_cast<int>(std::lround(m_textPicture.deviceIndependentSize().width())));
    const double lap = m_parameters.Width + textWidth; // from entering at the right to gone at the left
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
    if (m_textPicture.isNull())
        return;
    const int top = (height() - static_cast<int>(std::lround(m_textPicture.deviceIndependentSize().height()))) / 2;
    painter.drawPixmap(QPoint(m_textLeft, top), m_textPicture);
}
