/*
 * Keeps a bounded value and paints it as a flat bar. The setters store a number or colour and call
 * update(), and paintEvent() later works out the picture from the stored fields alone.
 */
#include "platform/widgets/ProgressBar.h"

#include <QPainter>
#include <algorithm>

ProgressBar::ProgressBar(QWidget *parent) : QWidget(parent) {}

int ProgressBar::Clamped(int value) const
{
    // With the bounds crossed (Max below Min) the value rests on Min.
    return std::max(m_min, std::min(m_max, value));
}

void ProgressBar::SetMin(int min)
{
    m_min = min;
    m_value = Clamped(m_value);
    update();
}

void ProgressBar::SetMax(int max)
{
    m_max = max;
    // A value cut here stays cut: 80 becomes 50 under a Max of 50 and remains 50 when Max returns
    // to 100.
    m_value = Clamped(m_value);
    update();
}

void ProgressBar::SetValue(int value)
{
    m_value = Clamped(value);
    update();
}

void ProgressBar::SetBarColour(unsigned bbggrr)
{
    m_barColour = bbggrr & 0x00FFFFFFu;
    update();
}

void ProgressBar::SetBackColour(const QColor &colour)
{
    m_backColour = colour;
    update();
}

QColor ProgressBar::ColourOf(unsigned bbggrr)
{
    return QColor(int(bbggrr & 0xFF), int((bbggrr >> 8) & 0xFF), int((bbggrr >> 16) & 0xFF));
}

double ProgressBar::FilledShare() const
{
    // Crossed bounds count as empty too, and the division below never meets a zero range.
    if (m_max <= m_min)
        return 0.0;
    return double(m_value - m_min) / double(m_max - m_min);
}

void ProgressBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect frame = rect().adjusted(0, 0, -1, -1);
    p.fillRect(rect(), m_backColour);
    // Leaves the one-pixel outline and a one-pixel gap on both sides: a widget 104 wide has 100 to
    // fill, so a share of 0.5 paints 50.
    const int inner = frame.width() - 3;
    const int filled = int(inner * FilledShare() + 0.5);
    if (filled > 0)
        p.fillRect(QRect(2, 2, filled, frame.height() - 3), ColourOf(m_barColour));
    p.setPen(QColor(0x3b, 0x5d, 0x7a));
    p.drawRect(frame);
}
