/*
 * Finds when the Sun or Moon crosses its horizon during one local day. CalculateRiseSet turns
 * local midnight into a UT instant, and FindCrossings then samples SinAltitude, which combines the
 * body's position with local sidereal time. QuadraticRoots locates the crossings between samples,
 * and Texts formats those found. No state is kept between calls; errors are thrown as RuntimeError
 * and end inside CalculateRiseSet.
 */
#include "products/AlmanacModule.h"

#include "core/RuntimeError.h"

#include <cmath>

namespace AlmanacModule {

namespace {

constexpr double DegreesToRadians = 0.0174532925199433;
constexpr double TwoPi = 6.283185307;
constexpr double ArcSecondsPerRadian = 206264.8062;
constexpr double ArcSecondsPerRevolution = 1296.0e3;
constexpr double CosObliquity = 0.91748;
constexpr double SinObliquity = 0.39778;
constexpr double Epoch = 51544.5;          // MJD of 1 January 2000, 12:00 UT
constexpr double DaysPerCentury = 36525.0;

// The horizon each body rises over: the Moon's centre at +8', which allows for its parallax,
// size and refraction; the Sun's centre at -50' (its upper edge with refraction).
double HorizonSine(Body body)
{
    return body == Body::Moon ? SinDeg(8.0 / 60.0) : SinDeg(-50.0 / 60.0);
}

// Right ascension and declination from ecliptic rectangular parts already turned to the
// equator: half-angle forms that keep the right ascension in 0 to 24 hours.
void EquatorialAngles(double x, double y, double z, double &rightAscension, double &declination)
{
    // The inputs form a unit vector, so rho is the cosine of the declination and the root's
    // argument stays at or above zero apart from rounding.
    const double rho = std::sqrt(1.0 - z * z);
    declination = (360.0 / TwoPi) * std::atan(z / rho);
    // The half angle doubles back through 48 instead of 24: x = 0 with y = rho gives atan(1),
    // which is 6 hours. The raw result runs from -12 to 12, hence the shift below.
    rightAscension = (48.0 / TwoPi) * std::atan(y / (x + rho));
    if (rightAscension < 0.0)
        rightAscension += 24.0;
}

// Times are hours after local midnight. The flags are needed because 0 is itself a valid time.
struct Crossings
{
    double Rise = 0;
    double Set = 0;
    bool RiseFound = false;
    bool SetFound = false;
};

// Steps through the local day two hours at a time, from hour 0 to hour 24, fitting a parabola
// to each three hourly samples, until a rise and a set are both found.
Crossings FindCrossings(Body body, double mjd0, double westLongitude, double cosLatitude, double sinLatitude)
{
    // Subtracting the horizon from each sample turns a crossing into a zero of the parabola.
    const double horizon = HorizonSine(body);
    const auto y = [&](double hour) {
        return SinAltitude(body, mjd0, hour, westLongitude, cosLatitude, sinLatitude) - horizon;
    };
    Crossings found;
    // This is the middle of the window, so the first covers hours 0 to 2 and the last, at 23,
    // covers 22 to 24.
    double hour = 1.0;
    double yMinus = y(hour - 1.0);
    do {
        const double y0 = y(hour);
        const double yPlus = y(hour + 1.0);
        const Parabola p = QuadraticRoots(yMinus, y0, yPlus);
        if (p.rootCount == 1) {
            // With one crossing, the sign at the window's start decides its kind: below the
            // horizon first means a rise.
            if (yMinus < 0.0) {
                found.Rise = hour + p.root1;
                found.RiseFound = true;
            } else {
                found.Set = hour + p.root1;
                found.SetFound = true;
            }
        } else if (p.rootCount == 2) {
            // With two crossings, a negative extremum is a dip below the horizon, so the earlier
            // root is the set and the later one the rise. A positive extremum is a short
            // appearance, in the opposite order.
            if (p.ye < 0.0) {
                found.Rise = hour + p.root2;
                found.Set = hour + p.root1;
            } else {
                found.Rise = hour + p.root1;
                found.Set = hour + p.root2;
            }
            found.RiseFound = true;
            found.SetFound = true;
        }
        // Neighbouring windows share their edge sample, so a full day costs 25 altitude
        // evaluations rather than 36.
        yMinus = yPlus;
        // Steps of 2 from 1 are exact in a double, so the loop's test against 25.0 is reliable.
        hour += 2.0;
    } while (hour != 25.0 && !(found.RiseFound && found.SetFound));
    return found;
}

double ToMinute(double hours)
{
    // Rounds half a minute up: 6.4384 hours is 386.3 minutes, which becomes 386, or 6:26.
    return std::floor(hours * 60.0 + 0.5) / 60.0;
}

RiseSet Texts(const Crossings &c)
{
    RiseSet texts;
    if (c.RiseFound)
        texts.Rise = HoursToHhmm(ToMinute(c.Rise));
    if (c.SetFound)
        texts.Set = HoursToHhmm(ToMinute(c.Set));
    return texts;
}

} // namespace

double Frac(double x)
{
    // Rounding down keeps negative input within one turn: -0.25 gives 0.75. Dates before 2000
    // depend on this.
    return x - std::floor(x);
}

double IPart(double x)
{
    return std::trunc(x);
}

double SinDeg(double degrees)
{
    return std::sin(degrees * DegreesToRadians);
}

double CosDeg(double degrees)
{
    return std::cos(degrees * DegreesToRadians);
}

double ModifiedJulianDate(int year, int month, int day, double hour)
{
    const double a = 10000.0 * year + 100.0 * month + day;
    double y = year;
    double m = month;
    // January and February count as months 13 and 14 of the previous year, which puts the leap day
    // at the end of the counted year.
    if (month <= 2) {
        m += 12.0;
        y -= 1.0;
    }
    const double b = a <= 15821004.1 ? -2.0 + IPart((y + 4716.0) / 4.0) - 1179.0
                                     : IPart(y / 400.0) - IPart(y / 100.0) + IPart(y / 4.0);
    // For 1 January 2000, y = 1999, m = 13 and b = 484, so the sum is 729635 - 679004 + 484 + 428
    // + 1 = 51544, half a day before Epoch.
    return 365.0 * y - 679004.0 + b + IPart(30.6001 * (m + 1.0)) + day + hour / 24.0;
}

double LocalSiderealTime(double mjd, double westLongitude)
{
    const double mjd0 = IPart(mjd);
    // The day is split because t is taken at 0h UT; the rotation since then comes from the ut
    // term, where 24 hours of UT add about 24.066 sidereal hours.
    const double ut = (mjd - mjd0) * 24.0;
    const double t = (mjd0 - Epoch) / DaysPerCentury;
    const double gmst = 6.697374558 + 1.0027379093 * ut
        + (8640184.812866 + (0.093104 - 0.0000062 * t) * t) * t / 3600.0;
    // Each 15 degrees west puts local time one hour behind Greenwich: 75 degrees subtracts 5 hours
    // before wrapping to 0 to 24.
    return 24.0 * Frac((gmst - westLongitude / 15.0) / 24.0);
}

void SunPosition(double t, double &rightAscension, double &declination)
{
    const double m = TwoPi * Frac(0.993133 + 99.997361 * t);             // mean anomaly
    const double dl = 6893.0 * std::sin(m) + 72.0 * std::sin(2.0 * m);   // equation of centre, arc s
    const double l = TwoPi * Frac(0.7859453 + m / TwoPi + (6191.2 * t + dl) / ArcSecondsPerRevolution);
    const double sl = std::sin(l);
    // The Sun's ecliptic latitude is taken as zero, so only sin(l) is split between the equatorial
    // y and z parts.
    EquatorialAngles(std::cos(l), CosObliquity * sl, SinObliquity * sl, rightAscension, declination);
}

void MoonPosition(double t, double &rightAscension, double &declination)
{
    // Mean elements of the lunar orbit.
    const double l0 = Frac(0.606433 + 1336.855225 * t);                   // mean longitude, rev
    const double l = TwoPi * Frac(0.374897 + 1325.552410 * t);            // Moon's mean anomaly
    const double ls = TwoPi * Frac(0.993133 + 99.997361 * t);             // Sun's mean anomaly
    const double d = TwoPi * Frac(0.827361 + 1236.853086 * t);            // elongation
    const double f = TwoPi * Frac(0.259086 + 1342.227825 * t);            // argument of latitude

    // Perturbations in longitude and latitude, arc seconds.
    const double dl = +22640.0 * std::sin(l) - 4586.0 * std::sin(l - 2.0 * d) + 2370.0 * std::sin(2.0 * d)
        + 769.0 * std::sin(2.0 * l) - 668.0 * std::sin(ls) - 412.0 * std::sin(2.0 * f)
        - 212.0 * std::sin(2.0 * l - 2.0 * d) - 206.0 * std::sin(l + ls - 2.0 * d)
        + 192.0 * std::sin(l + 2.0 * d) - 165.0 * std::sin(ls - 2.0 * d) - 125.0 * std::sin(d)
        - 110.0 * std::sin(l + ls) + 148.0 * std::sin(l - ls) - 55.0 * std::sin(2.0 * f - 2.0 * d);
    const double s = f + (dl + 412.0 * std::sin(2.0 * f) + 541.0 * std::sin(ls)) / ArcSecondsPerRadian;
    const double h = f - 2.0 * d;
    const double n = -526.0 * std::sin(h) + 44.0 * std::sin(l + h) - 31.0 * std::sin(-l + h)
        - 23.0 * std::sin(ls + h) + 11.0 * std::sin(-ls + h) - 25.0 * std::sin(-2.0 * l + f)
        + 21.0 * std::sin(-l + f);

    const double longitude = TwoPi * Frac(l0 + dl / ArcSecondsPerRevolution);
    // The main term and the small corrections in n are both in arc seconds, so they are summed
    // before conversion to radians.
    const double latitude = (18520.0 * std::sin(s) + n) / ArcSecondsPerRadian;

    const double cb = std::cos(latitude);
    const double x = cb * std::cos(longitude);
    const double v = cb * std::sin(longitude);
    const double w = std::sin(latitude);
    // Turns the ecliptic vector about the x axis by the obliquity; x is unchanged and the length
    // stays 1, as EquatorialAngles needs.
    EquatorialAngles(x, CosObliquity * v - SinObliquity * w, SinObliquity * v + CosObliquity * w,
                     rightAscension, declination);
}

double SinAltitude(Body body, double mjd0, double hour, double westLongitude, double cosLatitude,
                   double sinLatitude)
{
    const double mjd = mjd0 + hour / 24.0;
    const double t = (mjd - Epoch) / DaysPerCentury;
    double rightAscension = 0;
    double declination = 0;
    if (body == Body::Moon)
        MoonPosition(t, rightAscension, declination);
    else
        SunPosition(t, rightAscension, declination);
    // The difference may lie anywhere between -360 and 360 degrees; it needs no wrapping because
    // only its cosine is used.
    const double hourAngle = 15.0 * (LocalSiderealTime(mjd, westLongitude) - rightAscension);
    return sinLatitude * SinDeg(declination) + cosLatitude * CosDeg(declination) * CosDeg(hourAngle);
}

bool SunAboveHorizon(double mjd0, double hour, double latitude, double westLongitude)
{
    // Uses the same horizon as FindCrossings, so the answer fits a day on which that search finds
    // no crossing.
    return SinAltitude(Body::Sun, mjd0, hour, westLongitude, CosDeg(latitude), SinDeg(latitude)) > HorizonSine(Body::Sun);
}

Parabola QuadraticRoots(double yMinus, double y0, double yPlus)
{
    // A NaN would fail the comparisons below and pass for a window without crossings, so it must
    // be stopped here.
    if (!std::isfinite(yMinus) || !std::isfinite(y0) || !std::isfinite(yPlus))
        throw RuntimeError(QStringLiteral("altitude is not a number"));
    const double a = 0.5 * (yMinus + yPlus) - y0;
    const double b = 0.5 * (yPlus - yMinus);
    const double c = y0;
    if (a == 0.0)
        throw RuntimeError(QStringLiteral("division by zero: flat parabola"));
    Parabola p;
    p.xe = -b / (2.0 * a);
    p.ye = (a * p.xe + b) * p.xe + c;
    const double discriminant = b * b - 4.0 * a * c;
    // A parabola that only touches zero is not counted as a crossing.
    if (discriminant > 0.0) {
        const double dx = 0.5 * std::sqrt(discriminant) / std::fabs(a);
        p.root1 = p.xe - dx;
        p.root2 = p.xe + dx;
        if (std::fabs(p.root1) <= 1.0)
            ++p.rootCount;
        if (std::fabs(p.root2) <= 1.0)
            ++p.rootCount;
        // Moves a lone later root into root1, where callers look: roots -1.5 and 0.4 give a count
        // of 1 and root1 = 0.4.
        if (p.root1 < -1.0)
            p.root1 = p.root2;
    }
    return p;
}

QString HoursToHhmm(double hours)
{
    if (!std::isfinite(hours) || hours < 0.0 || hours > 24.0)
        throw RuntimeError(QStringLiteral("time of day out of range"));
    // Dividing by 60 in ToMinute can leave a value just under the whole minute; truncating here
    // would lose that minute.
    long minutes = std::lround(hours * 60.0);
    if (minutes >= 24 * 60)
        minutes = 24 * 60 - 1;
    const long hour = minutes / 60;
    // Hours 0 and 12 are both written as 12, and 13 becomes 1.
    const long hour12 = hour % 12 == 0 ? 12 : hour % 12;
    return QStringLiteral("%1:%2 %3")
        .arg(hour12)
        .arg(minutes % 60, 2, 10, QLatin1Char('0'))
        .arg(hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

void CalculateRiseSet(int year, int month, int day, double zoneHours, double latitude, double westLongitude,
                      QString &SunRise, QString &SunSet, QString &MoonRise, QString &MoonSet)
{
    SunRise.clear();
    SunSet.clear();
    MoonRise.clear();
    MoonSet.clear();
    EndsSilently([&] {
        // The UT instant of the place's local midnight.
        const double mjd0 = ModifiedJulianDate(year, month, day) - zoneHours / 24.0;
        const double sinLatitude = SinDeg(latitude);
        const double cosLatitude = CosDeg(latitude);
        const RiseSet moon = Texts(FindCrossings(Body::Moon, mjd0, westLongitude, cosLatitude, sinLatitude));
        const RiseSet sun = Texts(FindCrossings(Body::Sun, mjd0, westLongitude, cosLatitude, sinLatitude));
        // The outputs are assigned only after both bodies succeed, so a failure in the Sun's
        // search also leaves the Moon's texts empty.
        SunRise = sun.Rise;
        SunSet = sun.Set;
        MoonRise = moon.Rise;
        MoonSet = moon.Set;
    });
}

} // namespace AlmanacModule
