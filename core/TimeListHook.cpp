/*
 * Holds the one shared hook, created unbound on first use.
 */
#include "core/TimeListHook.h"

TimeListHook &TimeList()
{
    static TimeListHook hook;
    return hook;
}
