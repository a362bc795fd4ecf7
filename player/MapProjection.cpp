/*
 * Converts between degrees and map metres, one function for each direction. Both send their risky
 * divisions and square roots through two checking helpers, so a point without an image ends in a
 * RuntimeError rather than NaN or infinity. The outputs are written last, after those checks have
 * passed.
 */
#include "player/MapProjection.h"

#include "core/Numbers.h"
#include "core/RuntimeError.h"

#include <cmath>

namespace {

constexpr double CentreLatitude = 50;
constexpr double CentralMeridian = -100;
constexpr double SphereRadius = 6370997;
// Slightly less than pi / 180; the maps were made with exactly this factor, both ways.
constexpr double DegreeFactor = 0.017453292;

// The arithmetic failures the map-click caller expects as errors, not as NaN or infinity.
double Divide(double numerator, double denominator)
{
    if (denominator == 0.0)
        throw RuntimeError(QStringLiteral("division by zero in the map projection"));
    return numerator / denominator;
}

double SquareRoot(double value)
{
    if (value < 0.0)
        throw RuntimeError(QStringLiteral("square root of a negative number in the map projection"));
    return std::sqrt(value);
}

} // namespace

void LatLongToXY(double Longitude, double Latitude, double &X, double &Y)
{
    const double phi1 = CentreLatitude * DegreeFactor;
    const double phi = Latitude * DegreeFactor;
    const double dLambda = (Longitude - CentralMeridian) * DegreeFactor;
    const double cosine = std::sin(phi1) * std::sin(phi) + std::cos(phi1) * std::cos(phi) * std::cos(dLambda);
    // cosine is that of the angle between the point and the centre. At the centre it is 1, so k is
    // sqrt(2 / 2) = 1 and X and Y both come out as 0.
    const double k = SquareRoot(Divide(2.0, 1.0 + cosine));
    X = SphereRadius * k * std::cos(phi) * std::sin(dLambda);
    Y = SphereRadius * k * (std::cos(phi1) * std::sin(phi) - std::sin(phi1) * std::cos(phi) * std::cos(dLambda));
}

void XYToLatLong(double &Longitude, double &Latitude, double X, double Y)
{
    const double phi1 = CentreLatitude * DegreeFactor;
    const double x = X / SphereRadius;
    const double y = Y / SphereRadius;
    const double rho = std::sqrt(x * x + y * y);
    const double half = rho / 2.0;
    // Twice the arcsine of half, written with an arctangent. At half = 1 the division throws,
    // beyond it the square root does.
    const double c = 2.0 * std::atan(Divide(half, SquareRoot(1.0 - half * half)));
    // A rho of 0 passes the line above and fails here, which makes the exact centre an error.
    const double s = std::cos(c) * std::sin(phi1) + Divide(y * std::sin(c) * std::cos(phi1), rho);
    const double t = Divide(x * std::sin(c), rho * std::cos(phi1) * std::cos(c) - y * std::sin(phi1) * std::sin(c));
    const double latitude = RoundHalfEven(std::atan(Divide(s, SquareRoot(1.0 - s * s))) / DegreeFactor, 2);
    const double longitude = CentralMeridian + RoundHalfEven(std::atan(t) / DegreeFactor, 2);
    Latitude = latitude;
    Longitude = longitude;
}
