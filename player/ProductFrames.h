#pragma once
// The frames of a catalogue product: where each lies on the image server (FrameUrls) and in
// the temp folder (FrameFiles), which one the selected time shows, whether a kept copy may be
// shown again, and where the location marks go on a forecast map.
//
// A frame's name is F.S.T for a single image and F.S.R.H.T for a forecast frame: the
// product's file stem F, the map sector S, the model run R, the forecast hour H in three
// digits and the product's image type T, e.g. "fcstradar.m05.00z.006.gif". The address is
// ImageServer + name, the local file AppPath/temp/name. The stem, the type, the sector and the
// run come from the servers, so a name that is not a plain file name is never used.

#include <QDateTime>
#include <QPointF>
#include <QString>

// Kept copies of a frame are shown again for this long either side of their file time.
constexpr qint64 FreshFrameSeconds = 21600;

// The forecast hour in three digits: "006", "060", "108".
QString FrameHourText(int hour);

// What LoadProductFrames shows once the frames are listed.
struct FrameChoice
{
    int Shown = 0;              // the entry of FrameUrls and FrameFiles to show
    bool AlwaysDownload = false; // single images are fetched on every call
};

// Writes the frames of a product of catalogue code `Code` into State().FrameUrls and FrameFiles,
// entry by entry (other entries keep what they held), and picks the frame the selected time
// entry `SelectedTime` shows. Codes 0, 1, 2, 9 and 10 list one frame and set TimeIndexMax to
// 0; code 3 shows entry HourIndex, codes 4 to 8 the selected entry + 1, code 11 TripFrameStart
// + the selected entry.
//
// Run-time errors (RuntimeError), after the entries written so far: a code that is not a
// number or lies outside 0 to 11 (nothing to show), a period that is not a number, an entry or
// a shown frame past the 67 of the lists, and a frame name that is not a plain file name.
FrameChoice ListProductFrames(const QString &Code, const QString &Period, const QString &File,
                              const QString &Type, int SelectedTime);

// True when the file exists and its time lies within FreshFrameSeconds of `now`, either way.
bool IsFreshFrameCopy(const QString &path, const QDateTime &now);

// Where the location mark of a place goes on the map image of the current sector, in image
// pixels: the corner of the 7-pixel mark, 3 pixels left of and above the place's pixel.
// A map without width, height or extent is a run-time error (division by zero).
QPointF LocationMarkCorner(double Longitude, double Latitude);
