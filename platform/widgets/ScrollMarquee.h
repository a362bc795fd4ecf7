#pragma once
// The native marquee that stands in for the scroll applet of a page: a strip of the applet's
// size, placed where the page centres it, on which the applet's text runs from the right edge
// to the left, again and again, in the applet's colours and font. The text is drawn as plain
// text. It moves once per frame of the display and draws only when its position changed, so
// it costs little while it runs; it stops while it is hidden. Mouse input passes through it to
// the page beneath.
//
// A bulletin's text can be megabytes long, so the text is never drawn whole: it is measured
// once in pieces of a few dozen characters, and only the pieces that stand on the strip are
// drawn, each into a picture kept while it stays there. Memory stays the same whatever the
// text's length. The marks of accented capitals, which the Tahoma-metric font draws above its
// ascent, are drawn on the strip's whole height instead of being cut at the font's.

#include "platform/widgets/ScrollAppletPage.h"

#include <QElapsedTimer>
#include <QFont>
#include <QHash>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <vector>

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
    // One piece of the text: where it starts in the text and on the line.
    struct Piece
    {
        qsizetype From = 0;
        qsizetype Length = 0;
        double Left = 0;
    };

    void Place();
    void MeasureText();
    int TextWidth() const;
    // Where the line's baseline stands on the strip.
    double Baseline() const;
    // The piece drawn, from the pictures of the last frame or anew.
    const QPixmap &Drawn(qsizetype piece);
    void NextFrame();
    bool PointerOver() const;

    ScrollAppletParameters m_parameters;
    QFont m_font;
    std::vector<Piece> m_pieces;
    double m_textWidth = 0;
    double m_inkAbove = 0; // the tallest glyph's height above the baseline
    double m_inkBelow = 0; // and its deepest below
    QHash<qsizetype, QPixmap> m_drawn; // the pieces shown in the last frame
    QTimer m_frames;
    QElapsedTimer m_sinceFrame;
    double m_travelled = 0; // pixels since the text entered at the right edge
    int m_textLeft = 0;
};
