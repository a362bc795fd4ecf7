/*
 * Gives the event loop one pass on request, after calling an optional hook that ReachYield also
 * runs by itself.
 */
#include "platform/EventLoopTurn.h"

#include <QCoreApplication>

namespace {
std::function<void(YieldPoint)> g_watch;
}

void LetEventLoopTurn()
{
    if (!QCoreApplication::instance())
        return;
    // Comes first, so events the watch posts are handled in this same turn.
    ReachYield(YieldPoint::Turn);
    QCoreApplication::processEvents();
}

void WatchYields(std::function<void(YieldPoint)> watch)
{
    g_watch = std::move(watch);
}

void ReachYield(YieldPoint point)
{
    if (g_watch)
        g_watch(point);
}
