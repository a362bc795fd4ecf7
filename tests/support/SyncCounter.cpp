#include "tests/support/SyncCounter.h"

#include <atomic>
#include <dlfcn.h>

namespace {

std::atomic<int> g_calls{0};
thread_local int t_calls = 0;

template <typename Function>
Function Next(const char *name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

} // namespace

int SyncCalls()
{
    return g_calls.load();
}

int SyncCallsOnThisThread()
{
    return t_calls;
}

// The test executable's own definitions take the place of the C library's for every call made
// in it, the program's libraries linked in included.
extern "C" int fsync(int fd)
{
    static const auto next = Next<int (*)(int)>("fsync");
    ++g_calls;
    ++t_calls;
    return next(fd);
}

extern "C" int fdatasync(int fd)
{
    static const auto next = Next<int (*)(int)>("fdatasync");
    ++g_calls;
    ++t_calls;
    return next(fd);
}
