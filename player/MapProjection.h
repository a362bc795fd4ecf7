#pragma once
// The plane of the forecast maps and of the sector list: a Lambert azimuthal equal-area
// projection on a sphere, centred at 50 N, 100 W. The product server draws its maps and
// sends its sector boxes in this plane, so the constants are part of that data format.
// X grows eastwards from the central meridian and Y northwards from the centre, in metres.

// Map metres of a point given in decimal degrees (east and north positive). Longitude comes
// first. The point opposite the centre on the globe has no image: a run-time error
// (RuntimeError).
void LatLongToXY(double Longitude, double Latitude, double &X, double &Y);

// Degrees, to two decimal places (halves to even), of a map point. The longitude difference
// from the central meridian comes from a one-argument arctangent, so it always lies strictly
// between -90 and +90 degrees: points beyond come back folded, as the map-click forecast has
// always had them. The exact centre, a point 2R or more from it, a pole and a zero
// denominator are run-time errors (RuntimeError); the outputs are then left unchanged.
void XYToLatLong(double &Longitude, double &Latitude, double X, double Y);
