/*
 * Returns a stored moment as the time while that moment is valid, and the system's UTC time
 * otherwise.
 */
#include "platform/Clock.h"

namespace {
QDateTime g_fixed;
}

namespace Clock {

QDateTime now()
{
    return g_fixed.isValid() ? g_fixed : QDateTime::currentDateTimeUtc();
}

void set(const QDateTime &moment)
{
    g_fixed = moment.toUTC();
}

void advanceSeconds(qint64 seconds)
{
    // On the system clock this also stops time, at now plus `seconds`.
    g_fixed = now().addSecs(seconds);
}

void useSystemClock()
{
    g_fixed = QDateTime();
}

bool isFixed()
{
    return g_fixed.isValid();
}

} // namespace Clock
