#pragma once
// Clicks and timer ticks as the program's actions (platform/ActionQueue.h): run at once when
// nothing else runs, else held until the running action has ended. A held one is dropped when
// what started it is gone by then: a click on a control that is no longer enabled and on
// screen, a tick of a timer that was stopped meanwhile.

#include "platform/ActionQueue.h"

#include <functional>

class QTimer;
class QWidget;

// A click (or a key) on `source`; every click counts, none replaces one held before.
void RunClickAction(QWidget &source, std::function<void()> action);

// A tick of `timer`; the ticks held of one timer count once.
void RunTickAction(QTimer &timer, std::function<void()> action);
