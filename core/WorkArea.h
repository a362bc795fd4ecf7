#pragma once
// The screen's work area: the part of the primary screen that task bars and docks leave free.

// In pixels.
struct WorkArea
{
    int Top = 0;
    int Height = 0;
    int Width = 0;
};
