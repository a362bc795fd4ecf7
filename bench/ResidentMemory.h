#pragma once
// A process's resident memory as the kernel reports it, for the benchmarks that watch the
// real program.

#include <QByteArray>
#include <QFile>
#include <QString>

// A size field ("VmRSS", "VmHWM") of /proc/<process>/status in MB; -1 when it cannot be read.
inline double StatusMegabytes(const QString &process, const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(process));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = field + ':';
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

// VmRSS of process `pid` in MB, from /proc/<pid>/status; -1 when it cannot be read.
inline double ResidentMegabytes(qint64 pid) { return StatusMegabytes(QString::number(pid), "VmRSS"); }

// This process's peak resident size in MB since it started or the last ResetPeakResident.
inline double PeakResidentMegabytes() { return StatusMegabytes(QStringLiteral("self"), "VmHWM"); }

// Starts this process's peak over from what it holds now.
inline bool ResetPeakResident()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    return clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
}
