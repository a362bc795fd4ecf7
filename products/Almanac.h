#pragma once
// The sun and moon almanac of every location. Not built yet: does nothing, so the almanac
// records keep what the cache data file held.

void GetAlmanac();
