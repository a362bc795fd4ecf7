#pragma once
// The rules of the image loop player, apart from the window. The player steps through the
// entries of the time list; selecting an entry shows the product at that time, so the frames
// are read one at a time as they come up and never held all at once. The loop plays exactly
// while the loop timer runs; the buttons, the bar colour and the locked selection lists
// follow from the last player operation.

#include "player/ButtonSetting.h"

#include <QString>
#include <optional>

// Colours of the frame-position bar, as 0x00BBGGRR numbers: green while the loop plays, blue
// (the bar's own colour) otherwise.
inline constexpr unsigned PlayingBarColour = 0x00FF00;
inline constexpr unsigned StoppedBarColour = 0xFF0000;

// The radar reflectivity loop steps at a fixed pace; every other loop takes about this long
// for one pass through its entries.
inline constexpr int ReflectivityLoopInterval = 200;
inline constexpr double LoopPassMilliseconds = 10000.0;

// The Play, Stop, Back and Next buttons, set in that order.
struct LoopButtons
{
    ButtonSetting Play;
    ButtonSetting Stop;
    ButtonSetting Back;
    ButtonSetting Next;
};

// While the loop plays only Stop can be pressed; after Stop everything but Stop can.
LoopButtons PlayingLoopButtons();
LoopButtons StoppedLoopButtons();

// The loop timer's interval in milliseconds: 200 for the product named exactly
// "Reflectivity", otherwise 10000 / the number of time entries rounded to the nearest whole
// number, halves to even (32 entries give 312). With no entries the division is a run-time
// error (RuntimeError).
int LoopInterval(const QString &productName, int timeEntries);

// The entry Back selects: the one before `listIndex`, stopping at the first entry (no
// selection, -1, also gives the first).
int BackIndex(int listIndex);

// The entry Next and every loop tick select: the one after `listIndex`, from the last entry
// (or beyond it) back to the first.
int NextIndex(int listIndex, int listCount);

// The title line the player writes after each step: the product's name, a blank and the
// selected time entry.
QString LoopTitleLine(const QString &productName, const QString &timeText);

// The title line an image download writes while it runs: "downloading image ..... " and the
// whole percentage received, the fraction dropped. Nothing when the size is 100 bytes or
// less (or unknown).
std::optional<QString> DownloadProgressLine(qint64 Received, qint64 Total);
