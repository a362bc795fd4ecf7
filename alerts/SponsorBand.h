#pragma once
// The main window's message band (Sponsor2), where server messages of slot 2 scroll. An alert
// scroll stops a scrolling message at once.

class MainLoopServices;

// Hides Sponsor2, gives it the empty page "<html></html>" and sets SponsorMessageActive and
// SponsorMessageElapsed to 0.
void StopSponsorMessage(MainLoopServices &services);
