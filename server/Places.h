#pragma once
// The places the stand-in server knows: real US places with every field the location lookup
// answers, plus the observation station named in current conditions.

#include "server/WireFormat.h"

#include <QString>
#include <vector>

namespace standin {

struct Place
{
    QString zip;
    QString city;
    QString state;          // two-letter abbreviation
    QString county;
    QString areaCode;
    int gmtOffset;          // hours of standard time from GMT
    double latitude;
    double longitude;
    QString nwsOffice;
    QString radarSite;      // NEXRAD site code, upper case
    double radarLatitude;
    double radarLongitude;
    QString stateLong;
    bool dst;               // observes daylight-saving time
    QString station;        // observation station reported with the place's conditions
    int observationMinute;  // minute past the hour of the station's routine observation
};

const std::vector<Place> &Places();

const Place *PlaceByZip(const QString &zip);
// City compared without regard to case and surrounding blanks; state as abbreviation.
const Place *PlaceByCityState(const QString &city, const QString &state);
const Place *PlaceByRadarSite(const QString &site);
// The place nearest to a point; distance in kilometres through *km when given.
const Place &NearestPlace(double latitude, double longitude, double *km = nullptr);

double DistanceKm(double lat1, double lon1, double lat2, double lon2);

// US daylight time from 2:00 standard time on the second Sunday of March to 2:00 daylight
// time (1:00 standard) on the first Sunday of November; `standardLocal` is local standard time.
bool UsDaylightTime(Seconds standardLocal);

// Offset of the place's clock from UTC at a moment, in seconds.
Seconds LocalOffset(const Place &place, Seconds utc);
inline Seconds LocalTime(const Place &place, Seconds utc) { return utc + LocalOffset(place, utc); }

// The latest routine observation of the place at or before `now`.
Seconds LatestObservation(const Place &place, Seconds now);

} // namespace standin
