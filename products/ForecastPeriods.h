#pragma once
// The day and night planner periods built from the hourly forecasts, and the hour indexes.
// Not built yet: each procedure below keeps its name and place in the start-up chain and the
// scheduler, and does nothing until the forecast products fill it in.

// Rebuilds the planner periods: 0 for every location, 1 for the last one only.
void GetPeriod(int Mode);

// Points TickerHourIndex at the hourly slot of the PC's present hour.
void SetTickerHourIndex();
