#pragma once
// The native marquee that stands in for the scroll applet of a page: a strip of the applet's
// size, placed where the page centres it, on which the applet's text runs from the right edge
// to the left, again and again, in the applet's colours and font. The text is drawn as plain
// text. It moves once per frame of the display and draws only when its position changed, so
// it costs little while it runs; it stops while it is hidden. Mouse input passes through it to
// the page beneath.

#include "platform/widgets/ScrollAppletPage.h"

#include <QElapsedTimer>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

class ScrollMarquee : public QWidget
{
    Q_OBJECT
public:
    // `page` is the area the page is drawn on (a view's viewport); the marquee follows its size.
    explicit ScrollMarquee(QWidget *page);

    // Shows the marquee of the page's applet, from its start; hides it when the page has none.
    void ShowPage(const QString &html);

    const ScrollAppletParameters &Parameters() const { return m_parameters; }
    // Where the text's left edge is now, in the marquee's pixels.
    int TextLeft() const { return m_textLeft; }
    // Pixels the text moves in a second.
    double PixelsPerSecond() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Place();
    void RenderText();
    void NextFrame();
    bool PointerOver() const;

    ScrollAppletParameters m_parameters;
    QPixmap m_textPicture;
    QTimer m_frames;
    QElapsedTimer m_sinceFrame;
    double m_travelled = 0; // pixels since the text entered at the right edge
    int m_textLeft = 0;
};
