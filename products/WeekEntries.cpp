#include "products/WeekEntries.h"

#include "core/DateText.h"
#include "core/Numbers.h"
#include "core/RuntimeError.h"
#include "core/TimeHelpers.h"
#include "core/WeatherState.h"
#include "products/ForecastPeriods.h"

#include <QLocale>
#include <optional>

namespace {

constexpr qint64 HalfDay = 12 * 3600;

int HourlySlotNumber(const QString &text)
{
    const double value = NumericValue(text);
    CheckIndex(static_cast<long long>(value), HourlySlots, "HourlyForecastTable");
    return static_cast<int>(value);
}

// The text without its last `n` characters; shorter texts give the empty text.
QString WithoutLast(const QString &text, qsizetype n)
{
    return text.size() > n ? text.left(text.size() - n) : QString();
}

// The UTC time of hourly slot `k`: its Ut, or, where that did not come (a short reply), the
// first slot's plus k hours, the slots being one hour apart.
QDateTime SlotTime(const std::array<HourlyForecastSlot, HourlySlots> &hours, int k)
{
    const QDateTime ut = ParseDateText(hours[static_cast<size_t>(k)].Ut);
    return ut.isValid() ? ut : DateValue(hours[0].Ut).addSecs(3600LL * k);
}

// Times are compared to the minute.
QDateTime ToTheMinute(const QDateTime &t)
{
    return DateValueOf(t.date(), QTime(t.time().hour(), t.time().minute()));
}

QString AmountOrDash(const QString &amount)
{
    return NumericValue(amount) > 0 ? amount : QStringLiteral("-");
}

} // namespace

WeekEntries FillWeekEntries()
{
    WeatherState &state = State();
    CheckIndex(state.LocationIndex, LocationSlots, "HourlyForecastTable");
    const auto location = static_cast<size_t>(state.LocationIndex);
    const auto &hours = state.HourlyForecasts[location];

    // The location's offset from UTC as the forecast shows it; used for every extended entry.
    const qint64 zoneOffset = DateValue(hours[0].Ut).secsTo(DateValue(hours[0].Lt));
    const QDateTime stopTime = SlotTime(hours, HourlySlotNumber(state.StopHourIndex));
    const int firstHour = SlotTime(hours, HourlySlotNumber(state.StartHourIndex)).time().hour();
    const int lastHour = stopTime.time().hour();

    GetPeriod(0);

    WeekEntries e;
    int k = 0;
    // When the planner periods start at night, that night is left out so entry 0 is a day.
    const int firstPeriod = firstHour == 1 || firstHour == 7 ? 1 : 0;
    for (int p = firstPeriod; p < PlannerPeriodCount; ++p, ++k) {
        const PlannerPeriod &period = state.PlannerPeriods[location][static_cast<size_t>(p)];
        // A period without its summary (its hours did not all come) stays an empty column
        // rather than one that says "-", no rain.
        if (period.Sky.isEmpty())
            continue;
        if (k % 2 == 0)
            e.WeekDates[static_cast<size_t>(k / 2)] = period.Date;
        e.WeekNames[static_cast<size_t>(k)] = period.Name;
        e.WeekIcons[static_cast<size_t>(k)] = period.Icon;
        e.WeekSkies[static_cast<size_t>(k)] = period.Sky;
        e.WeekTemps[static_cast<size_t>(k)] = WithoutLast(period.Temp, 2);   // " F"
        e.WeekRains[static_cast<size_t>(k)] = period.Rain.isEmpty() ? QStringLiteral("-") : period.Rain;
        e.WeekSnows[static_cast<size_t>(k)] = period.Snow.isEmpty() ? QStringLiteral("-") : period.Snow;
        e.WeekWinds[static_cast<size_t>(k)] = WithoutLast(period.Wind, 3);   // "mph"
    }

    // The end of the twelve-hour period after the last planner period.
    std::optional<QDateTime> expected;
    if (lastHour == 0 || lastHour == 12)
        expected = ToTheMinute(stopTime.addSecs(HalfDay));
    else if (lastHour == 6 || lastHour == 18)
        expected = ToTheMinute(stopTime.addSecs(HalfDay / 2));

    const auto &extended = state.ExtendedForecasts[location];
    for (int j = 0; j < ExtendedSlots && k < WeekEntryCount && expected; ++j) {
        const ExtendedForecastSlot &slot = extended[static_cast<size_t>(j)];
        const QDateTime end = ParseDateText(slot.Ut);
        if (!end.isValid() || ToTheMinute(end) != *expected)
            continue;
        const QDateTime local = end.addSecs(zoneOffset);
        const auto at = static_cast<size_t>(k);
        if (k % 2 == 0)
            e.WeekDates[at / 2] = QLocale::c().toString(local.date(), QStringLiteral("MM/dd"));
        e.WeekIcons[at] = slot.Icon;
        e.WeekSkies[at] = slot.Desc;
        // Named after the day the period belongs to: the one 12 hours before its end.
        QString weekday;
        GetWeekday(weekday, WeekdayNumber(local.addSecs(-HalfDay)));
        if (end.time().hour() == 0) {
            e.WeekNames[at] = weekday;
            e.WeekTemps[at] = slot.Th;
        } else {
            e.WeekNames[at] = weekday + QStringLiteral(" night");
            e.WeekTemps[at] = slot.Tl;
        }
        e.WeekRains[at] = AmountOrDash(slot.Rn);
        e.WeekSnows[at] = AmountOrDash(slot.Sn);
        e.WeekWinds[at] = slot.Wd + QLatin1Char(' ') + slot.Ws;
        expected = expected->addSecs(HalfDay);
        ++k;
    }
    return e;
}
