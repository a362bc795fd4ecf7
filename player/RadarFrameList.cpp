#include "player/RadarFrameList.h"

#include "core/DateText.h"
#include "core/LocationTime.h"
#include "core/Numbers.h"
#include "core/PlainFileName.h"
#include "core/RuntimeError.h"
#include "core/SkyTables.h"
#include "core/TimeHelpers.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int SitePrefixLength = 9;

struct Frame
{
    QString Name;
    QDateTime Gmt;
};

QString SitePrefix(const QString &Prefix, const QString &Site)
{
    return Prefix + QLatin1Char('.') + Site;
}

// The names of the site's frames in the folder, in name order.
QStringList SiteFrameNames(const QString &folder, const QString &Prefix, const QString &Site)
{
    QStringList names;
    if (!IsRadarFramePrefix(Prefix, Site))
        return names;
    const QString prefix = SitePrefix(Prefix, Site);
    const QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
    for (const QString &name : files) {
        if (name.left(SitePrefixLength) == prefix)
            names.append(name);
    }
    return names;
}

void OldestFirst(std::vector<Frame> &frames)
{
    std::stable_sort(frames.begin(), frames.end(), [](const Frame &a, const Frame &b) { return a.Gmt < b.Gmt; });
}

QString TwoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

bool IsRadarFramePrefix(const QString &Prefix, const QString &Site)
{
    return IsPlainFileName(Prefix) && IsPlainFileName(Site);
}

QString RadarFrameLabel(const QDateTime &frameGmt, const LocationProfile &profile)
{
    const QDateTime local = LocationTime(profile, frameGmt);
    const QString zone = GetTimeZone(LocationOffsetHours(profile, frameGmt), EffectiveDst(profile, frameGmt));
    const QTime t = local.time();
    const QDate d = local.date();
    const int hour12 = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    return QStringLiteral("%1:%2 %3 %4 %5/%6/%7")
        .arg(TwoDigits(hour12), TwoDigits(t.minute()), t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"),
             zone, TwoDigits(d.month()), TwoDigits(d.day()), TwoDigits(d.year() % 100));
}

QDateTime RadarFrameGmtOfLabel(const QString &label, const LocationProfile &profile)
{
    const QDateTime local = DateValue(label.mid(13, 8) + QLatin1Char(' ') + label.mid(0, 8));
    // The zone's middle letter says whether the label carries daylight time ("CDT").
    const int daylight = label.mid(10, 1) == QLatin1String("D") ? 1 : 0;
    const double offsetHours = NumericValue(profile[Profile::TimeZone]) + daylight;
    return local.addSecs(-std::llround(offsetHours * 3600.0));
}

QString RadarFrameFileName(const QString &Prefix, const QString &Site, const QDateTime &frameGmt)
{
    const QDate d = frameGmt.date();
    const QTime t = frameGmt.time();
    return SitePrefix(Prefix, Site) + QLatin1Char('.') + TwoDigits(d.month()) + TwoDigits(d.day())
        + QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0')) + TwoDigits(t.hour()) + TwoDigits(t.minute())
        + QStringLiteral(".png");
}

QDateTime RadarFrameStampTime(const QString &name)
{
    static const QRegularExpression digits(QStringLiteral("^\\d{12}$"));
    const QString stamp = name.mid(10, 12);
    if (digits.match(stamp).hasMatch()) {
        const QDate date(stamp.mid(4, 4).toInt(), stamp.mid(0, 2).toInt(), stamp.mid(2, 2).toInt());
        const QTime time(stamp.mid(8, 2).toInt(), stamp.mid(10, 2).toInt());
        if (date.isValid() && time.isValid())
            return DateValueOf(date, time);
    }
    throw RuntimeError(QStringLiteral("type mismatch: \"%1\" holds no frame time").arg(name));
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
    std::vector<Frame> frames;
    for (const QString &name : SiteFrameNames(folder, Prefix, Site))
        frames.push_back({name, RadarFrameStampTime(name)});
    OldestFirst(frames);

    const QDir dir(folder);
    for (const Frame &frame : frames) {
        const qint64 ageMinutes = frame.Gmt.secsTo(gmtNow) / 60;
        if (ageMinutes <= RadarFrameListMinutes) {
            append(RadarFrameLabel(frame.Gmt, profile));
        } else if (!QFile::remove(dir.filePath(frame.Name))) {
            throw RuntimeError(QStringLiteral("cannot delete %1").arg(frame.Name));
        }
    }
}

QString NewestRadarFrame(const QString &folder, const QString &Prefix, const QString &Site)
{
    std::vector<Frame> frames;
    for (const QString &name : SiteFrameNames(folder, Prefix, Site)) {
        QDateTime gmt;
        if (EndsSilently([&] { gmt = RadarFrameStampTime(name); }))
            frames.push_back({name, gmt});
    }
    if (frames.empty())
        return QString();
    OldestFirst(frames);
    return QDir(folder).filePath(frames.back().Name);
}
