/*
 * Builds a query's zip code list from State(), bounds-checking each slot before its lookup; the
 * single-slot form goes through the same loop.
 */
#include "core/LocationQuery.h"

#include "core/RuntimeError.h"
#include "core/WeatherState.h"

#include <QUrl>

QString LocationQuery(std::span<const int> targets)
{
    QString query;
    for (const int slot : targets) {
        CheckIndex(slot, LocationSlots, "LocationProfiles");
        const QString zip = State().LocationProfiles[static_cast<size_t>(slot)][Profile::ZipCode];
        // Zips 10001 and 60601 give pc=10001&pc=60601.
        query += query.isEmpty() ? QStringLiteral("pc=") : QStringLiteral("&pc=");
        query += QString::fromLatin1(QUrl::toPercentEncoding(zip));
    }
    return query;
}

QString LocationQuery(int slot)
{
    const int targets[] = {slot};
    return LocationQuery(std::span<const int>(targets));
}
