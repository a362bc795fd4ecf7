/*
 * Holds sample places and writes them into the program's settings as a finished setup would.
 * StoreLocations clears the shared state, lets FillProfile copy each place into its slot, sets the
 * indexes and then calls the program's two writers. The program's previous state is lost, so tests
 * set anything else up afterwards.
 */
#include "tests/support/SetUpLocations.h"

#include "core/LocationKeys.h"
#include "core/SettingsKeys.h"
#include "core/WeatherState.h"

// The values are positional and must follow the order of the fields in Place; a swapped pair would
// still compile, as they are all strings.
const Place Chicago{"60601", "Chicago", "IL", "Cook", "312", "-6", "41.89", "-87.62", "Chicago, IL", "Illinois", "1",
                    "LOT", "klot", "41.6045", "-88.0847"};
const Place Phoenix{"85004", "Phoenix", "AZ", "Maricopa", "602", "-7", "33.45", "-112.07", "Phoenix, AZ", "Arizona", "0",
                    "PSR", "kiwa", "33.2891", "-111.67"};

// County, area code and long state name are left out, so FillProfile writes them as empty strings.
// Designated initialisers must keep Place's field order. The list is built at run time before
// main, so static initialisers in other source files must not rely on it.
const QList<Place> FiveLocations = {
    {.zip = "10001", .city = "New York", .state = "NY", .zone = "-5", .lat = "40.75", .lon = "-74",
     .title = "New York, NY", .dst = "1", .office = "OKX", .site = "kokx", .siteLat = "40.8655", .siteLon = "-72.8638"},
    {.zip = "60601", .city = "Chicago", .state = "IL", .zone = "-6", .lat = "41.89", .lon = "-87.62",
     .title = "Chicago, IL", .dst = "1", .office = "LOT", .site = "klot", .siteLat = "41.6045", .siteLon = "-88.0847"},
    {.zip = "85004", .city = "Phoenix", .state = "AZ", .zone = "-7", .lat = "33.45", .lon = "-112.07",
     .title = "Phoenix, AZ", .dst = "0", .office = "PSR", .site = "kiwa", .siteLat = "33.2891", .siteLon = "-111.67"},
    {.zip = "99501", .city = "Anchorage", .state = "AK", .zone = "-9", .lat = "61.22", .lon = "-149.88",
     .title = "Anchorage, AK", .dst = "1", .office = "AFC", .site = "pahg", .siteLat = "60.7259", .siteLon = "-151.3515"},
    {.zip = "96813", .city = "Honolulu", .state = "HI", .zone = "-10", .lat = "21.32", .lon = "-157.85",
     .title = "Honolulu, HI", .dst = "0", .office = "HFO", .site = "phmo", .siteLat = "21.1328", .siteLon = "-157.1803"},
};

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
    // The radar server is the one cell that does not come from the place, because a test's server
    // address is known only at run time.
    p[Profile::NEXRADServer] = radarServer;
}

void StoreLocations(const QList<Place> &places, const QString &radarServer)
{
    WeatherState &state = State();
    state.reset();
    // A place's position in the list is its slot number, so the list must not be longer than
    // LocationProfiles.
    for (int slot = 0; slot < places.size(); ++slot)
        FillProfile(state.LocationProfiles[static_cast<size_t>(slot)], places[slot], radarServer);
    // This is the highest index, not the count, and is stored as text: five places give "4", an
    // empty list "-1".
    state.LocationIndexMax = QString::number(places.size() - 1);
    state.LocationIndex = 0;
    // Both writers take no arguments, so the state has to be complete before they run.
    SaveSettingsKey();
    SaveLocationKeys();
}
