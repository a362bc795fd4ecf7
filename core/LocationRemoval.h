#pragma once
// Removing a location: every later slot of the per-location tables moves down one place and
// the freed last slot is emptied, so the locations that stay keep their data and stamps.

// Moves slots Index+1..LastIndex of the profiles, current conditions, almanac, hourly and
// extended forecasts one slot down and empties slot LastIndex. Requires
// 0 <= Index <= LastIndex <= 4; otherwise it changes nothing and raises a RuntimeError.
// Settings such as LocationIndexMax are the caller's.
void RemoveLocationData(int Index, int LastIndex);

// The popup menu's delete command for the location in slot Index, as far as it is data:
// refuses to remove the last location, asks before it removes, then removes the slot's data,
// its entry in LocationSelection, lowers LocationIndexMax, selects the location now in the
// slot (or the one before it), keeps the ticker's location among the slots in use, moves the
// tray location down (its menu mark with it) and saves everything. Messages
// go through MsgBox; the tray redraw through Hooks().SystemTray. A run-time error ends it
// silently.
void DeleteLocationTitle_Click(int Index);
