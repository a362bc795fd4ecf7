/*
 * Holds the table of personal alert criteria and the three steps that use it: testing one forecast
 * hour, finding the first hour that passes, and wording the hit. The table drives everything, as
 * each row says which forecast value to read, how to compare it and what label to print. Forecast
 * values stay text until a numeric comparison needs them, and the hit text prints them
 * unconverted.
 */
#include "alerts/PersonalCriteria.h"

#include "core/DateText.h"
#include "core/Numbers.h"

#include <QLocale>

namespace {

using Value = PersonalCriterion::Value;
using Test = PersonalCriterion::Test;

// Row order is the order of the texts in an alert. An AtLeast or AtMost row must name a threshold,
// as MeetsCriterion dereferences it unchecked. The sky texts all differ and are compared whole, so
// "light rain" does not also hit the "rain" row, and an hour meets at most one sky row. Labels
// carry their own blanks, because HitText adds none.
const std::array<PersonalCriterion, 18> Criteria{{
    {Profile::MaximumTemperature, Profile::MaximumTemperatureThreshold, Value::Temperature, Test::AtLeast, "", " Temperature: "},
    {Profile::MinimumTemperature, Profile::MinimumTemperatureThreshold, Value::Temperature, Test::AtMost, "", " Temperature: "},
    {Profile::HeatIndex, Profile::HeatIndexThreshold, Value::FeelsLike, Test::AtLeast, "", " Heat Index: "},
    {Profile::WindChill, Profile::WindChillThreshold, Value::FeelsLike, Test::AtMost, "", " Wind Chill: "},
    {Profile::WindSpeed, Profile::WindSpeedThreshold, Value::WindSpeed, Test::AtLeast, "", " Wind Speed: "},
    {Profile::HeavyRain, std::nullopt, Value::Sky, Test::Equals, "heavy rain", " Heavy Rain: "},
    {Profile::ModerateRain, std::nullopt, Value::Sky, Test::Equals, "rain", " Rain: "},
    {Profile::LightRain, std::nullopt, Value::Sky, Test::Equals, "light rain", " Light Rain: "},
    {Profile::RainShower, std::nullopt, Value::Sky, Test::Equals, "shower", " Rain Shower: "},
    {Profile::Thunderstorm, std::nullopt, Value::Sky, Test::Equals, "Tstorm", " Thunderstorm: "},
    {Profile::ThunderstormChance, std::nullopt, Value::Sky, Test::Equals, "Tstorm?", " Thunderstorm: "},
    {Profile::FreezingRain, std::nullopt, Value::Sky, Test::Equals, "frzng rain", " Freezing Rain: "},
    {Profile::FreezingRainSnow, std::nullopt, Value::Sky, Test::Equals, "frzng rain / snow", " Freezing Rain/Snow: "},
    {Profile::RainSnow, std::nullopt, Value::Sky, Test::Equals, "rain / snow", " Rain/Snow: "},
    {Profile::HeavySnow, std::nullopt, Value::Sky, Test::Equals, "heavy snow", " Heavy Snow: "},
    {Profile::ModerateSnow, std::nullopt, Value::Sky, Test::Equals, "snow", " Snow: "},
    {Profile::LightSnow, std::nullopt, Value::Sky, Test::Equals, "light snow", " Light Snow: "},
    {Profile::SnowShower, std::nullopt, Value::Sky, Test::Equals, "snow shower", " Snow Shower: "},
}};

// The reference points into `slot` and is valid only as long as that slot is. Sky leaves the
// switch by its break, so the last line serves it.
const QString &ValueText(Value value, const HourlyForecastSlot &slot)
{
    switch (value) {
    case Value::Temperature:
        return slot.Tf;
    case Value::FeelsLike:
        return slot.At;
    case Value::WindSpeed:
        return slot.Ws;
    case Value::Sky:
        break;
    }
    return slot.Desc;
}

} // namespace

const std::array<PersonalCriterion, 18> &PersonalCriteria()
{
    return Criteria;
}

bool MeetsCriterion(const PersonalCriterion &criterion, const LocationProfile &profile, const HourlyForecastSlot &slot)
{
    const QString &value = ValueText(criterion.Reads, slot);
    // Has to return before the threshold is read: the sky rows have none, and dereferencing an
    // empty optional is undefined.
    if (criterion.Passes == Test::Equals)
        return value == QLatin1String(criterion.Sky);
    const double number = NumericValue(value);
    const double threshold = NumericValue(profile[*criterion.Threshold]);
    // Both limits are inclusive: with a minimum threshold of 32, a value of 32 hits and 33 does
    // not.
    return criterion.Passes == Test::AtLeast ? number >= threshold : number <= threshold;
}

// Returns the lowest matching index, which is the earliest hour only as long as the forecast is in
// time order. `locationNow` must follow the same local clock as the slots' `Lt`.
int FirstHit(const PersonalCriterion &criterion, const LocationProfile &profile,
             const std::array<HourlyForecastSlot, HourlySlots> &forecast, const QDateTime &locationNow)
{
    for (int h = 0; h < PersonalAlertSlots; ++h) {
        const HourlyForecastSlot &slot = forecast[static_cast<size_t>(h)];
        // One unreadable time costs that hour only, not the whole check.
        const QDateTime when = ParseDateText(slot.Lt);
        // At 15:20:00 the 15:00 slot gives -1200 and is skipped, while the 16:00 slot gives 2400
        // and is tested. A slot at exactly the present second gives 0 and counts.
        if (!when.isValid() || locationNow.secsTo(when) < 0)
            continue;
        if (MeetsCriterion(criterion, profile, slot))
            return h;
    }
    return -1;
}

// Expects a slot whose `Lt` reads as a date, which any slot returned by FirstHit does.
QString HitText(const PersonalCriterion &criterion, const LocationProfile &profile, const HourlyForecastSlot &slot)
{
    QString text = QStringLiteral("..... ") + profile[Profile::City] + QStringLiteral(", ") + profile[Profile::State]
        + QLatin1String(criterion.Label);
    // For a sky criterion the label already says it all, so no value follows. A numeric one adds
    // its value and unit, such as "95 F ".
    if (criterion.Reads != Value::Sky)
        text += ValueText(criterion.Reads, slot)
            + (criterion.Reads == Value::WindSpeed ? QStringLiteral(" mph ") : QStringLiteral(" F "));
    // With AP in the format the hour runs to 12, so 15:00 prints as "03:00 PM"; the C locale keeps
    // the names English.
    text += QLocale::c().toString(ParseDateText(slot.Lt), QStringLiteral("hh:mm AP dddd MMM dd yyyy"));
    return text + QStringLiteral(" .....");
}
