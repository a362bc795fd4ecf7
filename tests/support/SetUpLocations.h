#pragma once
// Locations stored the way a finished setup leaves them, for tests and benchmarks that start
// the program (or its start-up) with locations already set up:
//
//     home.storeLocations({Chicago, Phoenix}, server.baseUrl() + "/nexrad");   // ProgramHome
//     StoreLocations({Chicago, Phoenix}, radarServer);   // the store XDG_CONFIG_HOME points at

#include "core/LocationProfile.h"

#include <QList>
#include <QString>

// A location's cells as the zip-code lookup fills them. A cell left out (nullptr) stays empty.
struct Place
{
    const char *zip = nullptr, *city = nullptr, *state = nullptr, *county = nullptr, *area = nullptr, *zone = nullptr,
               *lat = nullptr, *lon = nullptr, *title = nullptr, *stateLong = nullptr, *dst = nullptr,
               *office = nullptr, *site = nullptr, *siteLat = nullptr, *siteLon = nullptr;
};

extern const Place Chicago;  // keeps daylight time
extern const Place Phoenix;  // does not
// Five locations across the zones, Alaska and Hawaii among them: the most the program follows.
extern const QList<Place> FiveLocations;

// Writes a place into a profile, its radar frames coming from `radarServer` (for
// skyvane-server: its address followed by "/nexrad").
void FillProfile(LocationProfile &profile, const Place &place, const QString &radarServer);

// Clears the program's state and stores `places` as locations 0, 1, ..., the first one the
// current one, through the program's own writers (SaveSettingsKey, SaveLocationKeys) into the
// settings store XDG_CONFIG_HOME points at.
void StoreLocations(const QList<Place> &places, const QString &radarServer);
