/*
 * Builds the HTML page that scrolls a text through a Java applet and can play a sound while it
 * loads. The ticker and message versions differ only in title and size and share one page builder.
 * Callers pass plain text; each variable string is escaped once, at the point where it enters the
 * markup.
 */
#include "alerts/ScrollPages.h"

#include "core/RuntimeError.h"
#include "core/TickerPlacement.h"
#include "core/WeatherState.h"
#include "player/MainLoopServices.h"

#include <QUrl>

namespace {

// The message scroll has a fixed size, whereas the ticker's width follows the screen's work area.
constexpr int MessageScrollWidth = 740;
constexpr int MessageScrollHeight = 15;

// Every character that could end an attribute value or start markup, the apostrophe included,
// so the marquee receives the text unchanged.
QString Escaped(const QString &text)
{
    // The apostrophe has to come last: replaced first, the '&' of its "&#39;" would itself be
    // escaped and the entity would show as text.
    return text.toHtmlEscaped().replace(QLatin1Char('\''), QLatin1String("&#39;"));
}

// Escapes the value itself, so callers must pass it raw. The value is appended after arg has run,
// so a "%1" in an alert text stays as it is.
QString Parameter(const char *name, const QString &value)
{
    return QStringLiteral("<param name=\"%1\" value=\"").arg(QLatin1String(name)) + Escaped(value)
        + QStringLiteral("\">");
}

// "file:" and the sound's address; an empty SoundFile leaves the bare "file:", which plays
// nothing.
QString SoundUrl(const QString &soundFile)
{
    return soundFile.isEmpty() ? QStringLiteral("file:") : QUrl::fromLocalFile(soundFile).toString();
}

// Expects colours without the leading '#': the page body gets one added, while the applet receives
// the bare value.
QString ScrollPage(const QString &title, int width, int height, const QString &text, const QString &soundFile,
                   const QString &bgColor, const QString &fontColor, const QString &fontSize)
{
    QString page = QStringLiteral("<html><head><title>") + Escaped(title) + QStringLiteral("</title>");
    page += QStringLiteral("<style type=\"text/css\">BODY { overflow: hidden; }</style>");
    page += QStringLiteral("<bgsound src=\"") + Escaped(SoundUrl(soundFile)) + QStringLiteral("\"></head>");
    page += QStringLiteral("<body bgcolor=\"#") + Escaped(bgColor)
        + QStringLiteral("\" topmargin=\"0\" leftmargin=\"0\" marginheight=\"0\" marginwidth=\"0\">");
    page += QStringLiteral("<center><table border=\"0\" width=\"100%\"><tr><td align=\"center\">");
    // The two arg calls bind to the second literal only, so a percent sign in the applet address
    // is never taken for a placeholder.
    page += QStringLiteral("<applet codebase=\"") + Escaped(ScrollAppletBase())
        + QStringLiteral("\" archive=\"HorizontalPro.jar\" code=\"HorizontalPro.class\" width=\"%1\" height=\"%2\">")
              .arg(width)
              .arg(height);
    page += Parameter("notice", QStringLiteral("Skyvane text scroll"));
    page += Parameter("text", text);
    page += Parameter("speed", QStringLiteral("10"));
    page += Parameter("bgColor", bgColor);
    page += Parameter("fontColor", fontColor);
    page += Parameter("linkColor", bgColor);
    page += Parameter("fontName", QStringLiteral("Tahoma"));
    page += Parameter("fontSize", fontSize);
    page += Parameter("mousePause", QStringLiteral("off"));
    page += QStringLiteral("</applet></td></tr></table></center></body></html>");
    return page;
}

} // namespace

QString ScrollAppletBase()
{
    // The trailing slash marks a directory, the base from which the browser resolves the archive
    // name.
    return QUrl::fromLocalFile(State().AppPath + QStringLiteral("/applets/")).toString();
}

// Throws when there are no services, since the width cannot be worked out without the work area; a
// caller has to be ready for that. MessageScrollHTML has no such need.
QString TickerScrollHTML(const QString &Text, const QString &SoundFile, const QString &BgColor,
                         const QString &FontColor, const QString &FontSize)
{
    MainLoopServices *services = ProgramServices();
    if (!services)
        throw RuntimeError(QStringLiteral("no system information"));
    // The ticker view's visible part, so the text enters and leaves on screen.
    const int width = services->SysInfoWorkArea().Width - TickerViewLeft;
    // The width is what remains right of the view's left edge: a work area of 1024 and a left edge
    // of 200 would give 824.
    return ScrollPage(QStringLiteral("Skyvane Ticker Scroll"), width, TickerStripHeight, Text, SoundFile, BgColor,
                      FontColor, FontSize);
}

QString MessageScrollHTML(const QString &Text, const QString &SoundFile, const QString &BgColor,
                          const QString &FontColor, const QString &FontSize)
{
    return ScrollPage(QStringLiteral("Skyvane Message Scroll"), MessageScrollWidth, MessageScrollHeight, Text,
                      SoundFile, BgColor, FontColor, FontSize);
}
