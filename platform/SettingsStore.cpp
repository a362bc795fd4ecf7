#include "platform/SettingsStore.h"

#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <array>
#include <memory>

namespace {

constexpr std::array<const char *, 6> HiveFileNames{
    "HKCU.ini", "HKLM.ini", "HKU.ini", "HKCR.ini", "HKCC.ini", "HKDD.ini"};

// QSettings uses '/' between groups; a key path uses '\'. A '/' inside one part, or a '\' in a
// value name, must not become a separator, so those are percent-encoded ('%' first).
QString EscapePart(const QString &part)
{
    QString escaped = part;
    escaped.replace(QLatin1Char('%'), QLatin1String("%25"));
    escaped.replace(QLatin1Char('/'), QLatin1String("%2F"));
    escaped.replace(QLatin1Char('\\'), QLatin1String("%5C"));
    return escaped;
}

QString GroupOf(const QString &keyPath)
{
    QStringList parts;
    for (const QString &part : keyPath.split(QLatin1Char('\\'), Qt::SkipEmptyParts))
        parts << EscapePart(part);
    return parts.join(QLatin1Char('/'));
}

QString SettingsKey(const QString &keyPath, const QString &name)
{
    // The unnamed value of a key gets a name no escaped name can take.
    const QString valueKey = name.isEmpty() ? QStringLiteral("%") : EscapePart(name);
    const QString group = GroupOf(keyPath);
    return group.isEmpty() ? valueKey : group + QLatin1Char('/') + valueKey;
}

int StatusOf(QSettings::Status status)
{
    switch (status) {
    case QSettings::NoError: return StoreStatus::Done;
    case QSettings::AccessError: return StoreStatus::AccessDenied;
    case QSettings::FormatError: return StoreStatus::Corrupt;
    }
    return StoreStatus::WriteFault;
}

// The settings objects a batch writes through, one per hive, created on first use.
struct BatchState
{
    int depth = 0;
    std::array<std::unique_ptr<QSettings>, HiveFileNames.size()> open;
};

BatchState &Batch()
{
    static BatchState state;
    return state;
}

std::unique_ptr<QSettings> OpenHive(SettingsHive hive)
{
    // QSettings creates the folder when it first writes the file.
    auto settings = std::make_unique<QSettings>(SettingsStore::hiveFile(hive), QSettings::IniFormat);
    settings->setFallbacksEnabled(false);
    return settings;
}

// Runs `use` on the batch's settings object of the hive, or on a fresh one outside a batch.
// Outside a batch the fresh object is synced so its status is that of the file write.
template <typename Use>
int WithHive(SettingsHive hive, bool writes, Use &&use)
{
    BatchState &batch = Batch();
    if (batch.depth > 0) {
        auto &open = batch.open[static_cast<size_t>(hive)];
        if (!open)
            open = OpenHive(hive);
        use(*open);
        return StoreStatus::Done;
    }
    const std::unique_ptr<QSettings> settings = OpenHive(hive);
    use(*settings);
    if (writes)
        settings->sync();
    return StatusOf(settings->status());
}

// A value as text. QSettings gives a QStringList for an unquoted text with commas that was
// edited by hand; anything else that is not text does not fit a text value.
bool TextOf(const QVariant &value, QString &text)
{
    if (value.metaType().id() == QMetaType::QStringList) {
        text = value.toStringList().join(QLatin1String(", "));
        return true;
    }
    if (!value.canConvert<QString>())
        return false;
    text = value.toString();
    return true;
}

} // namespace

namespace SettingsStore {

QString folder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QLatin1String("/skyvane");
}

QString hiveFile(SettingsHive hive)
{
    return folder() + QLatin1Char('/') + QLatin1String(HiveFileNames[static_cast<size_t>(hive)]);
}

int read(SettingsHive hive, const QString &keyPath, const QString &name, QString &text)
{
    const QString key = SettingsKey(keyPath, name);
    bool found = false;
    bool fits = false;
    QString value;
    const int status = WithHive(hive, false, [&](QSettings &settings) {
        const QVariant stored = settings.value(key);
        found = stored.isValid();
        fits = found && TextOf(stored, value);
    });
    if (!found)
        return status != StoreStatus::Done ? status : StoreStatus::NotFound;
    if (!fits)
        return StoreStatus::InvalidData;
    text = value;
    return StoreStatus::Done;
}

int write(SettingsHive hive, const QString &keyPath, const QString &name, const QString &text)
{
    const QString key = SettingsKey(keyPath, name);
    return WithHive(hive, true, [&](QSettings &settings) { settings.setValue(key, text); });
}

bool keyExists(SettingsHive hive, const QString &keyPath)
{
    const QString group = GroupOf(keyPath);
    bool exists = false;
    WithHive(hive, false, [&](QSettings &settings) {
        if (group.isEmpty()) {
            exists = true; // the hive itself
            return;
        }
        settings.beginGroup(group);
        exists = !settings.childKeys().isEmpty() || !settings.childGroups().isEmpty();
        settings.endGroup();
    });
    return exists;
}

} // namespace SettingsStore

SettingsBatch::SettingsBatch()
{
    ++Batch().depth;
}

SettingsBatch::~SettingsBatch()
{
    commit();
    --Batch().depth;
}

int SettingsBatch::commit()
{
    BatchState &batch = Batch();
    if (batch.depth != 1)
        return StoreStatus::Done;
    int status = StoreStatus::Done;
    for (auto &open : batch.open) {
        if (!open)
            continue;
        open->sync();
        if (status == StoreStatus::Done)
            status = StatusOf(open->status());
        open.reset();
    }
    return status;
}
