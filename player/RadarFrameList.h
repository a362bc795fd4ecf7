#pragma once
// The radar frames of one site as the player lists and shows them (the frame files and their
// names: core/RadarFrames.h).
//
// The time list shows a frame as its time in the location's local time, "hh:mm AM ZZZ
// MM/DD/YY": the 12-hour clock (characters 1-8), the zone (10-12) and the date (14-21).
// Each frame is labelled with the location's offset at the frame's own moment, so frames on
// either side of a daylight-time change keep their true local times; the zone tells which
// offset a label was written with, so a label always leads back to its own file.
//
// Frames are listed oldest first by the time in their names, so the frames of New Year's
// Day come after those of New Year's Eve and the last entry is always the newest frame.
//
// Every procedure takes the frame prefix the player passes ("nexr") and the site in lower
// case; any other prefix, or a site that is not a four-character site code, has no frames.

#include "core/LocationProfile.h"

#include <QDateTime>
#include <QString>
#include <functional>

// True for the prefix "nexr" and a four-character site code: what may go into a frame name.
bool IsRadarFrameSite(const QString &Prefix, const QString &Site);

// The time-list label of a frame taken at `frameGmt`.
QString RadarFrameLabel(const QDateTime &frameGmt, const LocationProfile &profile);

// The GMT time of the frame a label names. A label that does not hold a time and a date in
// its places is a run-time error (RuntimeError); two-digit years are 20yy.
QDateTime RadarFrameGmtOfLabel(const QString &label, const LocationProfile &profile);

// Now, from the PC's clock in GMT, to the minute: frame ages are counted against it.
QDateTime RadarGmtNow();

// Goes through the site's frames in `folder`, oldest first: a frame at most 180 minutes older
// than `gmtNow` (or stamped later) is handed to `append` with its label; an older one is
// deleted. Files of other sites are left alone. A frame of the site whose stamp does not read
// as a time ends it with a run-time error (RuntimeError) before anything is listed or
// deleted; a frame that cannot be deleted ends it with one after the frames before it.
void ListRecentRadarFrames(const QString &folder, const QString &Prefix, const QString &Site,
                           const LocationProfile &profile, const QDateTime &gmtNow,
                           const std::function<void(const QString &label)> &append);

// Full path of the site's newest frame in `folder`, whatever its age; "" when there is none.
// Names whose stamp does not read as a time are not frames here.
QString NewestRadarFrame(const QString &folder, const QString &Prefix, const QString &Site);
