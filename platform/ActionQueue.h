#pragma once
// The program's actions run one at a time.
//
// An action is what a click, a key, a menu item or a timer starts: a product, category, time or
// location choice, a picture button, the wizard's Next and Done, Options OK, an update tick, a
// clock tick, a loop step, the start-up. Its steps may yield to the event loop, and only at
// these points:
//   - LetEventLoopTurn (platform/EventLoopTurn.h), between two steps of a long chain;
//   - HttpClient::Get, while a download waits for its reply;
//   - a message box or a popup menu, while it waits for the user.
// Whatever arrives there (another click, a key, a tick) would run in the middle of the step.
// An action that arrives while another runs is therefore held, and runs once the running one
// and those held before it have ended, each in a pass of the event loop of its own: two
// actions end as they would one after the other. A held action with the same key as one held
// before it replaces that one, so the latest choice of a list wins and a timer's ticks do not
// pile up.
//
// What only shows something (a popup menu, a link opened, a window raised or hidden) is not an
// action: it may run inside a yield, since it changes nothing an action relies on.

#include <functional>

// What held actions replace each other by: the list or the timer they come from; null for
// actions that never replace one another (a button's clicks, a message).
using ActionKey = const void *;

// Runs `action` now when no action runs or waits, and returns true; otherwise holds it and
// returns false.
bool RunAction(ActionKey key, std::function<void()> action);

// Runs `tell` once no action runs or waits, outside the actions: for a message that ends what
// an action did and has nothing after it, so that other actions go on while it is shown.
void RunWhenIdle(std::function<void()> tell);

// True from an action's start to its end, its yields included.
bool ActionRunning();
// True while an action runs, or held actions or messages wait for their turn.
bool ActionsPending();

// Forgets the held actions (for tests that start each case afresh).
void ForgetHeldActions();
