/*
 * Clears the band's view before the shared state, so an error from the view leaves the message
 * marked active.
 */
#include "alerts/SponsorBand.h"

#include "core/WeatherState.h"
#include "player/MainLoopServices.h"

void StopSponsorMessage(MainLoopServices &services)
{
    services.SetSponsorVisible(2, false);
    services.SetSponsorText(2, QStringLiteral("<html></html>"));
    State().SponsorMessage.SponsorMessageElapsed = 0;
    State().SponsorMessage.SponsorMessageActive = 0;
}
