#pragma once
// The main window's four alert buttons. A click stops the button's scroll when it shows, else
// replays the kind's last alert text as a scroll, without sound. The three NWS kinds share the
// NWS scroll; the personal button has the personal scroll and yields to any NWS scroll. Each
// handler ends silently on a run-time error.

class MainLoopServices;

void TornadoButton_Click(MainLoopServices &services);
void ThunderstormButton_Click(MainLoopServices &services);
void FloodButton_Click(MainLoopServices &services);
void PersonalAlertButton_Click(MainLoopServices &services);
