#include "core/LocationKeys.h"

#include "core/Numbers.h"
#include "core/Registry.h"
#include "core/RuntimeError.h"
#include "core/SettingsKeys.h"
#include "core/WeatherState.h"
#include "platform/SettingsStore.h"

namespace {

// Runs `each` for slots 0..LocationIndexMax; an empty or non-numeric bound, or a slot past the
// table, ends the loop with a run-time error that ends the procedure silently.
template <typename Each>
void ForEachStoredSlot(Each &&each)
{
    EndsSilently([&] {
        const double last = ToNumber(State().LocationIndexMax);
        for (int slot = 0; slot <= last; ++slot) {
            CheckIndex(slot, LocationSlots, "LocationProfiles");
            each(slot, LocationKeyPath(slot), State().LocationProfiles[slot]);
        }
    });
}

} // namespace

QString LocationKeyPath(int slot)
{
    return SkyvaneKeyPath + QStringLiteral("Location") + QString::number(slot);
}

void SaveLocationKeys()
{
    // Stored with one file write: the same result as value by value.
    SettingsBatch batch;
    ForEachStoredSlot([](int, const QString &key, const LocationProfile &profile) {
        for (const StoredField &field : StoredLocationFields())
            WriteRegistryValue(QStringLiteral("HKCU"), key, QLatin1String(field.name), QStringLiteral("S"),
                               profile[field.index]);
    });
}

void LoadLocationKeys()
{
    ForEachStoredSlot([](int, const QString &key, LocationProfile &profile) {
        for (const StoredField &field : StoredLocationFields()) {
            QVariant result;
            ReadRegistryValue(QStringLiteral("HKCU"), key, QLatin1String(field.name), QStringLiteral("S"),
                              QString(), result);
            profile[field.index] = result.toString();
        }
    });
}
