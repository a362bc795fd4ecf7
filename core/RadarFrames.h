#pragma once
// Radar frames are PNG files in the temp folder named "nexr.<site>.<stamp>.png": the
// location's four-character NEXRAD site in lower case and the GMT minute of the download as
// twelve digits, month, day, four-digit year, hour (00-23), minute. Between download and
// conversion the frame is a ".gif". The first 9 characters ("nexr." and the site) tie a file
// to its site, whatever its extension.
//
// The site and the radar server come from the location lookup, so both are checked before
// they become part of a file name or an address; a value that fails counts as missing.

#include "core/LocationProfile.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

constexpr int RadarFrameExpiryMinutes = 180;

// True for exactly four ASCII letters or digits.
bool IsRadarSiteCode(const QString &code);

// True for an http or https address with a host.
bool IsRadarServerAddress(const QString &address);

// The profile's NEXRADLocation in lower case, or "" when it is not a site code.
QString RadarSite(const LocationProfile &profile);

// NEXRADServer + "/radar/images/DS.p19r0/SI." + site + "/latest.gif", or "" when the site or
// the server is missing or not acceptable.
QString RadarImageUrl(const LocationProfile &profile);

// "nexr." + site: the first 9 characters of every frame of the site.
QString RadarFramePrefix(const QString &site);

// The twelve-digit stamp of a GMT time (seconds dropped).
QString RadarStamp(const QDateTime &gmt);

// "nexr.<site>.<stamp>." + extension.
QString RadarFrameName(const QString &site, const QString &stamp, const QString &extension);

// The GMT time in characters 11 to 22 of a frame name. Anything there that is not a valid
// date and time (letters, a 13th month, a short name) is a run-time error (RuntimeError).
QDateTime RadarFrameTime(const QString &name);

// Whole minutes from a frame's time to `gmtNow`; negative for a frame stamped later.
qint64 RadarFrameAgeMinutes(const QString &name, const QDateTime &gmtNow);

// The names of the site's frames among `names`, oldest first by the time in their names, so
// the frames of New Year's Eve come before those of New Year's Day. Names with the same time
// keep their order; names whose stamp does not read as a time come first, in name order.
QStringList RadarFramesInTimeOrder(const QStringList &names, const QString &site);
