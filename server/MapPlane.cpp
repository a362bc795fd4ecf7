/*
 * Converts between longitude and latitude in degrees and metres on the map plane. Both directions
 * share the same radius, centre and degree factor, so a point within 90° of the central meridian
 * comes back to itself apart from rounding.
 */
#include "server/MapPlane.h"

#include <cmath>

namespace standin {

namespace {
constexpr double Radius = 6370997.0;
constexpr double DegreeFactor = 0.017453292; // the program's own value, slightly below pi/180
constexpr double CentreLatitude = 50.0;
constexpr double CentralMeridian = -100.0;
} // namespace

MapPoint ProjectToMap(double longitude, double latitude)
{
    const double phi1 = CentreLatitude * DegreeFactor;
    const double phi = latitude * DegreeFactor;
    const double dLambda = (longitude - CentralMeridian) * DegreeFactor;
    const double k = std::sqrt(2 / (1 + std::sin(phi1) * std::sin(phi) + std::cos(phi1) * std::cos(phi) * std::cos(dLambda)));
    return {Radius * k * std::cos(phi) * std::sin(dLambda),
            Radius * k * (std::cos(phi1) * std::sin(phi) - std::sin(phi1) * std::cos(phi) * std::cos(dLambda))};
}

GeoPoint ProjectFromMap(double x, double y)
{
    const double phi1 = CentreLatitude * DegreeFactor;
    const double px = x / Radius;
    const double py = y / Radius;
    const double rho = std::sqrt(px * px + py * py);
    // At the centre rho is zero and the formulas below would divide by it.
    if (rho == 0)
        return {CentralMeridian, CentreLatitude};
    // The angular distance from the centre, 2·asin(rho / 2) written with atan. The root is real
    // only while rho is at most 2, which is 12,741,994 m from the centre.
    const double c = 2 * std::atan((rho / 2) / std::sqrt(1 - (rho / 2) * (rho / 2)));
    const double s = std::cos(c) * std::sin(phi1) + py * std::sin(c) * std::cos(phi1) / rho;
    const double t = px * std::sin(c) / (rho * std::cos(phi1) * std::cos(c) - py * std::sin(phi1) * std::sin(c));
    return {CentralMeridian + std::atan(t) / DegreeFactor, std::atan(s / std::sqrt(1 - s * s)) / DegreeFactor};
}

} // namespace standin
