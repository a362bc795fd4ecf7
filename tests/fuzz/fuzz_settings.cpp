// The settings store's INI files over any bytes: a hive file read, written and read again
// keeps every value; any text a value read from it holds is written so that it reads back
// the same; Windows INI entries read and write alike; and the program's whole settings load
// from such a file.

#include "core/AllSettings.h"
#include "platform/AtomicFile.h"
#include "platform/HiveFile.h"
#include "platform/IniFile.h"
#include "platform/SettingsStore.h"
#include "platform/StoreStatus.h"
#include "tests/fuzz/FuzzSupport.h"

#include <QDir>
#include <QFile>
#include <cstdio>
#include <cstdlib>

namespace {

void Fail(const char *what, const QString &key)
{
    std::fprintf(stderr, "%s: %s\n", what, qPrintable(key));
    std::abort();
}

void RoundTrip(const QByteArray &bytes)
{
    const HiveValues first = HiveValues::parse(bytes);
    const HiveValues second = HiveValues::parse(first.serialize());
    HiveValues written;
    for (const QString &key : first.keys()) {
        QString a, b;
        const auto storedA = first.value(key, a);
        const auto storedB = second.value(key, b);
        if (storedA != storedB || a != b)
            Fail("a value changed when the file was written again", key);
        if (storedA == HiveValues::Stored::Text)
            written.setValue(key, a);
    }
    const HiveValues reread = HiveValues::parse(written.serialize());
    for (const QString &key : written.keys()) {
        QString a, b;
        written.value(key, a);
        if (reread.value(key, b) != HiveValues::Stored::Text || a != b)
            Fail("a written text did not read back", key);
    }
}

void IniEntries(const QString &path)
{
    // A key the program's files hold, and one they do not.
    for (const char *section : {"Software", "Settings"}) {
        for (const char *key : {"Quarrow\\Skyvane\\Settings\\Location"}) {
            const QString before = IniFile::readString(path, QLatin1String(section), QLatin1String(key), QString(), 255);
            const QString value = before + QStringLiteral(" x");
            if (IniFile::writeString(path, QLatin1String(section), QLatin1String(key), value) != StoreStatus::Done)
                continue;
            if (IniFile::readString(path, QLatin1String(section), QLatin1String(key), QString(), 1024) != value)
                Fail("an INI entry did not read back", QLatin1String(key));
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    const QString home = fuzz::Folder().path();
    QDir().mkpath(home + QStringLiteral("/config"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + QStringLiteral("/config")));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzz::Bytes(data, size);
    RoundTrip(bytes);

    const QString ini = fuzz::Folder().filePath(QStringLiteral("profile.ini"));
    WriteFileAtomically(ini, bytes, FileAccess::Private);
    IniEntries(ini);

    fuzz::FreshState();
    const QString hive = SettingsStore::hiveFile(SettingsHive::CurrentUser);
    QDir().mkpath(SettingsStore::folder());
    WriteFileAtomically(hive, bytes, FileAccess::Private);
    LoadAllSettings();
    return 0;
}
