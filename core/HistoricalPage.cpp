/*
 * Fetches recent observations and turns them into a static HTML table on disk.
 * DownloadHistoricalConditions drives the chain: it fetches the reply text and parses it,
 * ReadHistoricalRows joins the parallel tag lists into rows, HistoricalPageLines renders those
 * rows as lines, and WriteHistoricalPage encodes and saves them. The rows stay raw server text
 * until rendering, which is where escaping takes place.
 */
#include "core/HistoricalPage.h"

#include "core/ForecastPage.h"
#include "core/HttpFetch.h"
#include "core/IconPath.h"
#include "core/LocationQuery.h"
#include "core/Numbers.h"
#include "core/RuntimeError.h"
#include "core/SkyTables.h"
#include "core/TempFolder.h"
#include "core/WeatherState.h"
#include "core/WebSite.h"
#include "core/XmlReaders.h"
#include "platform/AtomicFile.h"
#include "platform/ReplyCaps.h"

#include <array>

namespace {

QString Cell(const char *width, const char *colour, const QString &text)
{
    // The text is joined on after arg has run, so a %1 inside a server value stays as it is. It
    // goes in as markup: callers pass it through Escaped first.
    return QStringLiteral("<td valign='middle' align='center' width='%1'><font color='%2'>")
               .arg(QLatin1String(width), QLatin1String(colour))
           + text + QStringLiteral("</font></td>");
}

QString TitleCell(const char *width, const char *title)
{
    // The title is inserted unescaped, since some titles carry a line-break tag; pass fixed
    // literals only.
    return QStringLiteral("<td valign='middle' align='center' width='%1' bgcolor='#000000'><font color='#FFFFFF'>%2</font></td>")
        .arg(QLatin1String(width), QLatin1String(title));
}

QString Escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

} // namespace

std::vector<HistoricalRow> ReadHistoricalRows(const XmlDocument &reply)
{
    // One list per tag, in the order the reply is read.
    std::array<std::array<QString, HistoricalRowsMax>, 9> lists;
    // The order matches the members of HistoricalRow, which are filled by position below. Vi must
    // stay last, because the loop takes the row count from the last tag.
    const std::array<const char *, 9> tags{"Lt", "Ic", "Desc", "Tf", "Df", "Rh", "Wd", "Ws", "Vi"};
    int viLast = -1;
    for (size_t t = 0; t < tags.size(); ++t) {
        int last = -1;
        GetXmlList(reply, QString::fromLatin1(tags[t]), lists[t], last);
        if (t == tags.size() - 1)
            viLast = last;
    }

    // A reply without Vi elements leaves viLast at -1 and gives 0 rows; 150 elements give 101, the
    // length of each list.
    const int count = std::min(viLast + 1, HistoricalRowsMax);
    std::vector<HistoricalRow> rows;
    rows.reserve(static_cast<size_t>(count));
    for (int r = 0; r < count; ++r) {
        const auto i = static_cast<size_t>(r);
        // Initialised by position: moving a member of HistoricalRow or a tag without the other
        // would put values in the wrong columns without a compile error, as they are all QString.
        rows.push_back({lists[0][i], lists[1][i], lists[2][i], lists[3][i], lists[4][i],
                        lists[5][i], lists[6][i], lists[7][i], lists[8][i]});
    }
    return rows;
}

QStringList HistoricalPageLines(const std::vector<HistoricalRow> &rows)
{
    // These lines leave the body, the centred div and the second table open. The rows are appended
    // inside that table, and the closing lines after the loop end all three.
    QStringList page{
        QStringLiteral("<html>"),
        QStringLiteral("<head>"),
        QStringLiteral("<title>Location</title>"),
        QStringLiteral("<style type='text/css'>"),
        QStringLiteral("TD"),
        QStringLiteral("{"),
        QStringLiteral("font-family: Tahoma;"),
        QStringLiteral("font-size: 11px;"),
        QStringLiteral("color: #FFFFFF;"),
        QStringLiteral("}"),
        QStringLiteral("</style>"),
        QStringLiteral("<link rel='stylesheet' type='text/css' href='")
            + Escaped(MakerWebSite()) + QStringLiteral("/includes/stylesheet_svdesk.css' MEDIA=screen>"),
        QStringLiteral("</head>"),
        QStringLiteral("<body bgcolor='#000000'>"),
        QStringLiteral("<div align='left'>"),
        QStringLiteral("<table border='1' cellpadding='0' cellspacing='0' width='512'>"),
        QStringLiteral("</table>"),
        QStringLiteral("</div>"),
        QStringLiteral("<div align='center'>"),
        QStringLiteral("<table border='1' bgcolor='#003399' width='512' cellpadding='0' cellspacing='0'>"),
        QStringLiteral("<tr>"),
        TitleCell("80", "Time"),
        TitleCell("40", "Sky"),
        TitleCell("190", "Weather"),
        TitleCell("55", "Temp<br>(F)"),
        TitleCell("55", "Dewp<br>(F)"),
        TitleCell("55", "Rhum<br>(%)"),
        TitleCell("60", "Wind<br>(mph)"),
        TitleCell("46", "Vis<br>(mi)"),
        QStringLiteral("</tr>"),
    };

    // The cap is applied here again because the rows may come from a caller other than
    // ReadHistoricalRows.
    const size_t count = std::min(rows.size(), static_cast<size_t>(HistoricalRowsMax));
    for (size_t r = 0; r < count; ++r) {
        const HistoricalRow &row = rows[r];
        // Wd holds degrees as text, so it is converted to a direction before it shares one cell
        // with the speed.
        const QString direction = GetWindDirection(NumericValue(row.Wd));
        // The icon address stands in double quotes because toHtmlEscaped converts the double quote
        // but not the single one. A name that is not a plain file name gives an empty address, and
        // the row keeps its cell.
        page << QStringLiteral("<tr>")
             << Cell("80", "#FFFF00", Escaped(row.Lt))
             << QStringLiteral("<td valign='middle' align='center' width='40'><img border='0' src=\"")
                    + Escaped(ServerIconPath(row.Ic))
                    + QStringLiteral("\" width='40' height='30'></td>")
             << Cell("190", "#FFFFFF", Escaped(row.Desc))
             << Cell("55", "#FFFFFF", Escaped(row.Tf))
             << Cell("55", "#FFFFFF", Escaped(row.Df))
             << Cell("55", "#FFFFFF", Escaped(row.Rh))
             << Cell("60", "#FFFFFF", Escaped(direction + QLatin1Char(' ') + row.Ws))
             << Cell("46", "#FFFFFF", Escaped(row.Vi))
             << QStringLiteral("</tr>");
    }

    page << QStringLiteral("</table>") << QStringLiteral("</div>") << QStringLiteral("</body>")
         << QStringLiteral("</html>");
    return page;
}

QString HistoricalPagePath()
{
    return TempFilePath(QStringLiteral("historical.htm"));
}

bool WriteHistoricalPage(const std::vector<HistoricalRow> &rows)
{
    // An empty row list still produces a page, with the titles alone, and it replaces the former
    // one.
    QByteArray text;
    for (const QString &line : HistoricalPageLines(rows))
        text += line.toUtf8() + "\r\n";
    // A page in temp, written anew at every showing: whole, but not synced to disk.
    return WriteWholeFile(HistoricalPagePath(), text) == QFileDevice::NoError;
}

void DownloadHistoricalConditions()
{
    // A run-time error in any step ends the work here and does not reach the caller.
    EndsSilently([] {
        const QString query = LocationQuery(State().LocationIndex);
        // HttpGetText would also drop the request while busy, but the reply would then stay empty
        // and the page would be overwritten without rows. Returning here keeps the old page.
        if (TextClientBusy())
            return;
        // Starts empty and stays so when the fetch fails, which leads to a page with titles only.
        QString reply;
        HttpGetText(ForecastPageUrl(query + QStringLiteral("&t=xml&d=currenthistorical")), reply,
                    ReplyCaps::Historical);
        WriteHistoricalPage(ReadHistoricalRows(XmlDocument(reply)));
    });
}
