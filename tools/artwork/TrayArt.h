#pragma once
// The tray's temperature pictures: "-", "F", "0" to "99" and "00" to "09", each an icon file
// holding the same characters at 16 × 16 and 32 × 32.

class Output;

void DrawTrayIcons(Output &out);
