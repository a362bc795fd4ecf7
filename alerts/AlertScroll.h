#pragma once
// The alert scrolls on the ticker strip: NWS alerts in yellow on red, personal alerts in black
// on yellow, both at 18 points, with the warning sound or without. Showing a scroll shows the
// strip whatever the ShowTicker option says; when a scroll stops, the strip goes back to what
// the option says.

#include <QString>

class MainLoopServices;

// The install folder's warning sound.
QString WarningSoundFile();

// The most characters of a text a scroll shows: its first ones, a whole bulletin or more. The
// scroll's page is read, measured and laid out on the UI thread, and a text of megabytes would
// hold the window for seconds; the alert mail carries the whole text.
constexpr qsizetype ShownScrollCharacters = 65536;

// Text as far as a scroll shows it: its first ShownScrollCharacters, never half a surrogate pair.
QString ShownScrollText(const QString &Text);

// Gives the ticker the scroll page of Text (SoundFile "" for none), as far as ShownScrollText
// keeps it, and shows the strip.
void ShowNWSScroll(MainLoopServices &services, const QString &Text, const QString &SoundFile);
void ShowPersonalScroll(MainLoopServices &services, const QString &Text, const QString &SoundFile);

// True when the options' ShowTicker box is checked.
bool TickerOptionShown();

// An alert button stopped the scroll: the strip is hidden when ShowTicker is unchecked, else a
// ticker page takes the scroll's place at once; the view Ticker is disabled, so presses on
// the strip reach the ticker window.
void ReplaceStoppedScroll(MainLoopServices &services);
