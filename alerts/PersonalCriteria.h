#pragma once
// The eighteen personal alert criteria, in the order they are tested: five thresholds on the
// temperature, the feels-like temperature and the wind speed, and thirteen sky texts. A
// location's criterion hits at the first coming hour of its hourly forecast that meets it.

#include "core/LocationProfile.h"
#include "core/WeatherState.h"

#include <QDateTime>
#include <QString>
#include <optional>

struct PersonalCriterion
{
    enum class Value { Temperature, FeelsLike, WindSpeed, Sky };
    enum class Test { AtLeast, AtMost, Equals };

    Profile::Field Choice;
    std::optional<Profile::Field> Threshold; // the five numeric criteria
    Value Reads;
    Test Passes;
    const char *Sky;   // the sky text an Equals criterion wants, in full, case included
    const char *Label; // " Temperature: " ...
};

// The criteria in test order.
const std::array<PersonalCriterion, 18> &PersonalCriteria();

// Hourly slots looked at: 0 to 65 (the last slot is not).
constexpr int PersonalAlertSlots = HourlySlots - 1;

// True when the slot's value meets the criterion with the location's threshold. A value or
// threshold that is no number counts as 0.
bool MeetsCriterion(const PersonalCriterion &criterion, const LocationProfile &profile, const HourlyForecastSlot &slot);

// The first slot from 0 to 65 whose local time `Lt` is at or after `locationNow` and that
// meets the criterion; -1 when none. A slot whose time does not read as a date is passed over.
int FirstHit(const PersonalCriterion &criterion, const LocationProfile &profile,
             const std::array<HourlyForecastSlot, HourlySlots> &forecast, const QDateTime &locationNow);

// "..... Springfield, IL Temperature: 95 F 03:00 PM Tuesday Sep 09 2003 .....": the location,
// the label, the value and its unit for a numeric criterion (as the forecast writes it), and
// the slot's local time.
QString HitText(const PersonalCriterion &criterion, const LocationProfile &profile, const HourlyForecastSlot &slot);
