/*
 * Builds the hourly planner's HTML as one string from the shared WeatherState, which it reads and
 * leaves unchanged. WeatherPlannerHTML checks both indices first, then passes the current
 * location's hours and periods to the two table builders. These add one row at a time through
 * HourRow and PeriodRow, giving them a small function that turns a slot or a period into cell
 * content. The row builders insert that content as it is, so the escaping of forecast text is the
 * job of the content functions.
 */
#include "products/WeatherPlannerPage.h"

#include "core/RuntimeError.h"
#include "core/WeatherState.h"
#include "products/HourLabel.h"
#include "products/PagePicture.h"
#include "products/PlannerPageParts.h"

#include <functional>

namespace {

// Hours shown side by side. HourIndex may be so late that fewer remain; HourRow then fills up the
// row with blank cells.
constexpr int Columns = 12;
// Pixel widths by period, 510 in sum. If PlannerPeriodCount grew without a new number here, the
// added column would get width 0.
const int PeriodWidths[PlannerPeriodCount] = {103, 101, 102, 102, 102};

// Escaping comes after IconPictureUrl, so that a quote or ampersand in the address cannot end the
// src attribute early. `iconPath` itself must come in unescaped.
QString Picture(const QString &iconPath)
{
    return QStringLiteral("<img src=\"") + IconPictureUrl(iconPath).toHtmlEscaped()
        + QStringLiteral("\" width=\"40\" height=\"30\" border=\"0\">");
}

// One row of the hourly table: the label, then a cell per hour; an hour past the table's end
// gets an empty cell.
QString HourRow(const QString &label, const char *background, const std::array<HourlyForecastSlot, HourlySlots> &hours,
                int first, const std::function<QString(const HourlyForecastSlot &)> &content)
{
    // LabelCell takes HTML, which is why a label such as "Sky&nbsp;" can be passed without
    // escaping.
    QString row = QStringLiteral("<tr>") + LabelCell(label);
    for (int i = 0; i < Columns; ++i) {
        const int k = first + i;
        row += QStringLiteral("<td bgcolor=\"") + QLatin1String(background)
            + QStringLiteral("\" align=\"center\" valign=\"middle\">");
        // With `first` at HourlySlots - 3, columns 0 to 2 get content and 3 to 11 stay blank. The
        // cell is still opened and closed for these, so that the columns of all rows line up.
        if (k < HourlySlots)
            row += content(hours[static_cast<size_t>(k)]);
        row += QStringLiteral("</td>");
    }
    return row + QStringLiteral("</tr>");
}

QString HourlyTable(const std::array<HourlyForecastSlot, HourlySlots> &hours, int first)
{
    using Slot = HourlyForecastSlot;
    // Turns a pointer to a text member into a content function, so the rows that show a bare field
    // need no lambda of their own. The inner lambda captures `field` by value because the
    // parameter is gone once `plain` returns.
    const auto plain = [](QString Slot::*field) {
        return [field](const Slot &s) { return (s.*field).toHtmlEscaped(); };
    };
    QString table = QStringLiteral(
        "<div align=\"left\"><table border=\"1\" width=\"540\" cellspacing=\"0\" cellpadding=\"0\">");
    // The text is escaped before the bold tags are put around it; escaping the joined string would
    // show the tags as text.
    table += HourRow(QStringLiteral("Time"), "#FFFFCC", hours, first, [](const Slot &s) {
        return QStringLiteral("<b>") + HourLabelText(s.Lt).toHtmlEscaped() + QStringLiteral("</b>");
    });
    table += HourRow(QStringLiteral("Sky&nbsp;"), "#FFFFFF", hours, first, [](const Slot &s) { return Picture(s.Icon); });
    table += HourRow(QStringLiteral("Temp"), "#FFFFFF", hours, first, [](const Slot &s) {
        return QStringLiteral("<b>") + s.Tf.toHtmlEscaped() + QStringLiteral("</b>");
    });
    table += HourRow(QStringLiteral("Fslk"), "#FFFFFF", hours, first, plain(&Slot::At));
    table += HourRow(QStringLiteral("Dewp"), "#FFFFFF", hours, first, plain(&Slot::Df));
    table += HourRow(QStringLiteral("Rhum"), "#FFFFFF", hours, first, plain(&Slot::Rh));
    table += HourRow(QStringLiteral("Wdir"), "#FFFFFF", hours, first, plain(&Slot::Wd));
    table += HourRow(QStringLiteral("Wspd"), "#FFFFFF", hours, first, plain(&Slot::Ws));
    table += HourRow(QStringLiteral("Rain"), "#FFFFFF", hours, first, plain(&Slot::Rn));
    table += HourRow(QStringLiteral("Snow"), "#FFFFFF", hours, first, plain(&Slot::Sn));
    return table + QStringLiteral("</table></div>");
}

// One row of the period table; `height` 0 sets none.
QString PeriodRow(int height, const char *background, const std::array<PlannerPeriod, PlannerPeriodCount> &periods,
                  const std::function<QString(const PlannerPeriod &)> &content)
{
    QString row = QStringLiteral("<tr>");
    for (int p = 0; p < PlannerPeriodCount; ++p) {
        row += QStringLiteral("<td width=\"%1\"").arg(PeriodWidths[p]);
        // A row without the attribute takes its height from its content.
        if (height > 0)
            row += QStringLiteral(" height=\"%1\"").arg(height);
        row += QStringLiteral(" bgcolor=\"") + QLatin1String(background) + QStringLiteral("\" align=\"center\">")
            + content(periods[static_cast<size_t>(p)]) + QStringLiteral("</td>");
    }
    return row + QStringLiteral("</tr>");
}

// `text` goes in unescaped so that "Rain:&nbsp;" keeps its entity. Pass it fixed Latin-1 literals,
// not forecast text.
QString Label(const char *text)
{
    return QStringLiteral("<font color=\"#000080\">") + QLatin1String(text) + QStringLiteral("</font>");
}

QString PeriodTable(const std::array<PlannerPeriod, PlannerPeriodCount> &periods)
{
    // Its rows make it taller than 85 pixels, which a browser takes as the least height; the
    // view would cut the table there instead, so no height is given.
    QString table = QStringLiteral(
        "<div align=\"left\"><table border=\"1\" width=\"540\" cellspacing=\"0\" cellpadding=\"0\">");
    table += PeriodRow(13, "#FFFFCC", periods, [](const PlannerPeriod &p) {
        return QStringLiteral("<b>") + p.Name.toHtmlEscaped() + QStringLiteral("</b>");
    });
    // Icon and sky text share one cell, the break putting the text below the picture; the hourly
    // table has the icon alone.
    table += PeriodRow(43, "#FFFFFF", periods, [](const PlannerPeriod &p) {
        return Picture(p.Icon) + QStringLiteral("<br>") + p.Sky.toHtmlEscaped();
    });
    table += PeriodRow(0, "#FFFFFF", periods, [](const PlannerPeriod &p) {
        return Label("Temp:") + QStringLiteral(" <b><font color=\"#000000\">") + p.Temp.toHtmlEscaped()
            + QStringLiteral("</font></b>");
    });
    table += PeriodRow(0, "#FFFFFF", periods,
                       [](const PlannerPeriod &p) { return Label("Fslk:") + QLatin1Char(' ') + p.FeelsLike.toHtmlEscaped(); });
    table += PeriodRow(0, "#FFFFFF", periods,
                       [](const PlannerPeriod &p) { return Label("Wind:") + QLatin1Char(' ') + p.Wind.toHtmlEscaped(); });
    table += PeriodRow(0, "#FFFFFF", periods, [](const PlannerPeriod &p) {
        return Label("Rain:&nbsp;") + QStringLiteral("<b><font color=\"green\">") + p.Rain.toHtmlEscaped()
            + QStringLiteral("&nbsp;</font></b>");
    });
    table += PeriodRow(0, "#FFFFFF", periods, [](const PlannerPeriod &p) {
        return Label("Snow:&nbsp;") + QStringLiteral("<b><font color=\"blue\">") + p.Snow.toHtmlEscaped()
            + QStringLiteral("&nbsp;</font></b>");
    });
    table += PeriodRow(0, "#FFFFFF", periods, [](const PlannerPeriod &) { return Label("Severe:&nbsp;"); });
    return table + QStringLiteral("</table></div>");
}

} // namespace

QString WeatherPlannerHTML(const QString &HourlyPicture, const QString &DailyPicture)
{
    const WeatherState &state = State();
    // Both checks come before the indices are used and before any HTML is built. An error here
    // leaves through WeatherPlanner's EndsSilently, ahead of its SetText, so the view keeps its
    // page.
    CheckIndex(state.LocationIndex, LocationSlots, "HourlyForecastTable");
    const int first = state.Player.HourIndex;
    // Just the first column has to lie inside the table; HourRow deals with the columns that run
    // past its end.
    CheckIndex(first, HourlySlots, "HourlyForecastTable");
    const auto location = static_cast<size_t>(state.LocationIndex);

    QString page = PlannerPageStart(QStringLiteral("Weather Planner"));
    page += PictureBand(HourlyPicture, QStringLiteral("width=\"540\" align=\"left\""));
    // The arrays are passed by reference and read at once, so the page shows the state as it is
    // during this call.
    page += HourlyTable(state.HourlyForecasts[location], first);
    page += PictureBand(DailyPicture, QStringLiteral("align=\"center\""));
    page += PeriodTable(state.PlannerPeriods[location]);
    return page + PlannerPageEnd();
}
