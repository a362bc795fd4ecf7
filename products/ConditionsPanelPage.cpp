/*
 * Builds a conditions panel's HTML page by appending to one string from head to closing tags. Sky,
 * the values and the picture address are escaped here, while the header, labels and units go in as
 * given. The bold tag opened before the sky text is closed by the first line's label.
 */
#include "products/ConditionsPanelPage.h"

#include "products/PageHead.h"
#include "products/PagePicture.h"

namespace {

const QString InlineStyle = QStringLiteral(
    "body { overflow: hidden } td, p { font-family: Tahoma; font-size: 11px }");

} // namespace

QString ConditionsPanelPage(const QString &Title, const QString &HeaderHtml, const QString &IconPath,
                            const QString &Sky, const QList<PanelLine> &Lines)
{
    QString page = GeneratedPageHead(Title, InlineStyle);
    page += QStringLiteral("<body topmargin=\"0\" leftmargin=\"0\" bgcolor=\"#000000\">");
    page += QStringLiteral("<div align=\"left\"><table border=\"0\" width=\"150\" cellspacing=\"0\" cellpadding=\"2\">");
    page += QStringLiteral("<tr><td bgcolor=\"#ffffcc\" align=\"center\" valign=\"middle\">") + HeaderHtml
        + QStringLiteral("</td></tr>");
    page += QStringLiteral("<tr><td bgcolor=\"#003399\"><p align=\"center\"><font color=\"#ffffff\">");
    page += QStringLiteral("<img src=\"") + IconPictureUrl(IconPath).toHtmlEscaped()
        + QStringLiteral("\" width=\"40\" height=\"30\" border=\"0\" align=\"middle\">&nbsp;&nbsp;<b>")
        + Sky.toHtmlEscaped();
    for (qsizetype i = 0; i < Lines.size(); ++i) {
        const PanelLine &line = Lines[i];
        // The sky text and the first label are one bold run.
        page += i == 0 ? QStringLiteral("<br>") : QStringLiteral("<br><b>");
        // Label and Unit must already be valid HTML, since only Value is escaped.
        page += line.Label + QStringLiteral("</b>: ") + line.Value.toHtmlEscaped() + line.Unit;
    }
    // Without lines no label closes the bold run begun before the sky text, so it is closed here.
    if (Lines.isEmpty())
        page += QStringLiteral("</b>");
    page += QStringLiteral("</font></p></td></tr></table></div></body></html>");
    return page;
}
