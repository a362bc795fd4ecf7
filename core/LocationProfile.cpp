/*
 * Gives range-checked access to a profile's cells and holds the table that ties cell numbers to
 * stored names. Saving and loading both walk that table, so a cell without an entry exists in
 * memory only and is lost when the program ends.
 */
#include "core/LocationProfile.h"

#include "core/RuntimeError.h"

QString &LocationProfile::operator[](int index)
{
    // The check must come before the cast, which would turn a negative index into a huge unsigned
    // one.
    CheckIndex(index, ProfileCells, "LocationProfile");
    return cells[static_cast<size_t>(index)];
}

const QString &LocationProfile::operator[](int index) const
{
    CheckIndex(index, ProfileCells, "LocationProfile");
    return cells[static_cast<size_t>(index)];
}

void LocationProfile::clear()
{
    for (QString &c : cells)
        c.clear();
}

const std::array<StoredField, 85> &StoredLocationFields()
{
    // The names are the value names in the settings store: after renaming one, values saved under
    // the old name are no longer found and the field loads empty. The size is fixed at 85, so a
    // new entry needs that number raised here and in the declared return type. With fewer entries
    // the array would still compile, ending in index 0 with a null name.
    static const std::array<StoredField, 85> fields{{
        {8, "Title"},
        {0, "ZipCode"}, {1, "City"}, {2, "State"}, {3, "County"}, {4, "AreaCode"},
        {5, "TimeZone"}, {6, "Latitude"}, {7, "Longitude"},
        {9, "StateLong"}, {10, "Dst"}, {11, "NWSForecastOffice"}, {12, "NEXRADLocation"},
        {13, "NEXRADLatitude"}, {14, "NEXRADLongitude"}, {15, "NEXRADServer"},
        {20, "BlizzardWarning"}, {21, "WinterStormWarning"}, {22, "FreezeWarning"},
        {23, "FrostWarning"}, {24, "WindChillWarning"}, {25, "WindChillAdvisory"},
        {26, "WinterStormWatch"}, {27, "WinterWeatherAdvisory"},
        {30, "TornadoWarning"}, {31, "SevereThunderstormWarning"}, {32, "HurricaneWarning"},
        {33, "TropicalStormWarning"}, {34, "InlandHurricaneWindWarning"},
        {35, "HighWindWarning"}, {36, "GaleWarning"}, {37, "StormWarning"},
        {38, "TornadoWatch"}, {39, "SevereThunderstormWatch"}, {40, "HurricaneWatch"},
        {41, "InlandHurricaneWindWatch"}, {42, "TropicalStormWatch"}, {43, "HighWindWatch"},
        {44, "WindAdvisory"}, {45, "DenseFogAdvisory"}, {46, "SmallCraftAdvisory"},
        {50, "FlashFloodWarning"}, {51, "FloodWarning"}, {52, "CoastalFloodWarning"},
        {53, "RiverFloodWarning"}, {54, "FlashFloodWatch"}, {55, "FloodWatch"},
        {56, "CoastalFloodWatch"}, {57, "RiverFloodWatch"},
        {60, "ExcessiveHeatWarning"}, {61, "HeatAdvisory"}, {62, "ExcessiveHeatOutlook"},
        {63, "ExcessiveHeatWatch"},
        {69, "SKYVPersonalAlert"}, {70, "MaximumTemperature"},
        {71, "MaximumTemperatureThreshold"}, {72, "MinimumTemperature"},
        {73, "MinimumTemperatureThreshold"}, {74, "HeatIndex"}, {75, "HeatIndexThreshold"},
        {76, "WindChill"}, {77, "WindChillThreshold"}, {78, "WindSpeed"},
        {79, "WindSpeedThreshold"}, {80, "HeavyRain"}, {81, "ModerateRain"},
        {82, "LightRain"}, {83, "RainShower"}, {84, "Thunderstorm"},
        {85, "ThunderstormChance"}, {86, "FreezingRain"}, {87, "FreezingRainSnow"},
        {88, "RainSnow"}, {89, "HeavySnow"}, {90, "ModerateSnow"}, {91, "LightSnow"},
        {92, "SnowShower"},
        {100, "NWSAlertMessage"}, {101, "NWSAlertAudio"}, {102, "NWSAlertVoice"},
        {103, "NWSAlertEmail"},
        {105, "SKYVAlertMessage"}, {106, "SKYVAlertAudio"}, {107, "SKYVAlertVoice"},
        {108, "SKYVAlertEmail"},
    }};
    return fields;
}

const char *LocationFieldName(int index)
{
    // Searches by index because position and cell number differ: position 0 holds cell 8, position
    // 1 holds cell 0. A number without an entry, such as 16 or one outside the profile, falls
    // through to nullptr and raises no run-time error, unlike the access operators.
    for (const StoredField &f : StoredLocationFields())
        if (f.index == index)
            return f.name;
    return nullptr;
}
