#pragma once
// Where the main window stands, kept in core because core has no window: the settings load
// sets it from the stored twips, the main window applies it when shown and writes its
// position back whenever it moves, and the settings save stores it again.

struct WindowPlacement
{
    // No stored position: the window centres itself on the screen when it is placed.
    bool Centred = true;
    double Top = 0.0;   // pixels
    double Left = 0.0;  // pixels
};

// The centred position of a window on a screen (all sizes in pixels, halves kept).
WindowPlacement CentredPlacement(double screenWidth, double screenHeight, double windowWidth,
                                 double windowHeight);
