#pragma once
// Sun and moon rise and set for one place and one local day, after the low-precision method of
// Montenbruck and Pfleger (Astronomy on the Personal Computer): the Sun's and Moon's place from
// their short series, local mean sidereal time, the sine of the altitude sampled every hour and
// a parabola through three samples for the horizon crossings.
//
// Angles are degrees and times hours unless said otherwise. Longitudes here are positive WEST.

#include <QString>

namespace AlmanacModule {

double Frac(double x);      // x - floor(x)
double IPart(double x);     // the whole part, towards 0
double SinDeg(double degrees);
double CosDeg(double degrees);

// Modified Julian date of a calendar date (Julian calendar up to 4 October 1582, Gregorian
// after) at `hour` hours.
double ModifiedJulianDate(int year, int month, int day, double hour = 0.0);

// Local mean sidereal time in hours at the instant `mjd` for a place `westLongitude` degrees
// west of Greenwich.
double LocalSiderealTime(double mjd, double westLongitude);

// Right ascension (hours, 0 to 24) and declination (degrees) at T Julian centuries after
// MJD 51544.5.
void SunPosition(double t, double &rightAscension, double &declination);
void MoonPosition(double t, double &rightAscension, double &declination);

enum class Body { Moon, Sun };

// The sine of the altitude of `body` at `hour` hours after the instant `mjd0`.
double SinAltitude(Body body, double mjd0, double hour, double westLongitude, double cosLatitude,
                   double sinLatitude);

// Whether the Sun's centre stands above its rising and setting horizon (-50 arc minutes) at
// `hour` hours after the instant `mjd0`, at `latitude` and `westLongitude`.
bool SunAboveHorizon(double mjd0, double hour, double latitude, double westLongitude);

// The parabola through (-1, yMinus), (0, y0), (+1, yPlus): its extremum (xe, ye), its roots
// within [-1, 1] (rootCount 0, 1 or 2; with one root it is in root1) counted only when the
// discriminant is above 0. A flat parabola (a = 0) or a value that is not finite is a run-time
// error (RuntimeError).
struct Parabola
{
    double xe = 0;
    double ye = 0;
    double root1 = 0;
    double root2 = 0;
    int rootCount = 0;
};
Parabola QuadraticRoots(double yMinus, double y0, double yPlus);

// "h:mm AM" or "h:mm PM" of a time of day in hours (0 to 24), already rounded to the minute;
// 24:00, the last half minute of the day rounded up, is written "11:59 PM" so that the time
// stays on the day it belongs to.
QString HoursToHhmm(double hours);

// The rise and set of the local day's 24 hours; an empty text where the event does not happen.
struct RiseSet
{
    QString Rise;
    QString Set;
};

// Today's four texts for the place at `latitude` (north positive) and `westLongitude`, on the
// local calendar day year-month-day of a place `zoneHours` from UTC (-4 for US Eastern daylight
// time). All four are set to the empty text first; a failure inside the computation (a flat
// parabola, a value that is not finite) leaves all four empty.
void CalculateRiseSet(int year, int month, int day, double zoneHours, double latitude, double westLongitude,
                      QString &SunRise, QString &SunSet, QString &MoonRise, QString &MoonSet);

} // namespace AlmanacModule
