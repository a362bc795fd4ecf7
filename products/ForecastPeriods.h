#pragma once
// The five day and night planner periods of every location, twelve hours each, folded from the
// hourly forecast: their first and last slots (PeriodStartHour, PeriodEndHour), their names and
// dates, and their summaries (sky, temperatures, wind, rain and snow). Rebuilt at start-up,
// after each new model run, before the weekly planner and after the setup wizard.

#include "core/PlannerPeriods.h"

#include <QDateTime>
#include <array>

// Rebuilds the period grid from GMTStartTime and the names and dates of every location from the
// current location's local times; then the summaries of every location when OnlyNewest is 0,
// of the newest location (LocationIndexMax) alone otherwise, leaving the other cells as they
// were. A period is named and summarised only when every one of its hours has a local time that
// reads as a date (a short reply leaves the later hours without one): the name and date of a
// period the current location lacks hours of are empty, and so is the summary of a period the
// location itself lacks hours of, so no period shows what an older forecast said.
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
PeriodGrid PeriodGridFor(int gmtHour);

// Whose day each period is: its weekday (1 = Sunday to 7 = Saturday) and whether it is a night.
struct PeriodDay
{
    int Weekday = 1;
    bool Night = false;
};

// The days of the five periods of `grid`, the first starting at the local time `first` (the
// current location's at slot StartHourIndex). A night's small hours, up to 3:59, belong to the
// evening before; a day period is the day it starts on, even at 3:00 AM in Hawaii; the night
// after a day bears that day's name. The planner periods and the hourly planner's time list
// are named by this one rule.
std::array<PeriodDay, PlannerPeriodCount> PeriodDays(const PeriodGrid &grid, const QDateTime &first);
