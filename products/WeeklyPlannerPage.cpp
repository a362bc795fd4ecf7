/*
 * Turns a filled WeekEntries into the weekly planner's HTML, or gives a fixed notice when there
 * are no entries. WeatherPlannerExtendedHTML calls EntryTable twice on the same entries, with 0
 * for the day table and 1 for the night table, and EntryRow uses that number to pick every other
 * entry. Entry texts are escaped in the content functions, because EntryRow inserts what they
 * return unchanged.
 */
#include "products/WeeklyPlannerPage.h"

#include "products/PagePicture.h"
#include "products/PlannerPageParts.h"

namespace {

// The last entry read is 2 * 11 + 1 = 23, within the 25 of WeekEntryCount; entry 24 is not shown.
constexpr int Columns = 12;

// One row of a table: the label, then for column i the content of entry 2i + `night`.
template <typename Content>
QString EntryRow(const QString &label, const QString &cellAttributes, int night, Content content)
{
    QString row = QStringLiteral("<tr>") + LabelCell(label);
    // The content function gets both the column and the entry number, since dates are stored per
    // day pair and the other lists per period. Column 3 of the night table gets i = 3 and k = 7:
    // date 3, entry 7.
    for (int i = 0; i < Columns; ++i)
        row += QStringLiteral("<td ") + cellAttributes + QLatin1Char('>') + content(i, 2 * i + night)
            + QStringLiteral("</td>");
    return row + QStringLiteral("</tr>");
}

// `night` must be 0 or 1: it is the offset into the entries as well as the switch for picture size
// and temperature colour.
QString EntryTable(const WeekEntries &e, int night)
{
    // The returned function keeps a reference to the list, not a copy. That holds here because `e`
    // outlives the EntryRow calls that use it.
    const auto text = [](const WeekEntries::List &list) {
        return [&list](int, int k) { return list[static_cast<size_t>(k)].toHtmlEscaped(); };
    };
    const QString white = QStringLiteral("bgcolor=\"#FFFFFF\" align=\"center\"");
    // The day table shows the pictures at their own size, the night table at 40 x 30.
    const QString pictureSize = night ? QStringLiteral(" width=\"40\" height=\"30\"") : QString();
    // Red marks the highs of the day table, blue the lows of the night table.
    const QString temperatureColour = night ? QStringLiteral("blue") : QStringLiteral("#FF0000");

    QString table = QStringLiteral(
        "<div align=\"left\"><table border=\"1\" width=\"540\" cellspacing=\"0\" cellpadding=\"0\">");
    // Uses the column number i, not k, so both tables show the same twelve dates. Indexing by k
    // would skip every other date and run into the empty ones.
    table += EntryRow(QStringLiteral("Date"), QStringLiteral("bgcolor=\"#99CCFF\" align=\"center\""), night,
                      [&e](int i, int) {
                          return QStringLiteral("<b>") + e.WeekDates[static_cast<size_t>(i)].toHtmlEscaped()
                              + QStringLiteral("</b>");
                      });
    table += EntryRow(QStringLiteral("Day"), QStringLiteral("bgcolor=\"#FFFFCC\" align=\"center\""), night,
                      [&e](int, int k) {
                          return QStringLiteral("<b>") + e.WeekNames[static_cast<size_t>(k)].toHtmlEscaped()
                              + QStringLiteral("</b>");
                      });
    table += EntryRow(QStringLiteral("Sky&nbsp;"), QStringLiteral("bgcolor=\"#FFFFFF\""), night,
                      [&e, &pictureSize](int, int k) {
                          return QStringLiteral("<img src=\"")
                              + IconPictureUrl(e.WeekIcons[static_cast<size_t>(k)]).toHtmlEscaped() + QLatin1Char('"')
                              + pictureSize + QStringLiteral(" border=\"0\">");
                      });
    table += EntryRow(QStringLiteral("Sky"), white, night, text(e.WeekSkies));
    table += EntryRow(QStringLiteral("Temp"), white, night, [&e, &temperatureColour](int, int k) {
        return QStringLiteral("<b><font color=\"") + temperatureColour + QStringLiteral("\">")
            + e.WeekTemps[static_cast<size_t>(k)].toHtmlEscaped() + QStringLiteral("</font></b>");
    });
    // The tinytext class is defined in the extra style that WeatherPlannerExtendedHTML gives to
    // PlannerPageStart; without it the wind texts would lose their smaller type.
    table += EntryRow(QStringLiteral("Wind"), white + QStringLiteral(" class=\"tinytext\""), night, text(e.WeekWinds));
    table += EntryRow(QStringLiteral("Rain"), white, night, [&e](int, int k) {
        return QStringLiteral("<font color=\"green\">") + e.WeekRains[static_cast<size_t>(k)].toHtmlEscaped()
            + QStringLiteral("</font>");
    });
    table += EntryRow(QStringLiteral("Snow"), white, night, [&e](int, int k) {
        return QStringLiteral("<font color=\"blue\">") + e.WeekSnows[static_cast<size_t>(k)].toHtmlEscaped()
            + QStringLiteral("</font>");
    });
    return table + QStringLiteral("</table></div>");
}

} // namespace

QString WeatherPlannerExtendedHTML(const QString &DayPicture, const QString &NightPicture, const WeekEntries &Entries)
{
    // The style goes into the head, so it has to be passed here, before the tables that use it are
    // added.
    QString page = PlannerPageStart(QStringLiteral("Weather Planner Extended"),
                                    QStringLiteral(" .tinytext { font-family: Tahoma; font-size: 10px }"));
    page += PictureBand(DayPicture, QStringLiteral("valign=\"middle\" align=\"left\" width=\"540\""));
    page += EntryTable(Entries, 0);
    page += PictureBand(NightPicture, QStringLiteral("valign=\"middle\" align=\"center\""));
    page += EntryTable(Entries, 1);
    return page + PlannerPageEnd();
}

// Needs no entries and no state, so it can be built after FillWeekEntries has failed.
QString WeatherPlannerUnavailableHTML()
{
    return PlannerPageStart(QStringLiteral("Weather Planner Extended"))
        + QStringLiteral("<p><font face=\"Tahoma\" color=\"#FFFFFF\">The weekly planner is not available: "
                         "the forecast of this location has not been received.</font></p>")
        + PlannerPageEnd();
}
