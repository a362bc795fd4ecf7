#pragma once
// The tray temperature: up to three icons side by side show the tray location's temperature
// as pictures of one or two characters (a minus sign or the hundreds digit, the number, the
// letter F), all with the same tooltip. They are the way back to a hidden main window: a left
// click brings it to the front, a right click pops up the Options menu.

#include <QString>
#include <array>

class TrayIcon;

// The picture names (files AppPath/icons/<name>.ico) of icons 0, 1 and 2; an empty name
// leaves that icon out. Only a whole number of one to three digits is read as a temperature,
// written with zero decimals or without ("72.0" is 72); for anything else, an empty text
// included, no icon shows.
//   72 -> "", "72", "F"    -5 -> "-", "5", "F"    105 -> "1", "05", "F"    "" -> "", "", ""
using TrayPictures = std::array<QString, 3>;
TrayPictures TrayPicturesFor(const QString &Tf);

// "Dallas, TX 72 F PARTLY CLOUDY": the title, the temperature text and the weather text in
// upper case.
QString TrayToolTip(const QString &Title, const QString &Tf, const QString &Desc);

// Whether the desktop's notification area places each icon added before those already there,
// so the icons are added from the last to the first.
bool TrayIconsReversed();

// The three icons, made on first use and kept until the program ends; not shown until the
// first SystemTray.
std::array<TrayIcon *, 3> &SysTray();

// Draws the icons and their tooltip from the tray location's current conditions. Icons that
// stay are updated in place; only when the set of icons shown changes are they added again,
// in reading order. A picture file that is missing, or a tray location outside the slots,
// leaves the icons as they were.
void SystemTray();

// Removes the icons from the notification area (the program's end).
void HideTrayIcons();

// The clicks on any of the icons.
void SysTray_LeftClick();
void SysTray_RightClick();
