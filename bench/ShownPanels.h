#pragma once
// The options under which the benchmarks run the program: the ticker at the bottom of the
// screen, every panel of the main window shown and the connection made without asking.

#include "core/WeatherState.h"

inline void ShowEveryPanel(OptionsStore &options)
{
    for (const OptionBox box : {OptionBox::ShowTicker, OptionBox::BottomScreenPosition, OptionBox::ShowCurrentConditions,
                                OptionBox::ShowHourlyForecast, OptionBox::Show3DayForecast, OptionBox::ShowAlmanac,
                                OptionBox::AutoConnect})
        options.setValue(box, 1);
}
