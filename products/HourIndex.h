#pragma once
// The two hourly slots the pages start from: the coming hour at the current location, where the
// planner page, the map-point forecast and the weather player's time lists start, and the
// present hour in location 0's table, where the ticker's hourly and 3-day pages start.

// Sets HourIndex to the current location's hourly slot whose local date and hour are those of
// the location's time now plus one hour (the last such slot when two share an hour, 0 when
// none does), and TimeIndexMax to 65. A slot time that does not read as a date ends the
// search silently, keeping the match found so far.
void SetHourIndex();

// Sets TickerHourIndex to location 0's hourly slot that holds the present hour: the slot whose
// UTC time (Ut) has today's UTC date and hour, which is the present hour at location 0 whatever
// zone the PC is in. The last such slot counts; 0 when none does. A slot time that does not
// read as a date ends the search silently, keeping the match found so far.
void SetTickerHourIndex();
