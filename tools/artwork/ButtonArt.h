#pragma once
// The picture buttons of the main window and the setup wizard: 25 × 25 toolbar pictures and
// 30 × 30 alert pictures, one file per state. The state is the suffix of the file name:
// none (plain), "r" (held down), "d" (disabled) and "s" (an alert is waiting).

class Output;

void DrawButtons(Output &out);
