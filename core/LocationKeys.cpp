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

// Stored fields that become times and map positions: a number out of its range (a hand edit,
// 1e300) counts as unreadable and loads as the empty text, the default of every field.
struct FieldRange
{
    int index;
    double low;
    double high;
};
constexpr FieldRange NumericFields[] = {
    {Profile::TimeZone, -12, 14},       {Profile::Dst, 0, 1},
    {Profile::Latitude, -90, 90},       {Profile::Longitude, -180, 180},
    {Profile::NEXRADLatitude, -90, 90}, {Profile::NEXRADLongitude, -180, 180},
};

QString InRange(int index, const QString &text)
{
    for (const FieldRange &range : NumericFields) {
        if (range.index != index)
            continue;
        const double value = NumericValue(text);
        return value >= range.low && value <= range.high ? text : QString();
    }
    return text;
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
            profile[field.index] = InRange(field.index, result.toString());
        }
    });
}
