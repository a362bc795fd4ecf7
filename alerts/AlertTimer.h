#pragma once
// The update timer's alert work. On every tick, in this order: the NWS bulletins are checked
// when the NWS period has passed and no NWS scroll shows; otherwise a showing NWS scroll is
// counted and ended once its time is up; then a showing personal scroll is counted and ended
// likewise. The timer calls this; the work lives here with the alerts.

class MainLoopServices;

// One tick of TickSeconds; NWSPeriodSeconds is the NWS period the options give.
void AlertTimerTick(MainLoopServices &services, int TickSeconds, int NWSPeriodSeconds);

// The NWS scroll's end: the strip hidden when the ShowTicker box is unchecked and no personal
// scroll runs, each kind's button on or disabled by its alert text, and the alert's sponsor
// message.
void EndNWSScroll(MainLoopServices &services);

// The personal scroll's end: the strip hidden when the ShowTicker box is unchecked and no NWS
// scroll runs, and the personal button on.
void EndPersonalScroll(MainLoopServices &services);
