/*
 * Lists, labels, expires and finds the radar frames of one site. Both folder functions get their
 * names from SiteFrames, which applies the site check and the time order. RadarFrameLabel writes a
 * text that RadarFrameGmtOfLabel takes apart by character position, so the two must change
 * together. Frame ages are counted against the time the caller passes in.
 */
#include "player/RadarFrameList.h"

#include "core/DateText.h"
#include "core/LocationTime.h"
#include "core/Numbers.h"
#include "core/RadarFrames.h"
#include "core/RuntimeError.h"
#include "core/TimeHelpers.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cmath>

namespace {

// The site's frame names in `folder`, oldest first, unreadable stamps first.
QStringList SiteFrames(const QString &folder, const QString &Prefix, const QString &Site)
{
    // Checked before the folder is read: a refused prefix or site gives an empty list, so
    // ListRecentRadarFrames then deletes nothing either.
    if (!IsRadarFrameSite(Prefix, Site))
        return {};
    QStringList names = QDir(folder).entryList(QDir::Files, QDir::Unsorted);
    // The directory is read unsorted; sorting by name first gives the time ordering the same input
    // whatever order the file system returns.
    std::sort(names.begin(), names.end());
    return RadarFramesInTimeOrder(names, Site);
}

QString TwoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

bool IsRadarFrameSite(const QString &Prefix, const QString &Site)
{
    return Prefix == QLatin1String("nexr") && IsRadarSiteCode(Site);
}

QString RadarFrameLabel(const QDateTime &frameGmt, const LocationProfile &profile)
{
    const QDateTime local = LocationTime(profile, frameGmt);
    const QString zone = LocationZone(profile, frameGmt);
    const QTime t = local.time();
    const QDate d = local.date();
    // Hours 0 and 12 both leave remainder 0 and must read as 12; hour 13 reads as 1.
    const int hour12 = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    return QStringLiteral("%1:%2 %3 %4 %5/%6/%7")
        .arg(TwoDigits(hour12), TwoDigits(t.minute()), t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"),
             zone, TwoDigits(d.month()), TwoDigits(d.day()), TwoDigits(d.year() % 100));
}

QDateTime RadarFrameGmtOfLabel(const QString &label, const LocationProfile &profile)
{
    // "02:05 PM CDT 07/04/24" is rearranged to "07/04/24 02:05 PM", date first, for DateValue.
    const QDateTime local = DateValue(label.mid(13, 8) + QLatin1Char(' ') + label.mid(0, 8));
    // The zone's middle letter says whether the label carries daylight time ("CDT").
    const int daylight = label.mid(10, 1) == QLatin1String("D") ? 1 : 0;
    // With a zone of -6, "CDT" gives -5, and subtracting that turns 14:05 local into 19:05 GMT.
    // Rounding to seconds keeps part-hour offsets such as 5.5 exact.
    const double offsetHours = NumericValue(profile[Profile::TimeZone]) + daylight;
    return local.addSecs(-std::llround(offsetHours * 3600.0));
}

QDateTime RadarGmtNow()
{
    QString gmt;
    int tzState = 0;
    GetGMT(gmt, tzState, PcNow());
    const QDateTime now = DateValue(gmt);
    return DateValueOf(now.date(), QTime(now.time().hour(), now.time().minute()));
}

void ListRecentRadarFrames(const QString &folder, const QString &Prefix, const QString &Site,
                           const LocationProfile &profile, const QDateTime &gmtNow,
                           const std::function<void(const QString &label)> &append)
{
    const QStringList frames = SiteFrames(folder, Prefix, Site);
    const QDir dir(folder);
    for (const QString &name : frames) {
        const QDateTime frameGmt = RadarFrameTime(name);
        // Whole-number division drops spare seconds, so a frame stays listed until a full further
        // minute has passed. A frame stamped after gmtNow gives a negative age or 0 and is kept.
        if (frameGmt.secsTo(gmtNow) / 60 <= RadarFrameExpiryMinutes)
            append(RadarFrameLabel(frameGmt, profile));
        else if (!QFile::remove(dir.filePath(name)))
            throw RuntimeError(QStringLiteral("cannot delete %1").arg(name));
    }
}

QString NewestRadarFrame(const QString &folder, const QString &Prefix, const QString &Site)
{
    const QStringList frames = SiteFrames(folder, Prefix, Site);
    // Unreadable stamps sort first, so the last name is a readable one when there is any.
    if (frames.isEmpty() || !EndsSilently([&] { RadarFrameTime(frames.last()); }))
        return QString();
    return QDir(folder).filePath(frames.last());
}
