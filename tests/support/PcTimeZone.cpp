/*
 * Saves TZ, sets another and restores it, telling an unset TZ from an empty one.
 */
#include "tests/support/PcTimeZone.h"

#include <QtGlobal>
#include <ctime>

namespace {
void Apply(const QByteArray *zoneId)
{
    if (zoneId)
        qputenv("TZ", *zoneId);
    else
        qunsetenv("TZ");
    // localtime_r() need not look at TZ again by itself.
    tzset();
}
}

PcTimeZone::PcTimeZone(const QByteArray &zoneId)
    : m_hadZone(qEnvironmentVariableIsSet("TZ")), m_previous(qgetenv("TZ"))
{
    Apply(&zoneId);
}

PcTimeZone::~PcTimeZone()
{
    Apply(m_hadZone ? &m_previous : nullptr);
}
