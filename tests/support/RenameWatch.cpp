/*
 * Replaces rename() for the test process with one that can wait, fail or report before handing the
 * call to the C library. The setters and rename() share one Watch, guarded by its mutex, and
 * settings stay in force until changed or StopWatchingRenames() clears them.
 */
#include "tests/support/RenameWatch.h"

#include <QFileInfo>

#include <cerrno>
#include <chrono>
#include <dlfcn.h>
#include <mutex>
#include <thread>

namespace {

struct Watch
{
    std::mutex mutex;
    std::function<void(const QString &)> after;
    int delay = 0;
    QString failing;
};

Watch &TheWatch()
{
    static Watch watch;
    return watch;
}

} // namespace

void WatchRenames(std::function<void(const QString &target)> after)
{
    std::lock_guard lock(TheWatch().mutex);
    TheWatch().after = std::move(after);
}

void DelayRenames(int milliseconds)
{
    std::lock_guard lock(TheWatch().mutex);
    TheWatch().delay = milliseconds;
}

void FailRenamesOnto(const QString &fileName)
{
    std::lock_guard lock(TheWatch().mutex);
    TheWatch().failing = fileName;
}

void StopWatchingRenames()
{
    std::lock_guard lock(TheWatch().mutex);
    TheWatch().after = nullptr;
    TheWatch().delay = 0;
    TheWatch().failing.clear();
}

// The test executable's own definition takes the place of the C library's for every call made
// in it, the program's libraries linked in included.
extern "C" int rename(const char *from, const char *to)
{
    // RTLD_NEXT finds the next definition after this one; a plain call to rename would come back
    // here.
    static const auto next = reinterpret_cast<int (*)(const char *, const char *)>(::dlsym(RTLD_NEXT, "rename"));
    Watch &watch = TheWatch();
    const QString target = QString::fromLocal8Bit(to);
    std::function<void(const QString &)> after;
    int delay = 0;
    bool fail = false;
    {
        // The settings are copied and the lock released before the wait and the callback, so
        // `after` may itself rename files or change the settings without deadlock.
        std::lock_guard lock(watch.mutex);
        after = watch.after;
        delay = watch.delay;
        fail = !watch.failing.isEmpty() && QFileInfo(target).fileName() == watch.failing;
    }
    if (delay > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    // This follows the delay and precedes the real call, so a failing rename leaves both files
    // untouched.
    if (fail) {
        errno = ENOSPC;
        return -1;
    }
    const int result = next(from, to);
    if (result == 0 && after)
        after(target);
    return result;
}
