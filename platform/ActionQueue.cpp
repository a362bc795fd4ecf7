#include "platform/ActionQueue.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <algorithm>
#include <deque>

namespace {

struct HeldAction
{
    ActionKey Key = nullptr;
    std::function<void()> Run;
};

int g_running = 0;
std::deque<HeldAction> g_held;
bool g_nextPosted = false;
// Messages waiting for the actions to end; they keep no place among the actions.
std::deque<std::function<void()>> g_tells;
bool g_tellsPosted = false;

void PostNext();
void PostTells();

// Marks an action as running for its whole length, yields included; its end lets the held
// ones go on, also when it ends by an exception.
class Running
{
public:
    Running() { ++g_running; }
    ~Running()
    {
        --g_running;
        if (g_running > 0)
            return;
        if (!g_held.empty())
            PostNext();
        if (!g_tells.empty())
            PostTells();
    }
    Running(const Running &) = delete;
    Running &operator=(const Running &) = delete;
};

void RunNext()
{
    g_nextPosted = false;
    // Reached inside a yield of a running action: its end posts the next one again.
    if (g_running > 0 || g_held.empty())
        return;
    HeldAction next = std::move(g_held.front());
    g_held.pop_front();
    const Running running;
    next.Run();
}

void RunTells()
{
    g_tellsPosted = false;
    // A message box may stay open for long: actions run meanwhile, as in any other window's
    // event loop, and the messages told after this one wait for it to close.
    static bool telling = false;
    if (telling)
        return;
    telling = true;
    while (g_running == 0 && !g_tells.empty()) {
        const std::function<void()> tell = std::move(g_tells.front());
        g_tells.pop_front();
        tell();
    }
    telling = false;
}

void PostTells()
{
    if (g_tellsPosted)
        return;
    g_tellsPosted = true;
    QMetaObject::invokeMethod(QCoreApplication::instance(), &RunTells, Qt::QueuedConnection);
}

// The next held action runs in a pass of the event loop of its own, not at the end of the
// one before, so that no two actions hold the window together.
void PostNext()
{
    if (g_nextPosted)
        return;
    g_nextPosted = true;
    QMetaObject::invokeMethod(QCoreApplication::instance(), &RunNext, Qt::QueuedConnection);
}

void Hold(HeldAction held)
{
    if (held.Key) {
        g_held.erase(std::remove_if(g_held.begin(), g_held.end(),
                                    [key = held.Key](const HeldAction &h) { return h.Key == key; }),
                     g_held.end());
    }
    g_held.push_back(std::move(held));
    if (g_running == 0)
        PostNext();
}

} // namespace

bool RunAction(ActionKey key, std::function<void()> action)
{
    // Without an event loop nothing can arrive in the middle of an action.
    if (!QCoreApplication::instance()) {
        action();
        return true;
    }
    if (g_running > 0 || !g_held.empty()) {
        Hold({key, std::move(action)});
        return false;
    }
    const Running running;
    action();
    return true;
}

void RunWhenIdle(std::function<void()> tell)
{
    if (!QCoreApplication::instance() || g_running == 0) {
        tell();
        return;
    }
    g_tells.push_back(std::move(tell));
}

bool ActionRunning()
{
    return g_running > 0;
}

bool ActionsPending()
{
    return g_running > 0 || !g_held.empty() || !g_tells.empty();
}

void ForgetHeldActions()
{
    g_held.clear();
    g_tells.clear();
}
