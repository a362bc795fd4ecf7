#pragma once
// The long chains of steps the program runs on the user-interface thread (the start-up, an
// update tick, the setup wizard's Done) let the event loop take a turn between two steps, as
// their downloads let it while they wait: the windows repaint and the timers fire between the
// steps instead of after the whole chain, so no chain holds the window for the sum of its
// steps. The steps keep their order. As in a download's wait, what the turn runs (a timer, a
// click) may run code of the program between two steps.

// Handles the events waiting now (posted events, timers due, the window system's), once, and
// returns. Does nothing without an application object.
void LetEventLoopTurn();
