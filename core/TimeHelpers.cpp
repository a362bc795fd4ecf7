#include "core/TimeHelpers.h"

#include "core/DateText.h"
#include "platform/Clock.h"
#include "platform/SystemTimeZone.h"

#include <QTimeZone>
#include <array>
#include <cmath>

namespace {

const std::array<const char *, 7> ShortNames{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const std::array<const char *, 7> FullNames{"Sunday", "Monday", "Tuesday", "Wednesday",
                                            "Thursday", "Friday", "Saturday"};

// Hours to add to PC local time to get GMT, with the PC's daylight state of this moment.
int HoursToGmt(int &TzState)
{
    const SystemTimeZoneInfo zone = SystemTimeZoneAt(Clock::now());
    TzState = zone.State;
    // Half-hour zones round half away from zero, as a number written without decimals does.
    int hours = static_cast<int>(std::lround(zone.BiasMinutes / 60.0));
    // Daylight time always counts as one hour, whatever the zone's own daylight shift.
    if (TzState == 1)
        hours -= 1;
    return hours;
}

} // namespace

int WeekdayNumber(const QDateTime &when)
{
    // Qt counts Monday = 1 to Sunday = 7.
    return when.date().dayOfWeek() % 7 + 1;
}

void GetWeekday(QString &Name, int Day)
{
    if (Day >= 1 && Day <= 7)
        Name = QString::fromLatin1(ShortNames[static_cast<size_t>(Day - 1)]);
}

void GetWeekdayFull(QString &Name, int Day)
{
    if (Day >= 1 && Day <= 7)
        Name = QString::fromLatin1(FullNames[static_cast<size_t>(Day - 1)]);
}

void GetWeekDayPeriod(QString &Label, const QDateTime &When)
{
    GetWeekdayFull(Label, WeekdayNumber(When));
}

void GetWeekDayPeriod(QString &Label, const QString &When)
{
    GetWeekDayPeriod(Label, DateValue(When));
}

void GetWeekDayNightPeriod(QString &Label, const QDateTime &When)
{
    const int h = When.time().hour();
    int d = WeekdayNumber(When);
    // The small hours belong to the night of the day before.
    if (h <= 3) {
        d -= 1;
        if (d == 0)
            d = 7;
    }
    QString name;
    GetWeekdayFull(name, d);
    Label = (h >= 6 && h < 18) ? name : name + QStringLiteral(" Night");
}

void GetWeekDayNightPeriod(QString &Label, const QString &When)
{
    GetWeekDayNightPeriod(Label, DateValue(When));
}

QDateTime PcNow()
{
    const QDateTime now = Clock::now();
    const QTimeZone zone = QTimeZone::systemTimeZone();
    // An unreadable zone leaves the PC on UTC, as the C library does.
    return DateValueOf(zone.isValid() ? now.toTimeZone(zone) : now.toUTC());
}

void GetGMT(QString &GmtText, int &TzState, const QDateTime &LocalTime)
{
    const int hours = HoursToGmt(TzState);
    GmtText = DateText(DateValueOf(LocalTime).addSecs(hours * 3600LL));
}

void GetGMT(QString &GmtText, int &TzState, const QString &LocalTime)
{
    GetGMT(GmtText, TzState, DateValue(LocalTime));
}

QString GMTtoLT(int &TzState, const QDateTime &GmtTime)
{
    const int hours = HoursToGmt(TzState);
    return DateText(DateValueOf(GmtTime).addSecs(-hours * 3600LL));
}

QString GMTtoLT(int &TzState, const QString &GmtTime)
{
    return GMTtoLT(TzState, DateValue(GmtTime));
}
