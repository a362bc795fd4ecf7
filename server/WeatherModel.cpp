/*
 * Computes the weather at a point and time from sums of sine waves, climate curves and fixed
 * thresholds, keeping no state between calls. WeatherAt, PrecipitationAt and EchoStrength all
 * start from StormOrganisation, so forecasts and radar pictures place the rain in the same areas.
 * WeatherAt first derives intensity, then temperature, humidity and wind, and picks the sky row
 * last because the row depends on them. A change to a wave table or to the 0.3 rain threshold
 * therefore shows in several outputs at once.
 */
#include "server/WeatherModel.h"

#include <QDate>
#include <QDateTime>
#include <algorithm>
#include <array>
#include <cmath>

namespace standin {

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double Radians = Pi / 180.0;

struct Wave
{
    // Stored as 2 * Pi / wavelength, so a wavelength of 38 degrees is written 2 * Pi / 38. A
    // negative kLat tilts the wave fronts the other way.
    double kLon;  // radians per degree of longitude
    double kLat;  // radians per degree of latitude
    double speed; // degrees of longitude per hour the pattern drifts east
    double phase;
    double amplitude;
};

// A smooth field in -1..1 made of three waves drifting eastwards at their own speeds.
double Field(const std::array<Wave, 3> &waves, double latitude, double longitude, double hours)
{
    double sum = 0;
    double total = 0;
    for (const Wave &w : waves) {
        // Subtracting speed * hours moves the pattern east: at 0.42 degrees an hour it travels
        // about 10 degrees a day, so a 38-degree wave passes in just under four days.
        sum += w.amplitude * std::sin(w.kLon * (longitude - w.speed * hours) + w.kLat * latitude + w.phase);
        total += w.amplitude;
    }
    // Dividing by the summed amplitudes keeps the result in -1..1 whatever the table holds; with
    // 1.0, 0.6 and 0.4 the first wave carries half the weight.
    return sum / total;
}

// Wavelengths of 20 to 60 degrees, drifting 6 to 14 degrees a day: a system passes a place
// every few days.
const std::array<Wave, 3> TemperatureWaves = {{
    {2 * Pi / 38, 2 * Pi / 29, 0.42, 0.3, 1.0},
    {2 * Pi / 23, -2 * Pi / 41, 0.55, 2.1, 0.6},
    {2 * Pi / 61, 2 * Pi / 17, 0.30, 4.0, 0.4},
}};
const std::array<Wave, 3> MoistureWaves = {{
    {2 * Pi / 31, 2 * Pi / 23, 0.45, 1.1, 1.0},
    {2 * Pi / 19, -2 * Pi / 37, 0.58, 5.2, 0.7},
    {2 * Pi / 47, 2 * Pi / 13, 0.33, 2.9, 0.4},
}};
const std::array<Wave, 3> CloudWaves = {{
    {2 * Pi / 27, 2 * Pi / 19, 0.47, 0.7, 1.0},
    {2 * Pi / 13, -2 * Pi / 11, 0.52, 3.3, 0.5},
    {2 * Pi / 53, 2 * Pi / 31, 0.36, 1.9, 0.5},
}};
// These reach shorter wavelengths than the other tables, so rain varies over smaller distances
// than temperature. The 5.5-degree wave at 0.62 degrees an hour passes in about nine hours.
const std::array<Wave, 3> StormWaves = {{
    {2 * Pi / 21, 2 * Pi / 15, 0.50, 2.4, 1.0},
    {2 * Pi / 9, -2 * Pi / 7, 0.60, 0.9, 0.45},
    {2 * Pi / 5.5, 2 * Pi / 4.5, 0.62, 4.4, 0.25},
}};
const std::array<Wave, 3> WindWaves = {{
    {2 * Pi / 25, 2 * Pi / 21, 0.44, 3.7, 1.0},
    {2 * Pi / 15, -2 * Pi / 27, 0.51, 1.3, 0.6},
    {2 * Pi / 43, 2 * Pi / 11, 0.35, 5.5, 0.3},
}};
const std::array<Wave, 3> DirectionWaves = {{
    {2 * Pi / 33, 2 * Pi / 25, 0.43, 4.9, 1.0},
    {2 * Pi / 17, -2 * Pi / 19, 0.50, 0.2, 0.5},
    {2 * Pi / 57, 2 * Pi / 9, 0.31, 2.6, 0.3},
}};
const std::array<Wave, 3> PressureWaves = {{
    {2 * Pi / 36, 2 * Pi / 24, 0.41, 5.9, 1.0},
    {2 * Pi / 22, -2 * Pi / 33, 0.53, 1.7, 0.5},
    {2 * Pi / 49, 2 * Pi / 14, 0.34, 3.1, 0.3},
}};

double Hours(Seconds utc) { return double(utc) / Hour; }

// Counts from 0 at midnight UTC on January 1st, with the time of day as a fraction, so the
// seasonal curves move smoothly instead of jumping at midnight.
double DayOfYear(Seconds utc)
{
    const QDateTime t = QDateTime::fromSecsSinceEpoch(utc, Qt::UTC);
    return t.date().dayOfYear() - 1 + t.time().msecsSinceStartOfDay() / 86400000.0;
}

// 1 in the desert West, near 0 elsewhere.
double Desert(double latitude, double longitude)
{
    return std::exp(-std::pow((longitude + 112) / 8, 2) - std::pow((latitude - 36) / 7, 2));
}

// 1 on the Pacific coast of the lower 48, near 0 elsewhere.
double PacificCoast(double latitude, double longitude)
{
    return std::exp(-std::pow((longitude + 123) / 3, 2)) * (latitude > 30 && latitude < 50 ? 1.0 : 0.0);
}

// Runs from 0.25 far from the desert to 0.85 at its centre; it widens the daily temperature swing,
// lowers the dew point and holds back rain and cloud.
double Dryness(double latitude, double longitude) { return 0.25 + 0.6 * Desert(latitude, longitude); }

struct Climate
{
    double dailyMean;
    double diurnalAmplitude;
};

// At latitude 40, longitude -90, the annual mean is 84 - 1.2 * 22 = 57.6 and the seasonal swing
// 21, so the daily mean runs from about 37 in January to 79 in July. The daily amplitude there is
// 8 either way. The coast factor damps both swings, and the season's sign flips south of the
// equator.
Climate ClimateAt(double latitude, double longitude, Seconds utc)
{
    const double absLat = std::fabs(latitude);
    const double annualMean = 84 - 1.2 * std::max(0.0, absLat - 18) + 6 * Desert(latitude, longitude);
    const double coast = PacificCoast(latitude, longitude);
    const double seasonalAmplitude = std::clamp(1 + 1.0 * (absLat - 20), 2.0, 22.0) * (1 - 0.6 * coast);
    // Coldest around January 22nd in the north.
    const double season = -std::cos(2 * Pi * (DayOfYear(utc) - 22) / 365.25) * (latitude >= 0 ? 1 : -1);
    const double diurnal = (6 + 8 * Dryness(latitude, longitude)) * (1 - 0.5 * coast);
    return {annualMean + seasonalAmplitude * season, diurnal};
}

double SolarHour(double longitude, Seconds utc)
{
    // Fifteen degrees of longitude make one hour: 18:00 UTC at longitude -90 is solar noon.
    // std::fmod keeps the sign of its first argument, so times before 1970 need the extra day to
    // land in 0 to 24.
    double h = std::fmod(Hours(utc) + longitude / 15.0, 24.0);
    return h < 0 ? h + 24 : h;
}

double Clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

// How organised the rain-bearing weather is at a point, about -1 to 1.
double StormOrganisation(double latitude, double longitude, double hours)
{
    const double moisture = Field(MoistureWaves, latitude, longitude, hours);
    const double storm = Field(StormWaves, latitude, longitude, hours);
    return 0.55 * storm + 0.45 * moisture - 0.25 * Dryness(latitude, longitude);
}

// Rain starts above an organisation of 0.3 and reaches full strength at 0.75; 0.525 gives 0.5.
// EchoStrength repeats both constants, so change them together.
double Intensity(double organisation) { return Clamp01((organisation - 0.3) / 0.45); }

// The ratio of the vapour pressures at dew point and temperature by the Magnus formula; equal
// temperatures give 100.
double RelativeHumidity(double temperatureF, double dewPointF)
{
    const double t = (temperatureF - 32) / 1.8;
    const double d = (dewPointF - 32) / 1.8;
    return 100 * std::exp(17.625 * d / (243.04 + d)) / std::exp(17.625 * t / (243.04 + t));
}

// A regression fitted to hot, humid air, which gives meaningless values in the cold; WeatherAt
// calls it only from 80°F and 40% humidity up.
double HeatIndex(double t, double rh)
{
    return -42.379 + 2.04901523 * t + 10.14333127 * rh - 0.22475541 * t * rh - 0.00683783 * t * t
        - 0.05481717 * rh * rh + 0.00122874 * t * t * rh + 0.00085282 * t * rh * rh
        - 0.00000199 * t * t * rh * rh;
}

// Meant for cold air with some wind, so WeatherAt calls it only at 50°F or below and above 3 mph.
double WindChill(double t, double mph)
{
    const double v = std::pow(mph, 0.16);
    return 35.74 + 0.6215 * t - 35.75 * v + 0.4275 * t * v;
}

// The order of the tests matters, as each temperature limit assumes the colder ones were ruled
// out: 33°F at intensity 0.5 gives row 13. IsSnowRow and IsMixedRow list the rows returned up to
// 36°F and must follow any change here, or the amounts in WeatherAt land in the wrong field.
int PrecipitationRow(double temperature, double intensity)
{
    if (temperature <= 31) {
        if (intensity < 0.15)
            return 20;
        if (intensity < 0.4)
            return 15;
        return intensity < 0.75 ? 16 : 17;
    }
    if (temperature <= 33)
        return intensity < 0.5 ? 12 : 13;
    if (temperature <= 36)
        return 14;
    if (temperature >= 70 && intensity >= 0.5)
        return 11;
    if (intensity < 0.15)
        return 19;
    if (intensity < 0.45)
        return 8;
    return intensity < 0.8 ? 9 : 10;
}

int CloudRow(double cover)
{
    if (cover < 0.15)
        return 1;
    if (cover < 0.35)
        return 2;
    if (cover < 0.55)
        return 3;
    if (cover < 0.7)
        return 4;
    return cover < 0.85 ? 5 : 6;
}

bool IsSnowRow(int row) { return row == 15 || row == 16 || row == 17 || row == 20; }
bool IsMixedRow(int row) { return row == 12 || row == 13 || row == 14; }

} // namespace

const SkyRow &SkyTableRow(int code)
{
    // Out-of-range codes get the nearest end of the table, so a negative code reads row 0 and at()
    // does not throw.
    return SkyRowTable.at(std::clamp(code, 0, SkyRowCount - 1));
}

double PrecipitationAt(double latitude, double longitude, Seconds utc)
{
    return Intensity(StormOrganisation(latitude, longitude, Hours(utc)));
}

double EchoStrength(double latitude, double longitude, Seconds utc)
{
    // Inside a rain area the echoes gather into cells a degree or so across.
    const double hours = Hours(utc);
    const double x = longitude - 0.55 * hours;
    const double y = latitude + 0.15 * hours;
    const double cells = 0.5 * std::sin(2 * Pi * (x + 0.4 * y) / 1.7) * std::sin(2 * Pi * (y - 0.3 * x) / 1.1)
        + 0.3 * std::sin(2 * Pi * (0.8 * x - y) / 0.73 + 1.3) * std::sin(2 * Pi * (x + y) / 0.61)
        + 0.2 * std::sin(2 * Pi * (x - 0.5 * y) / 0.37 + 0.4);
    // The same slope as Intensity but left unclamped, so values below 0 still show how near rain
    // is. The cells shift it by at most 0.3 either way, which can open gaps in light rain or put
    // echoes just outside the rain area.
    return (StormOrganisation(latitude, longitude, hours) - 0.3) / 0.45 + 0.3 * cells;
}

// Grows with the square: 0.5 gives 0.1225 inches and 1 gives 0.46. The 0.01 keeps the faintest
// rain from counting as none.
double LiquidPerHour(double intensity) { return intensity > 0 ? 0.01 + 0.45 * intensity * intensity : 0.0; }

bool IsNight(double latitude, double longitude, Seconds utc)
{
    const double declination = -23.44 * std::cos(2 * Pi * (DayOfYear(utc) + 10) / 365.0) * Radians;
    const double hourAngle = 15.0 * (SolarHour(longitude, utc) - 12) * Radians;
    const double phi = latitude * Radians;
    const double sinElevation = std::sin(phi) * std::sin(declination)
        + std::cos(phi) * std::cos(declination) * std::cos(hourAngle);
    // Night begins once the sun's centre is more than 0.833 degrees below the horizon, the usual
    // sunrise and sunset limit.
    return sinElevation < std::sin(-0.833 * Radians);
}

double NormalHigh(double latitude, double longitude, Seconds utc)
{
    const Climate c = ClimateAt(latitude, longitude, utc);
    return c.dailyMean + c.diurnalAmplitude;
}

double NormalLow(double latitude, double longitude, Seconds utc)
{
    const Climate c = ClimateAt(latitude, longitude, utc);
    return c.dailyMean - c.diurnalAmplitude;
}

Weather WeatherAt(double latitude, double longitude, Seconds utc)
{
    const double hours = Hours(utc);
    const Climate climate = ClimateAt(latitude, longitude, utc);
    const double dryness = Dryness(latitude, longitude);
    const double anomaly = Field(TemperatureWaves, latitude, longitude, hours);
    const double moisture = (Field(MoistureWaves, latitude, longitude, hours) + 1) / 2;
    const double organisation = StormOrganisation(latitude, longitude, hours);
    const double intensity = Intensity(organisation);

    Weather w;
    w.precipitation = intensity;
    // Rain cools the afternoon: the daily curve flattens under thick cloud.
    const double diurnal = climate.diurnalAmplitude * std::cos(2 * Pi * (SolarHour(longitude, utc) - 15) / 24);
    // The daily curve peaks at solar hour 15, full intensity halves it, and the passing systems
    // add up to 8 degrees either way.
    w.temperature = climate.dailyMean + diurnal * (1 - 0.5 * intensity) + 8 * anomaly;

    // In rain the dew point lies 1 to 3 degrees below the temperature, closest in the heaviest
    // rain; in dry air the gap widens with dryness and falling moisture.
    const double spread = intensity > 0 ? 1 + 2 * (1 - intensity)
                                        : 3 + 22 * dryness * (0.6 + 0.4 * (1 - moisture)) + 5 * (1 - moisture);
    w.dewPoint = w.temperature - spread;
    w.humidity = std::clamp(RelativeHumidity(w.temperature, w.dewPoint), 1.0, 100.0);

    const double gust = (Field(WindWaves, latitude, longitude, hours) + 1) / 2;
    w.windSpeed = int(std::lround(3 + 9 * gust + 10 * intensity + 5 * std::fabs(anomaly)));
    int direction = int(std::lround(250 + 110 * Field(DirectionWaves, latitude, longitude, hours))) % 360;
    // The rounded sum runs from 140 to 360, and 360 % 360 is 0, so north is put back to 360 to
    // keep the range 1 to 360.
    if (direction <= 0)
        direction += 360;
    w.windDirection = direction;

    if (w.temperature >= 80 && w.humidity >= 40)
        w.apparent = std::max(w.temperature, HeatIndex(w.temperature, w.humidity));
    else if (w.temperature <= 50 && w.windSpeed > 3)
        w.apparent = std::min(w.temperature, WindChill(w.temperature, w.windSpeed));
    else
        w.apparent = w.temperature;

    w.cloudCover = intensity > 0
        ? 1.0
        : Clamp01(0.45 + 0.45 * Field(CloudWaves, latitude, longitude, hours) + 0.5 * (moisture - 0.5) - 0.35 * dryness);

    int row;
    if (intensity > 0)
        row = PrecipitationRow(w.temperature, intensity);
    else if (organisation > 0.22 && w.temperature >= 72)
        row = 18; // storms possible nearby
    else if (w.humidity >= 96 && w.windSpeed <= 6)
        row = 7;
    else
        row = CloudRow(w.cloudCover);

    if (intensity > 0) {
        const double liquid = LiquidPerHour(intensity);
        if (IsSnowRow(row)) {
            w.snow = liquid * 10;
        } else if (IsMixedRow(row)) {
            // Split by liquid content: 0.6 falls as rain, and the other 0.4 becomes snow at the
            // same ten to one as above, hence 4.
            w.rain = liquid * 0.6;
            w.snow = liquid * 4;
        } else {
            w.rain = liquid;
        }
        w.visibility = std::max(0.5, 10 - 9 * intensity);
    } else if (row == 7) {
        w.visibility = 0.25 + 0.75 * (1 - moisture);
    }
    w.pressure = 30.0 + 0.35 * Field(PressureWaves, latitude, longitude, hours) - 0.3 * intensity;

    // Relies on row being 1 to 20, as the night forms stand exactly 20 rows further on.
    w.sky = IsNight(latitude, longitude, utc) ? row + 20 : row;
    return w;
}

} // namespace standin
