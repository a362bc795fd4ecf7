#pragma once
// The two alert checks. Start-up, the update timer and the setup wizard's Done call them
// through MainLoopServices; each reaches the main window through ProgramServices() (nothing
// happens while none is set) and ends silently on a run-time error.

// The NWS bulletins of the followed locations: buttons lit for every kind a location wants;
// the scrolled texts shown in red on the ticker, with the warning sound and by e-mail, on the
// first check that brings them (NWSAlerts.cpp).
void CheckNWSAlerts();

// The personal thresholds against every location's hourly forecast from its present hour:
// the first hit of each criterion lights the personal button, scrolls in yellow on the ticker
// unless an NWS scroll shows, sounds and is mailed as the location's choices ask
// (PersonalAlerts.cpp).
void CheckPersonalAlerts();
