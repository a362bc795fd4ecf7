#pragma once
// Removing a location: every later slot of the per-location tables moves down one place and
// the freed last slot is emptied, so the locations that stay keep their data and stamps.

// Moves slots Index+1..LastIndex of the profiles, current conditions, almanac, hourly and
// extended forecasts one slot down and empties slot LastIndex. Requires
// 0 <= Index <= LastIndex <= 4; otherwise it changes nothing and raises a RuntimeError.
// Settings such as LocationIndexMax are the caller's.
void RemoveLocationData(int Index, int LastIndex);
