/*
 * Finds libfaketime and writes the variables that load it into an environment meant for a child;
 * this process keeps its own clock. TZ must be in env before the call, since the start moment is
 * written in that zone.
 */
#include "tests/support/FastClock.h"

#include <QDir>
#include <QFile>
#include <QTimeZone>

QString FakeTimeLibrary()
{
    // Debian puts it in the multiarch folder of the machine's architecture.
    const QStringList arches = QDir(QStringLiteral("/usr/lib")).entryList({QStringLiteral("*-linux-gnu*")}, QDir::Dirs);
    for (const QString &arch : arches) {
        const QString path = QStringLiteral("/usr/lib/%1/faketime/libfaketime.so.1").arg(arch);
        if (QFile::exists(path))
            return path;
    }
    return QString();
}

bool RunClockFast(QProcessEnvironment &env, int factor, const QDateTime &start)
{
    const QString library = FakeTimeLibrary();
    // Nothing has been inserted yet, so on false env is as the caller gave it.
    if (library.isEmpty())
        return false;
    env.insert(QStringLiteral("LD_PRELOAD"), library);
    QString from = QStringLiteral("+0");
    if (start.isValid()) {
        // libfaketime reads the moment in the program's own zone.
        const QString zone = env.value(QStringLiteral("TZ"));
        const QDateTime there = zone.isEmpty() ? start.toLocalTime() : start.toTimeZone(QTimeZone(zone.toLatin1()));
        from = QStringLiteral("@") + there.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    // A factor of 10 gives "+0 x10" without a start, and "@2025-01-15 12:00:00 x10" with that one.
    env.insert(QStringLiteral("FAKETIME"), QStringLiteral("%1 x%2").arg(from).arg(factor));
    // The timers must follow the fast clock too.
    env.remove(QStringLiteral("FAKETIME_DONT_FAKE_MONOTONIC"));
    QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
    // Options already there are kept: "detect_leaks=0" becomes
    // "detect_leaks=0:verify_asan_link_order=0". A value the caller chose for this option stands.
    if (!asan.contains(QStringLiteral("verify_asan_link_order")))
        asan += (asan.isEmpty() ? QString() : QStringLiteral(":")) + QStringLiteral("verify_asan_link_order=0");
    env.insert(QStringLiteral("ASAN_OPTIONS"), asan);
    return true;
}
