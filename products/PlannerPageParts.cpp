/*
 * Supplies the HTML pieces of a planner page: PlannerPageStart opens the document and body, bands
 * and table rows follow, and PlannerPageEnd closes both.
 */
#include "products/PlannerPageParts.h"

#include "products/PageHead.h"

#include <QUrl>

// MoreStyle comes after the shared rules, so it can override them at equal weight.
QString PlannerPageStart(const QString &Title, const QString &MoreStyle)
{
    QString page = GeneratedPageHead(
        Title, QStringLiteral("body { overflow: hidden; border: none } td { font-family: Tahoma; font-size: 11px }")
                   + MoreStyle);
    page += QStringLiteral("<body bgcolor=\"#000000\" scroll=\"no\" topmargin=\"10\" leftmargin=\"6\">");
    return page;
}

QString PlannerPageEnd()
{
    return QStringLiteral("</body></html>");
}

// The picture is the cell's background, so the cell needs content to give it height.
// CellAttributes is inserted unescaped, as ready markup.
QString PictureBand(const QString &PicturePath, const QString &CellAttributes)
{
    return QStringLiteral("<div align=\"left\"><table border=\"0\" width=\"540\" cellspacing=\"0\" cellpadding=\"0\" "
                          "bgcolor=\"#000000\"><tr><td ")
        + CellAttributes
        // The view takes a cell's height from its line: the blank's 13 pixels and 3 above and
        // below make the band's 19, so the whole picture shows.
        + QStringLiteral(" height=\"19\" style=\"padding-top: 3px; padding-bottom: 3px\" background=\"")
        + QUrl::fromLocalFile(PicturePath).toString().toHtmlEscaped()
        + QStringLiteral("\">&nbsp;</td></tr></table></div>");
}

// Yields a bare cell, so the caller must have a table row open. Label is inserted as HTML, and any
// special characters must already be escaped.
QString LabelCell(const QString &Label)
{
    return QStringLiteral("<td width=\"40\" bgcolor=\"#99CCFF\" align=\"center\" valign=\"middle\">"
                          "<font color=\"#000000\">")
        + Label + QStringLiteral("</font></td>");
}
