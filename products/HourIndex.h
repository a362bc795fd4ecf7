#pragma once
// The two hourly slots the pages start from: the coming hour at the current location, where the
// planner page, the map-point forecast and the weather player's time lists start, and the
// present hour in location 0's table, where the ticker's hourly and 3-day pages start.

// Sets HourIndex to the current location's hourly slot of the coming hour: the slot whose UTC
// time (Ut) has the UTC date and hour of the moment one hour from now, so that at 1:20 AM EDT on
// the night the clocks go back it is 1:00 AM EST. The last such slot counts, 0 when none does;
// a slot whose time does not read as a date is passed over. TimeIndexMax becomes 65.
void SetHourIndex();

// Sets TickerHourIndex to location 0's hourly slot that holds the present hour: the slot whose
// UTC time (Ut) has today's UTC date and hour, which is the present hour at location 0 whatever
// zone the PC is in. The last such slot counts; 0 when none does. A slot whose time does not
// read as a date is passed over.
void SetTickerHourIndex();
