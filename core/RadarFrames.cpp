/*
 * Builds radar frame names and addresses from a location's profile, and reads the time back out of
 * a name to age and sort frames. The site and server are checked first, and an empty string stands
 * for one that fails. StampTime does the parsing for both uses: RadarFrameTime turns its empty
 * result into a RuntimeError, while the sort accepts it and puts such names first. Times are taken
 * as GMT throughout, without conversion.
 */
#include "core/RadarFrames.h"

#include "core/RuntimeError.h"

#include <QUrl>
#include <algorithm>
#include <optional>

namespace {

constexpr int PrefixLength = 9;   // "nexr." and the site
constexpr int StampStart = 10;    // 0-based position of the stamp
constexpr int StampLength = 12;

// QChar::isDigit would also accept the digits of other scripts.
bool IsAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool IsAsciiLetterOrDigit(QChar c)
{
    return IsAsciiDigit(c) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
           || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

std::optional<QDateTime> StampTime(const QString &name)
{
    if (name.size() < StampStart + StampLength)
        return std::nullopt;
    const QString stamp = name.mid(StampStart, StampLength);
    if (!std::all_of(stamp.cbegin(), stamp.cend(), IsAsciiDigit))
        return std::nullopt;
    // In "nexr.kabc.123120232359.png" the stamp 123120232359 gives year 2023 from offset 4, month
    // 12, day 31 and the time 23:59. Only digits get this far, so toInt cannot fail.
    const auto field = [&stamp](int from, int length) { return stamp.mid(from, length).toInt(); };
    const QDate date(field(4, 4), field(0, 2), field(2, 2));
    const QTime time(field(8, 2), field(10, 2));
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time, Qt::UTC);
}

} // namespace

bool IsRadarSiteCode(const QString &code)
{
    return code.size() == 4 && std::all_of(code.cbegin(), code.cend(), IsAsciiLetterOrDigit);
}

bool IsRadarServerAddress(const QString &address)
{
    // Strict mode rejects a malformed address instead of repairing it.
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
           && !url.host().isEmpty();
}

QString RadarSite(const LocationProfile &profile)
{
    const QString site = profile[Profile::NEXRADLocation];
    return IsRadarSiteCode(site) ? site.toLower() : QString();
}

QString RadarImageUrl(const LocationProfile &profile)
{
    const QString site = RadarSite(profile);
    const QString server = profile[Profile::NEXRADServer];
    if (site.isEmpty() || !IsRadarServerAddress(server))
        return {};
    return server + QStringLiteral("/radar/images/DS.p19r0/SI.") + site + QStringLiteral("/latest.gif");
}

QString RadarFramePrefix(const QString &site)
{
    return QStringLiteral("nexr.") + site;
}

QString RadarStamp(const QDateTime &gmt)
{
    return gmt.toString(QStringLiteral("MMddyyyyHHmm"));
}

QString RadarFrameName(const QString &site, const QString &stamp, const QString &extension)
{
    return RadarFramePrefix(site) + QLatin1Char('.') + stamp + QLatin1Char('.') + extension;
}

QDateTime RadarFrameTime(const QString &name)
{
    const std::optional<QDateTime> time = StampTime(name);
    if (!time)
        throw RuntimeError(QStringLiteral("no frame time in %1").arg(name));
    return *time;
}

qint64 RadarFrameAgeMinutes(const QString &name, const QDateTime &gmtNow)
{
    // Dropping the seconds keeps the division exact for frames stamped later: at 12:00:30 a frame
    // of 12:02 is -120 / 60 = -2 minutes old, where -90 / 60 would give -1.
    const QDateTime now(gmtNow.date(), QTime(gmtNow.time().hour(), gmtNow.time().minute()), Qt::UTC);
    return RadarFrameTime(name).secsTo(now) / 60;
}

QStringList RadarFramesInTimeOrder(const QStringList &names, const QString &site)
{
    const QString prefix = RadarFramePrefix(site);
    struct Frame
    {
        QDateTime time;
        QString name;
    };
    std::vector<Frame> frames;
    for (const QString &name : names) {
        if (name.left(PrefixLength) == prefix)
            frames.push_back({StampTime(name).value_or(QDateTime()), name});
    }
    std::stable_sort(frames.begin(), frames.end(), [](const Frame &a, const Frame &b) {
        // Compared as text, 010120240001 would sort before 123120232359 although it is two minutes
        // later, hence the parsed times.
        if (a.time.isValid() != b.time.isValid())
            return !a.time.isValid();
        if (!a.time.isValid())
            return a.name < b.name;
        return a.time < b.time;
    });
    QStringList ordered;
    for (const Frame &frame : frames)
        ordered << frame.name;
    return ordered;
}
