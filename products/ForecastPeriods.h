#pragma once
// The five day and night planner periods of every location, twelve hours each, folded from the
// hourly forecast: their first and last slots (PeriodStartHour, PeriodEndHour), their names and
// dates, and their summaries (sky, temperatures, wind, rain and snow). Rebuilt at start-up,
// after each new model run, before the weekly planner and after the setup wizard.

// Rebuilds the period grid from GMTStartTime and the names and dates of every location from the
// current location's local times; then the summaries of every location when OnlyNewest is 0,
// of the newest location (LocationIndexMax) alone otherwise, leaving the other cells as they
// were. A local time that is not a date ends the work silently: what was written stays.
void GetPeriod(int OnlyNewest);

// The grid for a GMT hour of slot 0: 1 and 13 start the periods at slot 0, every other hour
// at slot 6; period 0 is a night when that hour is 1 or 19.
struct PeriodGrid
{
    int FirstLabelSlot = 0;     // S: the first slot the names and dates are taken from
    bool FirstIsNight = false;
    int Start[5] = {};
    int End[5] = {};
};
PeriodGrid PeriodGridFor(int gmtStartHour);
