#include "core/NexradDownload.h"

#include "core/DateText.h"
#include "core/HttpFetch.h"
#include "core/KillFile.h"
#include "core/Numbers.h"
#include "core/RadarFrames.h"
#include "core/RadarImage.h"
#include "core/RuntimeError.h"
#include "core/TempFolder.h"
#include "core/TimeHelpers.h"
#include "core/TimeListHook.h"
#include "core/WeatherState.h"

#include <QFile>
#include <vector>

namespace {

constexpr int RecentMinutesOnDemand = 15;

// The GMT minute of this pass, from the PC clock.
QDateTime PassTime()
{
    QString gmt;
    int tzState = 0;
    GetGMT(gmt, tzState, PcNow());
    const QDateTime time = DateValue(gmt);
    return QDateTime(time.date(), QTime(time.time().hour(), time.time().minute()), Qt::UTC);
}

// Goes through the listing for the site's frames: deletes those past their time and reports
// whether none is recent. A frame name without a valid stamp is a run-time error.
bool SiteIsDue(const QStringList &listing, const QString &site, const QDateTime &passTime,
               double recentMinutes)
{
    const QString prefix = RadarFramePrefix(site);
    bool due = true;
    for (const QString &name : listing) {
        if (name.left(prefix.size()) != prefix)
            continue;
        const qint64 age = RadarFrameAgeMinutes(name, passTime);
        if (age > RadarFrameExpiryMinutes)
            QFile::remove(TempFilePath(name));
        else if (age < recentMinutes)
            due = false;
    }
    return due;
}

void DownloadFrame(int mode, const QString &url, const QString &site, const QString &stamp)
{
    const QString gif = TempFilePath(RadarFrameName(site, stamp, QStringLiteral("gif")));
    if (mode == 0)
        HttpRadarGet(url, FileTarget{gif});
    else
        HttpDataGet(url, FileTarget{gif});
    // A reply that is no picture must not stand as a frame of the site: it would keep the
    // site from being fetched and could never be shown.
    if (!ConvertRadarImage(gif))
        QFile::remove(gif);
}

} // namespace

void DownloadNexradImages(int Mode)
{
    if (Mode != 0 && Mode != 1)
        return;
    const bool passEnded = EndsSilently([Mode] {
        const WeatherState &s = State();
        std::vector<int> targets;
        if (Mode == 0) {
            for (int slot = 0; slot <= s.lastSlot(); ++slot)
                targets.push_back(slot);
        } else if (s.hasLocations()) {
            CheckIndex(s.LocationIndex, LocationSlots, "LocationProfiles");
            targets.push_back(s.LocationIndex);
        }
        if (targets.empty())
            return;

        const QDateTime passTime = PassTime();
        const QString stamp = RadarStamp(passTime);
        const double recentMinutes = Mode == 0
            ? NumericValue(s.SystemOptions.selectedText(OptionList::NexradIndexMax))
            : RecentMinutesOnDemand;
        // Listed once: what this pass deletes or downloads does not change what later
        // locations see.
        const QStringList listing = ListTempFiles();

        for (const int slot : targets) {
            const LocationProfile &profile = s.LocationProfiles[static_cast<size_t>(slot)];
            const QString url = RadarImageUrl(profile);
            if (url.isEmpty())
                continue;
            const QString site = RadarSite(profile);
            if (listing.isEmpty() || SiteIsDue(listing, site, passTime, recentMinutes))
                DownloadFrame(Mode, url, site, stamp);
        }
    });
    if (!passEnded)
        KillFile(TempFolderPath() + QStringLiteral("/nexr*"));
}

void ShowLatestImage(const QString &Url)
{
    EndsSilently([&Url] {
        const QString gif = TempFilePath(QStringLiteral("latest.gif"));
        QFile::remove(gif);
        QFile::remove(TempFilePath(QStringLiteral("latest.png")));
        HttpDataGet(Url, FileTarget{gif});
        ConvertRadarImage(gif);
        if (TimeList().Fill)
            TimeList().Fill({QStringLiteral("Latest")}, 0);
    });
}
