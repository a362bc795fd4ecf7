#pragma once
// What a page asks of the scroll applet and of the background sound, read from its elements.
// The applet itself is never downloaded or run: its element's size and parameters drive the
// native marquee (ScrollMarquee), and a background sound names a local file (PageSound).

#include <QColor>
#include <QString>
#include <optional>

struct ScrollAppletParameters
{
    int Width = 0;
    int Height = 0;
    QString Text;               // shown as plain text, on one line
    int Speed = 10;             // pace of the scroll: ten pixels a second per step
    QColor BgColor = Qt::black;
    QColor FontColor = Qt::white;
    QString FontName = QStringLiteral("Tahoma");
    int FontSize = 12;          // in pixels, as the applet took it
    bool MousePause = false;    // "on": the scroll halts while the pointer is over it
};

// The page's first applet element with its parameters, or nothing when it has none. Sizes,
// speed and font size outside sensible bounds are brought within them; a colour that is not
// six hexadecimal digits keeps its default. Character references in the values are decoded.
std::optional<ScrollAppletParameters> ReadScrollApplet(const QString &html);

// The local file that the page's background sound (bgsound src) names, or "" when it has
// none or names anything but a "file:" address.
QString ReadBackgroundSound(const QString &html);

// Replaces the character references of an attribute value (&amp; &lt; &gt; &quot; &apos;
// &nbsp; and numeric ones) by their characters.
QString DecodeCharacterReferences(const QString &text);
