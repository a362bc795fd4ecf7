#pragma once
// The map plane of the forecast maps and sector boxes: a spherical Lambert azimuthal
// equal-area projection centred at 50° N, 100° W, in metres. The constants are part of the
// data format the program reads, so they are fixed here exactly as the program uses them.

namespace standin {

struct MapPoint
{
    double x; // metres east of the central meridian
    double y; // metres north of the centre
};

MapPoint ProjectToMap(double longitude, double latitude);

struct GeoPoint
{
    double longitude;
    double latitude;
};

// Inverse of ProjectToMap, unrounded; the longitude difference from -100 stays inside ±90°.
GeoPoint ProjectFromMap(double x, double y);

} // namespace standin
