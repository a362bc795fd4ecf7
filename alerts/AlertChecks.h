#pragma once
// The NWS bulletin check and the personal forecast alerts. Not built yet: both do nothing,
// so no alert scroll starts.

void CheckNWSAlerts();
void CheckPersonalAlerts();
