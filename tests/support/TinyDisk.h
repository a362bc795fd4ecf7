#pragma once
// A tiny file system for full-disk tests: a tmpfs of a few kilobytes mounted on a folder in a
// mount namespace of the test process's own, so nothing outside the test sees it. Needs root
// (CAP_SYS_ADMIN); where it cannot be mounted, mounted() is false and the test skips.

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

private:
    QString m_path;
    QString m_failure;
    bool m_mounted = false;
};
