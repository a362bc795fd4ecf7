#pragma once
// The radar frames of one site as the player lists and shows them. The radar download keeps
// each frame in the temp folder as Prefix.Site.Stamp.png ("nexr.abcd.061420242130.png"):
// Prefix is "nexr", Site the location's four-character NEXRAD site in lower case, and Stamp
// the frame's GMT minute as 12 digits, month, day, four-digit year, hour (00-23), minute. The
// first 9 characters tie a file to its site, whatever its extension.
//
// The time list shows a frame as its time in the location's local time, "hh:mm AM ZZZ
// MM/DD/YY": the 12-hour clock (characters 1-8), the zone (10-12) and the date (14-21).
// Each frame is labelled with the location's offset at the frame's own moment, so frames on
// either side of a daylight-time change keep their true local times; the zone tells which
// offset a label was written with, so the label always leads back to its file.
//
// Frames are listed oldest first by the time in their names, so the frames of New Year's
// Day come after those of New Year's Eve and the last entry is always the newest frame.

#include "core/LocationProfile.h"

#include <QDateTime>
#include <QString>
#include <functional>

// Frames older than this are dropped from the list and deleted.
constexpr int RadarFrameListMinutes = 180;

// True when Prefix.Site may become part of a file name (both are plain names).
bool IsRadarFramePrefix(const QString &Prefix, const QString &Site);

// The time-list label of a frame taken at `frameGmt`.
QString RadarFrameLabel(const QDateTime &frameGmt, const LocationProfile &profile);

// The GMT time of the frame a label names. A label that does not hold a time and a date
// there is a run-time error (RuntimeError); two-digit years are 20yy.
QDateTime RadarFrameGmtOfLabel(const QString &label, const LocationProfile &profile);

// "Prefix.Site.Stamp.png" of the frame taken at `frameGmt`.
QString RadarFrameFileName(const QString &Prefix, const QString &Site, const QDateTime &frameGmt);

// The GMT time in characters 11 to 22 of a frame's name; anything there that is not a valid
// date and time is a run-time error (RuntimeError).
QDateTime RadarFrameStampTime(const QString &name);

// Now, from the PC's clock in GMT, to the minute: the frame ages are counted against it.
QDateTime RadarGmtNow();

// Goes through the site's frames in `folder`, oldest first: a frame at most 180 minutes
// older than `gmtNow` (or stamped later) is handed to `append` with its label; an older one
// is deleted. Files of other sites are left alone. A frame of the site whose stamp does not
// read as a time, and a frame that cannot be deleted, are run-time errors (RuntimeError);
// the first before anything is listed or deleted, the second after the frames before it.
// A Prefix.Site that is not a plain name lists nothing.
void ListRecentRadarFrames(const QString &folder, const QString &Prefix, const QString &Site,
                           const LocationProfile &profile, const QDateTime &gmtNow,
                           const std::function<void(const QString &label)> &append);

// Full path of the site's newest frame in `folder`, whatever its age; "" when there is none
// (or Prefix.Site is not a plain name). Names whose stamp does not read are not frames here.
QString NewestRadarFrame(const QString &folder, const QString &Prefix, const QString &Site);
