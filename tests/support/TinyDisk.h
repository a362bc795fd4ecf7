#pragma once
// A tiny file system for full-disk tests: a tmpfs of a few kilobytes mounted on a folder in a
// mount namespace of the test process's own, so nothing outside the test sees it. Needs root
// (CAP_SYS_ADMIN); where it cannot be mounted, mounted() is false and the test skips.

#include <QByteArray>
#include <QString>

class TinyDisk
{
public:
    // Mounts a tmpfs of `kilobytes` on a new folder below the system's temp folder.
    explicit TinyDisk(int kilobytes = 64);
    ~TinyDisk();
    TinyDisk(const TinyDisk &) = delete;
    TinyDisk &operator=(const TinyDisk &) = delete;

    bool mounted() const { return m_mounted; }
    // Why it is not mounted, for the skip message.
    QString failure() const { return m_failure; }
    QString path() const { return m_path; }

    // Fills the disk until no byte is left, with a file of its own ("filler").
    bool fill();
    // Frees what fill() took.
    void release();
    // Mounts the disk again read-only (true) or writable (false), as a folder the user may
    // not write; root could write into a folder of mode 0500, so the mode would not do.
    bool setReadOnly(bool readOnly);

private:
    QByteArray options() const;

    int m_kilobytes = 0;
    QString m_path;
    QString m_failure;
    bool m_mounted = false;
};
