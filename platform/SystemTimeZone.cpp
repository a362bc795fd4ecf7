#include "platform/SystemTimeZone.h"

#include <QTimeZone>

namespace {

// A zone "keeps daylight time" when its present rules switch to it within the coming year.
// Zones that dropped it long ago (America/Phoenix) still report hasDaylightTime() from their
// history, so look ahead instead.
bool KeepsDaylightTime(const QTimeZone &zone, const QDateTime &moment)
{
    if (!zone.hasDaylightTime())
        return false;
    const QDateTime horizon = moment.addDays(366);
    for (QDateTime at = moment;;) {
        const QTimeZone::OffsetData next = zone.nextTransition(at);
        if (!next.atUtc.isValid() || next.atUtc > horizon)
            return false;
        if (next.daylightTimeOffset != 0)
            return true;
        at = next.atUtc;
    }
}

} // namespace

SystemTimeZoneInfo SystemTimeZoneAt(const QDateTime &moment)
{
    SystemTimeZoneInfo info;
    const QTimeZone zone = QTimeZone::systemTimeZone();
    if (!zone.isValid())
        return info;
    info.BiasMinutes = -zone.standardTimeOffset(moment) / 60;
    if (zone.isDaylightTime(moment))
        info.State = 1;
    else
        info.State = KeepsDaylightTime(zone, moment) ? 0 : -1;
    return info;
}
