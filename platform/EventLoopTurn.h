#pragma once
// The long chains of steps the program runs on the user-interface thread (the start-up, an
// update tick, the setup wizard's Done) let the event loop take a turn between two steps, as
// their downloads let it while they wait: the windows repaint and the timers fire between the
// steps instead of after the whole chain, so no chain holds the window for the sum of its
// steps. The steps keep their order. A turn is one of the points where an action yields: what
// arrives there that would start another action is held until this one ends
// (platform/ActionQueue.h).

#include <functional>

// Handles the events waiting now (posted events, timers due, the window system's), once, and
// returns. Does nothing without an application object.
void LetEventLoopTurn();

// The points where an action yields to the event loop.
enum class YieldPoint { Turn, DownloadWait };

// Tests watch the yields to start a second action right there: `watch` runs at each one, just
// before the event loop takes its turn or the download starts waiting. An empty one ends it.
void WatchYields(std::function<void(YieldPoint)> watch);
// Called at each yield; runs the watch, if any.
void ReachYield(YieldPoint point);
