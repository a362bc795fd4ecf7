#pragma once
// The scroll pages: a page holding nothing but a horizontal text scroll, for the alert scrolls
// in the ticker and for the main window's message band. The scroll is the page's applet
// element; the HTML view runs it as its own marquee (nothing is downloaded), and plays the
// page's background sound once.
//
// Text is the text that scrolls; SoundFile a full file path or ""; BgColor and FontColor six
// hexadecimal digits ("FF0000"); FontSize the text's size (18 for alerts, 14 for messages).

#include <QString>

// The folder that would hold the scroll applet. Nothing is loaded from it; the page names it
// as the applet's code base.
QString ScrollAppletBase();

// The ticker's scroll: as wide as the ticker view's visible part (the work area's width less
// the sponsor view's place), 35 pixels high. Reads the work area through ProgramServices(); a
// missing services object is a run-time error.
QString TickerScrollHTML(const QString &Text, const QString &SoundFile, const QString &BgColor,
                         const QString &FontColor, const QString &FontSize);

// The message band's scroll: 740 by 15 pixels.
QString MessageScrollHTML(const QString &Text, const QString &SoundFile, const QString &BgColor,
                          const QString &FontColor, const QString &FontSize);
