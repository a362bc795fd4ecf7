/*
 * Turns a product's code and period into the texts of its time list, and sets the player's indexes
 * to match. ListTimesByCode reads the times from the shared weather state, passes each finished
 * text to the caller's AddItem, and leaves the frame range in State().Player for whoever plays the
 * product. Codes that list single moments use weekday and clock time, while codes that step by
 * half days or days use a day label with the date. PlannerPeriodTimes is separate: it returns the
 * planner's period names and changes no player value.
 */
#include "player/TimeLists.h"

#include "core/DateText.h"
#include "core/LocationTime.h"
#include "core/Numbers.h"
#include "core/RuntimeError.h"
#include "core/TimeHelpers.h"
#include "core/WeatherState.h"
#include "products/ForecastPeriods.h"
#include "products/HourIndex.h"

#include <QLocale>

namespace {

constexpr qint64 HalfDay = 43200;
constexpr qint64 Day = 86400;

// A count or index kept in a whole-number value; far outside what a list can hold is a
// run-time error rather than a list that never ends.
int WholeNumber(double value)
{
    // The range is checked after rounding: 32767.4 passes as 32767, while 32767.6 is refused.
    const double rounded = RoundHalfEven(value);
    if (rounded < -32768 || rounded > 32767)
        throw RuntimeError(QStringLiteral("overflow: %1").arg(value));
    return static_cast<int>(rounded);
}

const HourlyForecastSlot &Slot(int location, int k)
{
    // Only the slot is checked here. Callers check the location index first, as both functions
    // below do.
    CheckIndex(k, HourlySlots, "HourlyForecastTable");
    return State().HourlyForecasts[location][k];
}

// The weekday (with " Night" for a night hour) or the weekday alone, then the month and day.
QString DayNightEntry(const QDateTime &t)
{
    QString label;
    GetWeekDayNightPeriod(label, t);
    return label + MonthDayText(t);
}

QString DayEntry(const QDateTime &t)
{
    QString label;
    GetWeekDayPeriod(label, t);
    return label + MonthDayText(t);
}

} // namespace

QString DayTimeText(const QDateTime &value)
{
    return QLocale::c().toString(value, QStringLiteral("dddd h:mm AP"));
}

QString DayTimeText(const QString &text)
{
    const QDateTime value = ParseDateText(text);
    return value.isValid() ? DayTimeText(value) : text;
}

QString MonthDayText(const QDateTime &value)
{
    return QLocale::c().toString(value, QStringLiteral(", MMM dd"));
}

QStringList PlannerPeriodTimes()
{
    const WeatherState &state = State();
    CheckIndex(state.LocationIndex, LocationSlots, "HourlyForecastTable");
    // The grid comes from the forecast's GMT start, while the weekdays are counted from the local
    // time of the start slot.
    const PeriodGrid grid = PeriodGridFor(static_cast<int>(NumericValue(state.GMTStartTime)));
    const int start = static_cast<int>(NumericValue(state.StartHourIndex));
    const QDateTime first = DateValue(Slot(state.LocationIndex, start).Lt);
    QStringList times;
    for (const PeriodDay &day : PeriodDays(grid, first)) {
        QString name;
        GetWeekdayFull(name, day.Weekday);
        times << (day.Night ? name + QStringLiteral(" Night") : name);
    }
    return times;
}

bool ListTimesByCode(const QString &Code, const QString &Period,
                     const std::function<void(const QString &)> &AddItem)
{
    WeatherState &state = State();
    PlayerState &player = state.Player;
    CheckIndex(state.LocationIndex, LocationSlots, "LocationProfiles");
    const int location = state.LocationIndex;
    const LocationProfile &profile = state.LocationProfiles[location];
    const int startHour = static_cast<int>(NumericValue(state.StartHourIndex));

    const QDateTime now = Clock::now();
    // Each entry ends with the zone of its own moment.
    const auto zoneOf = [&](const QString &lt, const QString &ut = QString()) {
        return QLatin1Char(' ') + ZoneOfLocationTime(profile, lt, ut);
    };

    auto oneEntry = [&](const QString &text) {
        // Shared by the codes that list a single moment: the player's position goes back to the
        // start before the text is added.
        player.HourIndex = 0;
        player.FrameOffset = 0;
        player.TimeIndexMax = 1;
        AddItem(text);
        return true;
    };

    const double code = ToNumber(Code);
    if (code == 0) {
        const QString &lt = state.CurrentObservations[location].Lt;
        return oneEntry(DayTimeText(lt) + zoneOf(lt));
    }
    if (code == 1) {
        const HourlyForecastSlot &slot = Slot(location, startHour);
        return oneEntry(DayTimeText(slot.Lt) + zoneOf(slot.Lt, slot.Ut));
    }
    if (code == 2 || code == 3) {
        // The loop below starts from player.HourIndex, so this call must come first. k is the slot
        // number itself: with period 48 and HourIndex 3, slots 3 to 47 give 45 entries and
        // TimeIndexMax is 47.
        SetHourIndex();
        const double period = ToNumber(Period);
        player.TimeIndexMax = WholeNumber(period - 1);
        player.FrameOffset = player.HourIndex;
        for (int k = player.HourIndex; k <= period - 1; ++k) {
            const HourlyForecastSlot &slot = Slot(location, k);
            AddItem(DayTimeText(slot.Lt) + zoneOf(slot.Lt, slot.Ut));
        }
        return true;
    }
    if (code == 4) {
        const double period = ToNumber(Period);
        player.HourIndex = 0;
        player.FrameOffset = 0;
        player.TimeIndexMax = WholeNumber(period - 1);
        // Only this slot is read from the table. The later times are computed from it, so a long
        // period cannot run past the table. Period 4 gives this entry and three more, the last 36
        // hours on, with TimeIndexMax 3.
        QDateTime t = DateValue(Slot(location, startHour).Lt);
        AddItem(DayNightEntry(t));
        for (int i = 1; i <= period - 1; ++i) {
            t = t.addSecs(HalfDay);
            AddItem(DayNightEntry(t));
        }
        return true;
    }
    if (code >= 5 && code <= 8) {
        // Indexed by the code minus 5, so code 7 starts from slot 23. The range test above keeps
        // the index within 0 to 3.
        static constexpr int FirstSlot[] = {11, 17, 23, 29};
        const double period = ToNumber(Period);
        player.HourIndex = 0;
        player.FrameOffset = 0;
        player.TimeIndexMax = WholeNumber(period - 1);
        QDateTime t = DateValue(Slot(location, FirstSlot[static_cast<int>(code) - 5]).Lt);
        AddItem(DayEntry(t));
        for (int i = 1; i <= period - 1; ++i) {
            t = t.addSecs(Day);
            AddItem(DayEntry(t));
        }
        return true;
    }
    if (code == 9) {
        const auto &periods = state.PlannerPeriods[location];
        return oneEntry(periods[0].Name + QStringLiteral(" thru ") + periods[PlannerPeriodCount - 1].Name);
    }
    if (code == 10)
        return oneEntry(DayTimeText(LocationTime(profile, now)) + QLatin1Char(' ') + LocationZone(profile, now));
    if (code == 11) {
        // 0 stands for "no step listed yet"; a step that is found stores its number counted from
        // 1.
        player.TripFrameStart = 0;
        // The route model's run in the location's time, one hour on.
        const QDateTime run = DateValue(state.ModelServerTrip);
        QDateTime t = LocationTime(profile, run).addSecs(3600);
        const QDateTime first = DateValue(Slot(location, startHour).Lt);
        const double period = ToNumber(Period);
        // Called for its range check alone: an oversized period ends here, before the loop adds
        // anything.
        WholeNumber(period);
        int entries = 0;
        for (int j = 0; j <= period - 1; ++j) {
            if (j > 0)
                t = t.addSecs(HalfDay);
            // Steps earlier than the first forecast hour are passed over, but j still counts them.
            // If steps 0 and 1 are too early, the first one listed is j = 2 and TripFrameStart
            // becomes 3.
            if (first <= t) {
                AddItem(DayNightEntry(t));
                ++entries;
                if (player.TripFrameStart == 0)
                    player.TripFrameStart = j + 1;
            }
        }
        // With no step listed, HourIndex, FrameOffset and TimeIndexMax keep their earlier values.
        if (player.TripFrameStart == 0)
            return false;
        player.HourIndex = 0;
        player.FrameOffset = 0;
        // Counts the listed steps, not the period: 6 steps with 2 passed over leave 4 entries and
        // a TimeIndexMax of 3.
        player.TimeIndexMax = entries - 1;
        return true;
    }
    return false;
}
