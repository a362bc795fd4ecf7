#pragma once
// The hourly slot of the coming hour at the current location, where the planner page, the
// map-point forecast and the weather player's time lists start.

// Sets HourIndex to the current location's hourly slot whose local date and hour are those of
// the location's time now plus one hour (the last such slot when two share an hour, 0 when
// none does), and TimeIndexMax to 65. A slot time that does not read as a date ends the
// search silently, keeping the match found so far.
void SetHourIndex();
