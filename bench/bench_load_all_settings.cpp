// LoadAllSettings with five locations set up and 1 MB of foreign keys in HKCU.ini (left there
// by other programs or hand edits) must take under 250 ms: the file is parsed once, not once
// per value read.

#include "core/AllSettings.h"
#include "core/WeatherState.h"
#include "platform/SettingsStore.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr double TargetMs = 250.0;
constexpr int Runs = 5;

void FillFiveLocations()
{
    WeatherState &state = State();
    state.LocationIndexMax = QStringLiteral("4");
    for (int slot = 0; slot < LocationSlots; ++slot) {
        for (const StoredField &field : StoredLocationFields())
            state.LocationProfiles[slot][field.index] = QStringLiteral("%1 %2").arg(field.name).arg(slot);
    }
}

bool AddForeignKeys(const QString &path)
{
    QByteArray foreign;
    for (int i = 0; foreign.size() < 1024 * 1024; ++i)
        foreign += "\n[Software\\Other\\Program" + QByteArray::number(i % 500) + "]\nValue" + QByteArray::number(i)
                   + "=some text that belongs to another program\n";
    QFile file(path);
    return file.open(QIODevice::Append) && file.write(foreign) == foreign.size();
}

} // namespace

int main()
{
    QTemporaryDir config;
    QTemporaryDir appPath;
    if (!config.isValid() || !appPath.isValid()) {
        std::fprintf(stderr, "cannot create temporary folders\n");
        return 2;
    }
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    State().reset();
    State().AppPath = appPath.path();
    FillFiveLocations();
    SaveAllSettings();
    if (!AddForeignKeys(SettingsStore::hiveFile(SettingsHive::CurrentUser))) {
        std::fprintf(stderr, "cannot write the foreign keys\n");
        return 2;
    }

    std::vector<double> times;
    for (int run = 0; run < Runs; ++run) {
        // A new start: memory is empty, and the file has not been read yet in this run.
        State().reset();
        State().AppPath = appPath.path();
        QFile hive(SettingsStore::hiveFile(SettingsHive::CurrentUser));
        if (hive.open(QIODevice::ReadWrite))
            hive.setFileTime(QDateTime::currentDateTimeUtc().addSecs(run + 1), QFileDevice::FileModificationTime);
        hive.close();
        QElapsedTimer timer;
        timer.start();
        LoadAllSettings();
        times.push_back(timer.nsecsElapsed() / 1e6);
        if (State().LocationSelection.items().size() != LocationSlots) {
            std::fprintf(stderr, "the locations did not load\n");
            return 2;
        }
    }
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    std::printf("LoadAllSettings, 5 locations, 1 MB of foreign keys, %d runs: median %.1f ms, worst %.1f ms "
                "(target < %.0f ms)\n", Runs, median, times.back(), TargetMs);
    return median < TargetMs ? 0 : 1;
}
