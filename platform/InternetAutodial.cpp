/*
 * Counts dials and keeps the last flag in one process-wide log.
 */
#include "platform/InternetAutodial.h"

void InternetAutodial(int flag)
{
    AutodialLog &log = InternetAutodialLog();
    ++log.Calls;
    log.LastFlag = flag;
}

AutodialLog &InternetAutodialLog()
{
    static AutodialLog log;
    return log;
}
