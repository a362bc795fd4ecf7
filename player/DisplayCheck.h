#pragma once
// The program is laid out for 96 dots per inch. Qt scales a denser screen by its device pixel
// ratio and keeps the logical resolution at 96, so the screen's real resolution is the
// product of the two.

// The desktop's horizontal resolution in dots per inch.
double DesktopDotsPerInch();

// True exactly when the desktop is at 96 dots per inch.
bool IsSmallFonts();
