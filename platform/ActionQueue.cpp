#include "platform/ActionQueue.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <deque>

namespace {

struct HeldAction
{
    ActionKey Key = nullptr;
    std::function<void()> Run;
};

// The queue of the user-interface thread, the one thread that runs actions.
struct Queue
{
    bool Running = false; // from an action's start to its end, yields included
    std::deque<HeldAction> Held;
    bool NextPosted = false;
    // Messages waiting for the actions to end; they keep no place among the actions.
    std::deque<std::function<void()>> Tells;
    bool TellsPosted = false;
    bool Telling = false;
};

Queue &TheQueue()
{
    static Queue queue;
    return queue;
}

void PostNext();
void PostTells();

// Marks an action as running for its whole length, yields included; its end lets the held
// ones go on, also when it ends by an exception.
class Running
{
public:
    Running() { TheQueue().Running = true; }
    ~Running()
    {
        Queue &q = TheQueue();
        q.Running = false;
        if (!q.Held.empty())
            PostNext();
        if (!q.Tells.empty())
            PostTells();
    }
    Running(const Running &) = delete;
    Running &operator=(const Running &) = delete;
};

void RunNext()
{
    Queue &q = TheQueue();
    q.NextPosted = false;
    // Reached inside a yield of a running action: its end posts the next one again.
    if (q.Running || q.Held.empty())
        return;
    HeldAction next = std::move(q.Held.front());
    q.Held.pop_front();
    const Running running;
    next.Run();
}

void RunTells()
{
    Queue &q = TheQueue();
    q.TellsPosted = false;
    // A message box may stay open for long: actions run meanwhile, as in any other window's
    // event loop, and the messages told after this one wait for it to close.
    if (q.Telling)
        return;
    q.Telling = true;
    while (!q.Running && !q.Tells.empty()) {
        const std::function<void()> tell = std::move(q.Tells.front());
        q.Tells.pop_front();
        tell();
    }
    q.Telling = false;
}

// Has `run` called from the event loop, once however often it is asked before it runs.
void PostOnce(bool &posted, void (*run)())
{
    if (posted)
        return;
    posted = true;
    QMetaObject::invokeMethod(QCoreApplication::instance(), run, Qt::QueuedConnection);
}

void PostTells()
{
    PostOnce(TheQueue().TellsPosted, &RunTells);
}

// The next held action runs in a pass of the event loop of its own, not at the end of the
// one before, so that no two actions hold the window together.
void PostNext()
{
    PostOnce(TheQueue().NextPosted, &RunNext);
}

void Hold(HeldAction held)
{
    Queue &q = TheQueue();
    if (held.Key)
        std::erase_if(q.Held, [key = held.Key](const HeldAction &h) { return h.Key == key; });
    q.Held.push_back(std::move(held));
    if (!q.Running)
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
    const Queue &q = TheQueue();
    if (q.Running || !q.Held.empty()) {
        Hold({key, std::move(action)});
        return false;
    }
    const Running running;
    action();
    return true;
}

void RunWhenIdle(std::function<void()> tell)
{
    if (!QCoreApplication::instance() || !TheQueue().Running) {
        tell();
        return;
    }
    TheQueue().Tells.push_back(std::move(tell));
}

bool ActionRunning()
{
    return TheQueue().Running;
}

bool ActionsPending()
{
    const Queue &q = TheQueue();
    return q.Running || !q.Held.empty() || !q.Tells.empty();
}

void ForgetHeldActions()
{
    TheQueue().Held.clear();
    TheQueue().Tells.clear();
}
