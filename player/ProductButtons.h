#pragma once
// The picture buttons of each kind of product. Each row gives every button a state: on
// (enabled, visible, plain picture), off (disabled, visible, "d" picture) or hidden (disabled,
// invisible, "d" picture). The loop buttons Back, Next, Play and Stop follow the number of
// time entries (BackNextPlayStopState), except on the hourly planner, whose five periods are
// stepped with Back and Next only.

#include "player/ButtonSetting.h"

#include <array>

class MainForm;

enum class ProductButtonRow {
    HourlyPlanner,
    WeeklyPlanner,
    Precipitation,  // "1-Hour Precipitation" and "Total Precipitation"
    Historical,
    WebPage,        // catalogue code "url"
    LocalView,      // other catalogue products, local map
    NationalView,   // other catalogue products, national map
};

struct ProductButtonSettings
{
    // True: BackNextPlayStopState sets the loop buttons; false: Loop does.
    bool LoopFollowsTimeList = true;
    std::array<ButtonSetting, 4> Loop;  // Back, Next, Play, Stop
    std::array<ButtonSetting, 7> Map;   // Local, National, ZoomIn, ZoomOut, AreaZoom, Reset, Legend
};

ProductButtonSettings ProductButtons(ProductButtonRow row);

// Sets the buttons of the row, in the order Back, Next, Play, Stop, Local, National, ZoomIn,
// ZoomOut, AreaZoom, Reset, Legend. A missing picture is a run-time error (RuntimeError) that
// leaves the buttons before it set.
void SetProductButtons(MainForm &form, ProductButtonRow row);
