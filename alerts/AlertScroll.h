#pragma once
// The alert scrolls on the ticker strip: NWS alerts in yellow on red, personal alerts in black
// on yellow, both at 18 points, with the warning sound or without. Showing a scroll shows the
// strip whatever the ShowTicker option says; when a scroll stops, the strip goes back to what
// the option says.

#include <QString>

class MainLoopServices;

// The install folder's warning sound.
QString WarningSoundFile();

// Gives the ticker the scroll page of Text (SoundFile "" for none) and shows the strip.
void ShowNWSScroll(MainLoopServices &services, const QString &Text, const QString &SoundFile);
void ShowPersonalScroll(MainLoopServices &services, const QString &Text, const QString &SoundFile);

// True when the options' ShowTicker box is checked.
bool TickerOptionShown();

// An alert button stopped the scroll: the strip is hidden when ShowTicker is unchecked, else a
// ticker page takes the scroll's place at once; the view Ticker is disabled, so presses on
// the strip reach the ticker window.
void ReplaceStoppedScroll(MainLoopServices &services);
