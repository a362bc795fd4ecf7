/*
 * Builds the ticker's pages as complete HTML strings. A data page starts with CaptionColumns,
 * appends its own cells to the two halves of a Rows value, and hands both to Page, which wraps
 * them in one table. Cells that span both rows are written only into the first half, so the two
 * halves line up only if every one-row cell added above has a partner below, in the same order.
 * Stored texts become markup through Label and Value, which escape them, and pictures go through
 * PictureUrl.
 */
#include "alerts/TickerPages.h"

#include "core/DateText.h"
#include "core/LocationTime.h"
#include "core/Numbers.h"
#include "core/PlainFileName.h"
#include "core/RuntimeError.h"
#include "core/SkyTables.h"
#include "core/WeatherState.h"
#include "products/HourLabel.h"
#include "products/PageHead.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QUrl>
#include <cmath>

namespace {

// The last hourly slot the hourly page shows.
constexpr int LastTickerHour = 60;
// The most hours one page holds. With TickerHourIndex at 57 the page shows four, slots 57 to 60.
constexpr int TickerHours = 6;

// Hidden overflow cuts off a page wider than the strip instead of giving it scroll bars.
const QString InlineStyle = QStringLiteral("BODY { overflow: hidden; } TD { font-family: Tahoma; font-size: 11px; }");

// Server and user texts inside the page, the apostrophe included.
QString Escaped(const QString &text)
{
    // The apostrophe is replaced last: done first, the ampersand of its entity would be escaped
    // again and the page would show the entity as text.
    return text.toHtmlEscaped().replace(QLatin1Char('\''), QLatin1String("&#39;"));
}

// "file:" and the picture's address; a path that is not a plain name in the install folder's
// icons/ gives the bare "file:", which shows nothing.
QString PictureUrl(const QString &path)
{
    const QFileInfo file(path);
    const QString icons = QDir::cleanPath(State().AppPath + QStringLiteral("/icons"));
    // The folder is compared after cleaning, so a path such as icons/../sun.gif, whose folder
    // cleans to the install folder itself, gets the bare address.
    if (path.isEmpty() || !IsPlainFileName(file.fileName()) || QDir::cleanPath(file.path()) != icons)
        return QStringLiteral("file:");
    return QUrl::fromLocalFile(path).toString();
}

QString Label(const QString &text)
{
    return QStringLiteral("<b><font color=\"#99CCFF\">") + Escaped(text) + QStringLiteral("</font></b>");
}

QString Value(const QString &text)
{
    return QStringLiteral("<b><font color=\"#FFFFFF\">") + Escaped(text) + QStringLiteral("</font></b>");
}

// A cell of one row; `valign` "middle" or "top".
QString Cell(const QString &content, const char *valign)
{
    // The content is joined on after arg() has run, so a percent sign and digit in a server text
    // is not taken for a place marker. It goes in as markup: the caller must have escaped it.
    return QStringLiteral("<td align=\"center\" valign=\"%1\" nowrap>").arg(QLatin1String(valign)) + content
        + QStringLiteral("</td>");
}

QString Spacer(int width)
{
    return QStringLiteral("<td width=\"%1\"></td>").arg(width);
}

// Belongs in the first row only. The cell reaches down into the second by itself, and a copy there
// would push the later values one column to the right.
QString SpacerBothRows(int width)
{
    return QStringLiteral("<td width=\"%1\" rowspan=\"2\"></td>").arg(width);
}

QString IconBothRows(const QString &path)
{
    // The address is escaped as well, since a file name may hold an ampersand or an apostrophe.
    return QStringLiteral("<td rowspan=\"2\" valign=\"middle\"><img src=\"") + Escaped(PictureUrl(path))
        + QStringLiteral("\" width=\"40\" height=\"30\" border=\"0\"></td>");
}

// The two rows of a data page's table.
struct Rows
{
    QString First;
    QString Second;
};

// The columns every data page begins with: its caption over the location's place.
Rows CaptionColumns(const QString &caption, const CurrentObservation &observation)
{
    Rows rows;
    rows.First = SpacerBothRows(10) + Cell(Label(caption), "middle") + SpacerBothRows(10);
    rows.Second = Cell(Value(observation.City + QStringLiteral(", ") + observation.State), "middle");
    return rows;
}

QString Page(const QString &title, const Rows &rows)
{
    return GeneratedPageHead(title, InlineStyle, QStringLiteral("en-us"))
        + QStringLiteral("<body bgcolor=\"#000000\" topmargin=\"0\" leftmargin=\"0\">"
                         "<div align=\"left\"><table border=\"0\" height=\"35\" cellspacing=\"1\"><tr>")
        + rows.First + QStringLiteral("</tr><tr>") + rows.Second
        + QStringLiteral("</tr></table></div></body></html>");
}

// A label over a value in the value columns of the current-conditions page.
void LabelOverValue(Rows &rows, int spacerBefore, const QString &label, const QString &value)
{
    // This spacer covers a single row, so each row gets its own; leaving one out would shift the
    // value away from its label.
    rows.First += Spacer(spacerBefore) + Cell(Label(label), "middle");
    rows.Second += Spacer(spacerBefore) + Cell(Value(value), "top");
}

int TickerLocation()
{
    // Checked here, before the builders use the result as an unsigned array index.
    const int location = State().ClockValues.TickerLocation;
    CheckIndex(location, LocationSlots, "TickerLocation");
    return location;
}

} // namespace

// Reads no tables, so unlike the data pages it does not depend on a valid TickerLocation.
QString BlankTickerHTML()
{
    return QStringLiteral("<html><body bgcolor='#000000' topmargin='0' leftmargin='0' marginheight='0' "
                          "marginwidth='0'></body></html>");
}

QString ReportTimeText(const QString &Lt, int Location)
{
    CheckIndex(Location, LocationSlots, "LocationProfiles");
    const QDateTime reading = ParseDateText(Lt);
    if (!reading.isValid())
        return QString();
    const LocationProfile &profile = State().LocationProfiles[static_cast<size_t>(Location)];
    // Hours from GMT, negative to the west. At -5 a reading of 3:45 PM is moved on by 18000
    // seconds, to 20:45; rounding to whole seconds also keeps zones with a half hour exact.
    const double zone = NumericValue(profile[Profile::TimeZone]);
    // The reading is the location's own clock: at its standard offset it names the moment of
    // the observation closely enough to tell whether daylight time was in effect.
    const QDateTime moment = reading.addSecs(-std::llround(zone * 3600.0));
    const int dst = EffectiveDst(profile, moment);
    // Prints the reading itself, not the shifted moment, which only serves to find the daylight
    // state. The C locale keeps AM and PM independent of the user's language. With a zone of -5
    // and a dst of 1, GetTimeZone gets -4 and 1.
    return QLocale::c().toString(reading.time(), QStringLiteral("h:mm AP")) + QLatin1Char(' ')
        + GetTimeZone(zone + dst, dst);
}

QString CurrentWeatherTickerHTML()
{
    const int location = TickerLocation();
    const CurrentObservation &now = State().CurrentObservations[static_cast<size_t>(location)];
    Rows rows = CaptionColumns(QStringLiteral("Current Conditions"), now);
    // The description's cell is written out because Cell forbids wrapping: here a long text may
    // break within 80 pixels, over the height of both rows.
    rows.First += Cell(Label(QStringLiteral("Reported At:")), "middle") + SpacerBothRows(10) + IconBothRows(now.Icon)
        + SpacerBothRows(2)
        + QStringLiteral("<td width=\"80\" rowspan=\"2\" align=\"center\" valign=\"middle\">") + Value(now.Desc)
        + QStringLiteral("</td>");
    // Partner of "Reported At:". An unreadable time leaves the cell empty but still in place, so
    // the columns after it stay aligned.
    rows.Second += Cell(Value(ReportTimeText(now.Lt, location)), "middle");
    LabelOverValue(rows, 5, QStringLiteral("Temp"), now.Tf + QStringLiteral(" F"));
    LabelOverValue(rows, 10, QStringLiteral("Dewp"), now.Df + QStringLiteral(" F"));
    LabelOverValue(rows, 10, QStringLiteral("Rhum"), now.Rh + QStringLiteral(" %"));
    LabelOverValue(rows, 10, QStringLiteral("Fslk"), now.At + QStringLiteral(" F"));
    LabelOverValue(rows, 10, QStringLiteral("Wdir"), now.Wd);
    LabelOverValue(rows, 10, QStringLiteral("Wspd"), now.Ws + QStringLiteral(" mph"));
    return Page(QStringLiteral("CurrentWeatherTicker"), rows);
}

QString HourlyForecastTickerHTML()
{
    const WeatherState &state = State();
    const int location = TickerLocation();
    Rows rows = CaptionColumns(QStringLiteral("Hourly Forecast"), state.CurrentObservations[static_cast<size_t>(location)]);
    const auto &hours = state.HourlyForecasts[static_cast<size_t>(location)];
    for (int i = 0; i < TickerHours; ++i) {
        const int k = state.Player.TickerHourIndex + i;
        // Slots past 60 add nothing: a forecast 61 hours old or more leaves the caption alone.
        if (k > LastTickerHour)
            break;
        // A negative TickerHourIndex passes the test above and is stopped here, before the cast
        // would turn it into a huge index.
        CheckIndex(k, HourlySlots, "HourlyForecastTable");
        const HourlyForecastSlot &hour = hours[static_cast<size_t>(k)];
        rows.First += IconBothRows(hour.Icon) + SpacerBothRows(1) + Cell(Label(HourLabelText(hour.Lt)), "middle")
            + SpacerBothRows(3);
        rows.Second += Cell(Value(hour.Tf + QStringLiteral(" F")), "top");
    }
    return Page(QStringLiteral("HourlyForecastTicker"), rows);
}

QString ThreeDayForecastTickerHTML()
{
    const WeatherState &state = State();
    const int location = TickerLocation();
    Rows rows = CaptionColumns(QStringLiteral("3-Day Forecast"), state.CurrentObservations[static_cast<size_t>(location)]);
    for (const PlannerPeriod &period : state.PlannerPeriods[static_cast<size_t>(location)]) {
        // Of these four cells only the name takes up a single row, so one temperature cell per
        // period completes the second row.
        rows.First += IconBothRows(period.Icon) + SpacerBothRows(1) + Cell(Label(period.Name), "middle")
            + SpacerBothRows(4);
        rows.Second += Cell(Value(period.Temp), "top"); // Temp already ends in " F"
    }
    return Page(QStringLiteral("3DayForecastTicker"), rows);
}

QString AlmanacTickerHTML()
{
    const WeatherState &state = State();
    const int location = TickerLocation();
    const AlmanacRecord &almanac = state.AlmanacRecords[static_cast<size_t>(location)];
    Rows rows = CaptionColumns(QStringLiteral("Today's Almanac"), state.CurrentObservations[static_cast<size_t>(location)]);
    // The same folder PictureUrl compares against, so the two fixed pictures meet its folder rule.
    const QString icons = state.AppPath + QStringLiteral("/icons/");
    rows.First += Cell(Label(QStringLiteral("Normal High")), "middle") + SpacerBothRows(10)
        + Cell(Label(QStringLiteral("Normal Low")), "middle") + SpacerBothRows(10)
        + IconBothRows(icons + QStringLiteral("sun.gif")) + SpacerBothRows(2)
        + Cell(Label(QStringLiteral(" Sunrise ")) + Value(almanac.SunRise), "middle") + SpacerBothRows(4)
        + IconBothRows(icons + QStringLiteral("moon.gif")) + SpacerBothRows(2)
        + Cell(Label(QStringLiteral(" Moonrise ")) + Value(almanac.MoonRise), "middle");
    // These four cells fall under Normal High, Normal Low, Sunrise and Moonrise, because the
    // spanning cells already fill the columns between. Swapping the last two would put the sunset
    // beside the moon picture.
    rows.Second += Cell(Value(almanac.AverageHigh + QStringLiteral(" F")), "top")
        + Cell(Value(almanac.AverageLow + QStringLiteral(" F")), "top")
        + Cell(Label(QStringLiteral(" Sunset ")) + Value(almanac.SunSet), "top")
        + Cell(Label(QStringLiteral(" Moonset ")) + Value(almanac.MoonSet), "top");
    return Page(QStringLiteral("AlmanacTicker"), rows);
}
