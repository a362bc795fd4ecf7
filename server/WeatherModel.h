#pragma once
// Generated weather: plausible and deterministic, a pure function of place and time. Moving
// waves stand for weather systems drifting eastwards; on top sit a yearly curve by latitude,
// a daily curve by the sun's hour, and drier air in the desert West.

#include "core/SkyRowTable.h"
#include "server/WireFormat.h"

#include <QString>

namespace standin {

// The program's sky table: rows 0 to 40, rows 21 to 40 the night forms of rows 1 to 20.
const SkyRow &SkyTableRow(int code);

struct Weather
{
    double temperature = 0;  // °F
    double dewPoint = 0;     // °F
    double humidity = 0;     // %
    double apparent = 0;     // feels-like °F
    int windDirection = 360; // degrees the wind comes from, 1 to 360
    int windSpeed = 0;       // mph
    int sky = 1;             // row of the sky table
    double rain = 0;         // inches in the hour
    double snow = 0;         // inches in the hour
    double visibility = 10;  // miles
    double pressure = 30;    // inches of mercury at sea level
    double precipitation = 0; // intensity 0 to 1, what the radar sees
    double cloudCover = 0;   // 0 to 1
};

Weather WeatherAt(double latitude, double longitude, Seconds utc);

// Only the precipitation intensity, 0 to 1: the cheap part that radar pictures need.
double PrecipitationAt(double latitude, double longitude, Seconds utc);

// What a weather radar sees: about -1 to 1, precipitation falling above 0, light returns
// (drizzle, virga) just below it.
double EchoStrength(double latitude, double longitude, Seconds utc);

// Liquid-equivalent precipitation in inches per hour for an intensity from PrecipitationAt.
double LiquidPerHour(double intensity);

// Normal daily high and low (°F) of the day that holds `utc`.
double NormalHigh(double latitude, double longitude, Seconds utc);
double NormalLow(double latitude, double longitude, Seconds utc);

// The sun is below the horizon.
bool IsNight(double latitude, double longitude, Seconds utc);

} // namespace standin
