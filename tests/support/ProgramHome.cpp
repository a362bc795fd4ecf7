/*
 * Lays out one temporary folder as a user's config, data and runtime folders, and starts, stops
 * and checks the program that uses them. environment() points a child at the folders, while
 * useSettings() changes XDG_CONFIG_HOME of this process and does not put it back. The two settings
 * methods call it each time, so with several homes each works on its own.
 */
#include "tests/support/ProgramHome.h"

#include "core/SettingsKeys.h"
#include "platform/SettingsStore.h"

#include <QDir>
#include <QFile>

ProgramHome::ProgramHome()
{
    for (const QString &folder : {config(), data(), runtime()})
        QDir().mkpath(folder);
    // mkpath() leaves the mode to the umask, which may let others in.
    QFile::setPermissions(runtime(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QString ProgramHome::config() const
{
    return m_dir.filePath(QStringLiteral("config"));
}

QString ProgramHome::data() const
{
    return m_dir.filePath(QStringLiteral("data"));
}

QString ProgramHome::runtime() const
{
    return m_dir.filePath(QStringLiteral("run"));
}

QString ProgramHome::appPath() const
{
    return data() + QStringLiteral("/skyvane");
}

QString ProgramHome::cacheFile() const
{
    return appPath() + QStringLiteral("/skyv.dat");
}

QString ProgramHome::settingsFile() const
{
    return config() + QStringLiteral("/skyvane/HKCU.ini");
}

QProcessEnvironment ProgramHome::environment(const QString &display) const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config());
    env.insert(QStringLiteral("XDG_DATA_HOME"), data());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime());
    // Replaces whatever ASAN_OPTIONS was inherited; RunClockFast(), called on the result, adds its
    // option to this one.
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    return env;
}

void ProgramHome::useSettings() const
{
    qputenv("XDG_CONFIG_HOME", config().toLocal8Bit());
}

void ProgramHome::storeLocations(const QList<Place> &places, const QString &radarServer) const
{
    // Must come before the write, which would otherwise go to the settings this process pointed at
    // before.
    useSettings();
    StoreLocations(places, radarServer);
}

QString ProgramHome::stored(const QString &key, const QString &name) const
{
    useSettings();
    QString text;
    SettingsStore::read(SettingsHive::CurrentUser, SkyvaneKeyPath + key, name, text);
    return text;
}

void StartProgram(QProcess &program, const QString &path, const QProcessEnvironment &env)
{
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(path, {});
}

void StopProgram(QProcess &program)
{
    // Lets ProgramGuard run after a test that has already stopped the program.
    if (program.state() == QProcess::NotRunning)
        return;
    program.terminate();
    if (!program.waitForFinished(10000)) {
        program.kill();
        program.waitForFinished(5000);
    }
}

int LineCount(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = file.readAll();
    // "a\r\nb\r\n" gives 2, an empty file 0, and "a\r\nb" gives -1, as when a write was caught
    // half-way.
    return bytes.isEmpty() || bytes.endsWith("\r\n") ? static_cast<int>(bytes.count("\r\n")) : -1;
}
