/*
 * Turns a parsed reply into slots of the shared forecast tables in two stages. ReadTables first
 * fills one scratch TextTable per tag, with a row per location and a column per period. Only when
 * the first tag yields enough elements does CopyRows move the cells into State(), so a reply with
 * too few leaves the stored forecasts untouched. SetForecastHours works from slot 0 of the stored
 * hourly table and therefore has to run after an hourly read has filled it.
 */
#include "core/ForecastTables.h"

#include "core/DateText.h"
#include "core/Numbers.h"
#include "core/RuntimeError.h"
#include "core/TextTable.h"
#include "core/WeatherState.h"
#include "core/XmlReaders.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace {

using Reader = void (*)(const XmlDocument &, const QString &, TextTable &, int, double &, int &);

struct TagRead
{
    const char *tag;
    Reader read;
};

// Reads each tag into its own table; returns the element count of the first tag (Ut, which
// keys every period), or -1 when it holds fewer elements than there are locations. Another
// tag with fewer elements leaves the cells it does not reach empty.
template <size_t N>
int ReadTables(const XmlDocument &reply, const std::array<TagRead, N> &tags,
               std::array<TextTable, N> &tables, int locations)
{
    int keyCount = 0;
    for (size_t t = 0; t < N; ++t) {
        double colsLast = 0;
        int last = -1;
        // The reader takes the highest row index, not the number of locations, hence the minus
        // one; last comes back as the index of the last element, so -1 means none.
        tags[t].read(reply, QString::fromLatin1(tags[t].tag), tables[t], locations - 1, colsLast, last);
        if (t == 0)
            keyCount = last + 1;
    }
    // With 3 locations, 2 elements give -1, while 3 elements give 3, one period for each location.
    return keyCount >= locations ? keyCount : -1;
}

template <size_t N>
std::array<TextTable, N> EmptyTables(int columns)
{
    // The index pack only repeats the constructor call N times, because each table needs its
    // dimensions at construction; the index value itself is discarded.
    return [columns]<size_t... I>(std::index_sequence<I...>) {
        return std::array<TextTable, N>{((void)I, TextTable(LocationSlots, columns))...};
    }(std::make_index_sequence<N>{});
}

// Copies `periods` periods of every location, row k into slot firstSlot + k, through `copy`.
// Periods past the table's `columns` are left out: every location keeps its own rows.
void CopyRows(int firstSlot, int locations, int periods, int columns,
              const std::function<void(int slot, int row, int period)> &copy)
{
    for (int k = 0; k < locations; ++k) {
        const int slot = firstSlot + k;
        // A slot past the table ends the copy with a run-time error. Locations handled before it
        // are already stored: firstSlot 3 with 3 locations fills slots 3 and 4 and stops at 5.
        CheckIndex(slot, LocationSlots, "forecast table");
        for (int j = 0; j < std::min(periods, columns); ++j)
            copy(slot, k, j);
    }
}

} // namespace

bool ReadHourlyForecasts(const XmlDocument &reply, int firstSlot, int locations)
{
    // Zero would become the divisor of the period count below, and more than LocationSlots would
    // not fit the rows of the scratch tables.
    if (locations < 1 || locations > LocationSlots)
        return false;
    // The enumerators index both tags and t, so their order must match the list below. Ut has to
    // stay first, because ReadTables counts the first tag only.
    enum { Ut, Lt, Desc, Ic, Tf, Df, Rh, At, Wd, Ws, Rn, Sn, Count };
    static const std::array<TagRead, Count> tags{{
        {"Ut", GetXmlTable}, {"Lt", GetXmlTable}, {"Desc", GetXmlTable}, {"Ic", GetXmlIconTable},
        {"Tf", GetXmlTable}, {"Df", GetXmlTable}, {"Rh", GetXmlTable}, {"At", GetXmlTable},
        {"Wd", GetXmlWindTable}, {"Ws", GetXmlTable}, {"Rn", GetXmlTable}, {"Sn", GetXmlTable},
    }};
    auto t = EmptyTables<Count>(HourlySlots);
    const int utCount = ReadTables(reply, tags, t, locations);
    if (utCount < 0)
        return false;

    HourlyForecastTable &table = State().HourlyForecasts;
    // The division drops a remainder: 100 Ut elements for 3 locations give 33 periods each.
    CopyRows(firstSlot, locations, utCount / locations, HourlySlots, [&](int slot, int k, int j) {
        HourlyForecastSlot &p = table[static_cast<size_t>(slot)][static_cast<size_t>(j)];
        p.Ut = t[Ut].at(k, j);
        p.Lt = t[Lt].at(k, j);
        p.Desc = t[Desc].at(k, j);
        p.Icon = t[Ic].at(k, j);
        p.Tf = t[Tf].at(k, j);
        p.Df = t[Df].at(k, j);
        p.Rh = t[Rh].at(k, j);
        p.At = t[At].at(k, j);
        p.Wd = t[Wd].at(k, j);
        p.Ws = t[Ws].at(k, j);
        p.Rn = t[Rn].at(k, j);
        p.Sn = t[Sn].at(k, j);
    });
    return true;
}

bool ReadExtendedForecasts(const XmlDocument &reply, int firstSlot, int locations)
{
    if (locations < 1 || locations > LocationSlots)
        return false;
    // As in the hourly reader, the order here must match the tag list, with Ut first.
    enum { Ut, Desc, Ic, Th, Tl, Rn, Sn, Wd, Ws, Count };
    static const std::array<TagRead, Count> tags{{
        {"Ut", GetXmlTable}, {"Desc", GetXmlTable}, {"Ic", GetXmlIconTable}, {"Th", GetXmlTable},
        {"Tl", GetXmlTable}, {"Rn", GetXmlTable}, {"Sn", GetXmlTable}, {"Wd", GetXmlWindTable},
        {"Ws", GetXmlTable},
    }};
    auto t = EmptyTables<Count>(ExtendedSlots);
    const int utCount = ReadTables(reply, tags, t, locations);
    if (utCount < 0)
        return false;

    ExtendedForecastTable &table = State().ExtendedForecasts;
    CopyRows(firstSlot, locations, utCount / locations, ExtendedSlots, [&](int slot, int k, int j) {
        ExtendedForecastSlot &p = table[static_cast<size_t>(slot)][static_cast<size_t>(j)];
        p.Ut = t[Ut].at(k, j);
        p.Desc = t[Desc].at(k, j);
        p.Icon = t[Ic].at(k, j);
        p.Th = t[Th].at(k, j);
        p.Tl = t[Tl].at(k, j);
        p.Rn = t[Rn].at(k, j);
        p.Sn = t[Sn].at(k, j);
        p.Wd = t[Wd].at(k, j);
        p.Ws = t[Ws].at(k, j);
    });
    return true;
}

void HourBounds(int gmtStartHour, int &StartHourIndex, int &StopHourIndex)
{
    // Both ranges cover 60 slots with their ends included, and 65 still lies inside the 67 hourly
    // periods.
    const bool late = gmtStartHour == 7 || gmtStartHour == 19;
    StartHourIndex = late ? 6 : 0;
    StopHourIndex = late ? 65 : 59;
}

void SetForecastHours()
{
    WeatherState &s = State();
    // The conversion comes before the first assignment, so an unreadable Ut ends the function
    // while the three texts still hold their old values. An hour of 19 gives 19, 6 and 65.
    const int hour = DateValue(s.HourlyForecasts[0][0].Ut).time().hour();
    int start = 0;
    int stop = 0;
    HourBounds(hour, start, stop);
    s.GMTStartTime = NumberText(hour);
    s.StartHourIndex = NumberText(start);
    s.StopHourIndex = NumberText(stop);
}
