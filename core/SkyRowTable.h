#pragma once
// The sky-condition table as plain data with no dependencies, so that the stand-in server
// writes the same texts and icon names as the program reads, without linking skyvane_core.
// Rows 1 to 20 are day skies, row k + 20 is the night form of row k, row 0 stands for a sky
// that is not available.

#include <array>

struct SkyRow
{
    int Code;
    const char *Text;     // as the forecast replies write it in Desc
    const char *IconFile; // file name under AppPath/icons
};

constexpr int SkyRowCount = 41;

inline constexpr std::array<SkyRow, SkyRowCount> SkyRowTable = {{
    {0, "na", "ssunny.gif"},
    {1, "sunny", "ssunny.gif"},
    {2, "mostly sunny", "smostsun.gif"},
    {3, "partly cloudy", "sprtcloud.gif"},
    {4, "partly sunny", "spartsun.gif"},
    {5, "mostly cloudy", "smstcloud.gif"},
    {6, "cloudy", "scloudy.gif"},
    {7, "fog", "sfoggy.gif"},
    {8, "light rain", "sliterain.gif"},
    {9, "rain", "smodrain.gif"},
    {10, "heavy rain", "shevyrain.gif"},
    {11, "Tstorm", "ststorms.gif"},
    {12, "frzng rain", "sfrezrain.gif"},
    {13, "frzng rain / snow", "sfrzrnsno.gif"},
    {14, "rain / snow", "srainsnow.gif"},
    {15, "light snow", "slitesnow.gif"},
    {16, "snow", "smodsnow.gif"},
    {17, "heavy snow", "shevysnow.gif"},
    {18, "Tstorm?", "ststorms.gif"},
    {19, "shower", "schcshower.gif"},
    {20, "snow shower", "schcsnowshower.gif"},
    {21, "clear", "snclear.gif"},
    {22, "mostly clear", "snmstclr.gif"},
    {23, "partly cloudy", "snpartcld.gif"},
    {24, "partly cloudy", "snpartcld.gif"},
    {25, "mostly cloudy", "snmostcld.gif"},
    {26, "cloudy", "sncloudy.gif"},
    {27, "fog", "snfoggy.gif"},
    {28, "light rain", "snlitrain.gif"},
    {29, "rain", "snmodrain.gif"},
    {30, "heavy rain", "snhvyrain.gif"},
    {31, "Tstorm", "sntstorm.gif"},
    {32, "frzng rain", "snfrzrain.gif"},
    {33, "frzng rain / snow", "snfrzrnsn.gif"},
    {34, "rain / snow", "snrainsno.gif"},
    {35, "light snow", "snlitesno.gif"},
    {36, "snow", "snmodsno.gif"},
    {37, "heavy snow", "snhvysnow.gif"},
    {38, "Tstorm?", "sntstorm.gif"},
    {39, "shower", "snchcshower.gif"},
    {40, "snow shower", "snchcsnowshower.gif"},
}};
