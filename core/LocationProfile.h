#pragma once
// One location's profile: 111 text cells, 85 of them named and stored. The table of stored
// fields is in the order in which they are saved and loaded.

#include <QString>
#include <array>

constexpr int LocationSlots = 5;
constexpr int ProfileCells = 111;

struct LocationProfile
{
    std::array<QString, ProfileCells> cells;

    QString &operator[](int index);
    const QString &operator[](int index) const;
    void clear();
};

// Indexes of the named cells that other code reads by name.
namespace Profile {
enum Field : int {
    ZipCode = 0, City = 1, State = 2, County = 3, AreaCode = 4, TimeZone = 5, Latitude = 6,
    Longitude = 7, Title = 8, StateLong = 9, Dst = 10, NWSForecastOffice = 11,
    NEXRADLocation = 12, NEXRADLatitude = 13, NEXRADLongitude = 14, NEXRADServer = 15,
    TornadoWarning = 30, SevereThunderstormWarning = 31, TornadoWatch = 38,
    SevereThunderstormWatch = 39, FlashFloodWarning = 50, FlashFloodWatch = 54,
    SKYVPersonalAlert = 69, MaximumTemperature = 70, MaximumTemperatureThreshold = 71,
    MinimumTemperature = 72, MinimumTemperatureThreshold = 73, HeatIndex = 74,
    HeatIndexThreshold = 75, WindChill = 76, WindChillThreshold = 77, WindSpeed = 78,
    WindSpeedThreshold = 79, HeavyRain = 80, ModerateRain = 81, LightRain = 82,
    RainShower = 83, Thunderstorm = 84, ThunderstormChance = 85, FreezingRain = 86,
    FreezingRainSnow = 87, RainSnow = 88, HeavySnow = 89, ModerateSnow = 90, LightSnow = 91,
    SnowShower = 92, NWSAlertMessage = 100, NWSAlertAudio = 101, NWSAlertVoice = 102,
    NWSAlertEmail = 103, SKYVAlertMessage = 105, SKYVAlertAudio = 106, SKYVAlertVoice = 107,
    SKYVAlertEmail = 108,
};
}

struct StoredField
{
    int index;
    const char *name;
};

// The 85 stored fields in save/load order: Title first, then 0-7, 9-15, 20-27, 30-46,
// 50-57, 60-63, 69-92, 100-103, 105-108.
const std::array<StoredField, 85> &StoredLocationFields();

// The stored name of a cell, or nullptr for the 26 cells that carry no field.
const char *LocationFieldName(int index);
