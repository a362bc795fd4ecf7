#pragma once
// CPU time of the calling thread in milliseconds: what the measured work costs when the
// machine is shared, beside the wall-clock time that the targets are set in.

#include <ctime>

inline double CpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}
