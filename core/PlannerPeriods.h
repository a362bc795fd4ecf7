#pragma once
// The five day and night planner periods of every location, twelve hours each, folded from
// the hourly forecast. The forecast products rebuild them; the weather player's time lists
// read their names and first slots.

#include "core/LocationProfile.h"

#include <QString>
#include <array>

constexpr int PlannerPeriodCount = 5;

struct PlannerPeriod
{
    QString Date;       // "mm/dd" of the period's last hour
    QString Name;       // "Mon", "Mon Night" ...
    QString Icon;       // full icon path of the period's sky
    QString Sky;
    QString Temp;       // "72 F"
    QString FeelsLike;
    QString Wind;       // "NNE 12 mph"
    QString Rain;       // "0.15 in", or "" when none
    QString Snow;
};

using PlannerPeriodTable = std::array<std::array<PlannerPeriod, PlannerPeriodCount>, LocationSlots>;
