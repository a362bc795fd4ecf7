#include "tests/support/SetUpLocations.h"

#include "core/LocationKeys.h"
#include "core/SettingsKeys.h"
#include "core/WeatherState.h"

const Place Chicago{"60601", "Chicago", "IL", "Cook", "312", "-6", "41.89", "-87.62", "Chicago, IL", "Illinois", "1",
                    "LOT", "klot", "41.6045", "-88.0847"};
const Place Phoenix{"85004", "Phoenix", "AZ", "Maricopa", "602", "-7", "33.45", "-112.07", "Phoenix, AZ", "Arizona", "0",
                    "PSR", "kiwa", "33.2891", "-111.67"};

void FillProfile(LocationProfile &p, const Place &place, const QString &radarServer)
{
    p[Profile::ZipCode] = QLatin1String(place.zip);
    p[Profile::City] = QLatin1String(place.city);
    p[Profile::State] = QLatin1String(place.state);
    p[Profile::County] = QLatin1String(place.county);
    p[Profile::AreaCode] = QLatin1String(place.area);
    p[Profile::TimeZone] = QLatin1String(place.zone);
    p[Profile::Latitude] = QLatin1String(place.lat);
    p[Profile::Longitude] = QLatin1String(place.lon);
    p[Profile::Title] = QLatin1String(place.title);
    p[Profile::StateLong] = QLatin1String(place.stateLong);
    p[Profile::Dst] = QLatin1String(place.dst);
    p[Profile::NWSForecastOffice] = QLatin1String(place.office);
    p[Profile::NEXRADLocation] = QLatin1String(place.site);
    p[Profile::NEXRADLatitude] = QLatin1String(place.siteLat);
    p[Profile::NEXRADLongitude] = QLatin1String(place.siteLon);
    p[Profile::NEXRADServer] = radarServer;
}

void StoreLocations(const QList<Place> &places, const QString &radarServer)
{
    WeatherState &state = State();
    state.reset();
    for (int slot = 0; slot < places.size(); ++slot)
        FillProfile(state.LocationProfiles[static_cast<size_t>(slot)], places[slot], radarServer);
    state.LocationIndexMax = QString::number(places.size() - 1);
    state.LocationIndex = 0;
    SaveSettingsKey();
    SaveLocationKeys();
}
