// skyvane-seed RADAR_SERVER: stores Chicago and Phoenix as locations 0 and 1 in the settings
// of $XDG_CONFIG_HOME/skyvane, as a finished setup leaves them; their radar frames come from
// RADAR_SERVER (for skyvane-server: its address followed by "/nexrad").

#include "core/LocationKeys.h"
#include "core/LocationProfile.h"
#include "core/SettingsKeys.h"
#include "core/WeatherState.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

namespace {

// The values are all text, which Fill copies into the profile by name. The table below is matched
// to these fields by position, so two swapped strings would still compile; keep both in the same
// order.
struct Place
{
    const char *zip, *city, *state, *county, *area, *zone, *lat, *lon, *title, *stateLong, *dst, *office, *site,
        *siteLat, *siteLon;
};

const Place Places[] = {
    {"60601", "Chicago", "IL", "Cook", "312", "-6", "41.89", "-87.62", "Chicago, IL", "Illinois", "1", "LOT", "klot",
     "41.6045", "-88.0847"},
    {"85004", "Phoenix", "AZ", "Maricopa", "602", "-7", "33.45", "-112.07", "Phoenix, AZ", "Arizona", "0", "PSR",
     "kiwa", "33.2891", "-111.67"},
};

// Sets just the entries named here and leaves others as it finds them, which is why main resets
// the state first. The radar server is the one value that does not come from the table.
void Fill(LocationProfile &p, const Place &place, const QString &radarServer)
{
    p[Profile::ZipCode] = place.zip;
    p[Profile::City] = place.city;
    p[Profile::State] = place.state;
    p[Profile::County] = place.county;
    p[Profile::AreaCode] = place.area;
    p[Profile::TimeZone] = place.zone;
    p[Profile::Latitude] = place.lat;
    p[Profile::Longitude] = place.lon;
    p[Profile::Title] = place.title;
    p[Profile::StateLong] = place.stateLong;
    p[Profile::Dst] = place.dst;
    p[Profile::NWSForecastOffice] = place.office;
    p[Profile::NEXRADLocation] = place.site;
    p[Profile::NEXRADLatitude] = place.siteLat;
    p[Profile::NEXRADLongitude] = place.siteLon;
    p[Profile::NEXRADServer] = radarServer;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The count includes the program's own name, so exactly one argument is wanted.
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: skyvane-seed RADAR_SERVER\n");
        return 2;
    }
    WeatherState &state = State();
    state.reset();
    int slot = 0;
    // Table order decides the location numbers: Chicago gets 0 and Phoenix 1.
    for (const Place &place : Places)
        Fill(state.LocationProfiles[static_cast<size_t>(slot++)], place, args[1]);
    // After the loop slot is 2, the number of places; the highest index is one less and is kept as
    // text.
    state.LocationIndexMax = QString::number(slot - 1);
    state.LocationIndex = 0;
    // Saving comes last, when the profiles and indexes are complete.
    SaveSettingsKey();
    SaveLocationKeys();
    return 0;
}
