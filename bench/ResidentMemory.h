#pragma once
// A process's resident memory as the kernel reports it, for the benchmarks that watch the
// real program.

#include <QByteArray>
#include <QFile>
#include <QString>

// VmRSS of process `pid` in MB, from /proc/<pid>/status; -1 when it cannot be read.
inline double ResidentMegabytes(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}
