// The main window's sector choice and its radar views: the frame list of the current
// location's site in the time list, the chosen frame in Display1 and the newest one in the
// thumbnail.

#include "player/MainForm.h"

#include "core/IconPath.h"
#include "core/RadarFrames.h"
#include "core/RuntimeError.h"
#include "core/TempFolder.h"
#include "core/WeatherState.h"
#include "platform/widgets/DropDownList.h"
#include "platform/widgets/ImageView.h"
#include "player/Lists.h"
#include "player/PictureButton.h"
#include "player/RadarFrameList.h"
#include "player/SectorChoice.h"

#include <QTimer>

namespace {

const LocationProfile &CurrentLocation()
{
    CheckIndex(State().LocationIndex, LocationSlots, "LocationProfiles");
    return State().LocationProfiles[State().LocationIndex];
}

} // namespace

void MainForm::GetSectorID(int, double X, double Y)
{
    // The level the callers pass plays no part in the choice.
    EndsSilently([&] {
        ChooseSector(State().Player, State().ProductCatalogueText, State().SectorListText,
                     ProductSelection->ListIndex(), NationalButton->Visible(), X, Y);
    });
}

void MainForm::NexradLoad(const QString &Prefix, const QString &Site)
{
    const LocationProfile &location = CurrentLocation();
    const QDateTime gmtNow = RadarGmtNow();
    TimeSelection->Clear();
    ListRecentRadarFrames(TempFolderPath(), Prefix, Site, location, gmtNow,
                          [this](const QString &label) { TimeSelection->AddItem(label); });

    BackNextPlayStopState();
    const QString on = QStringLiteral("True");
    const QString off = QStringLiteral("False");
    LocalButtonState(off, on, IconPath(QStringLiteral("locald.gif")));
    NationalButtonState(off, on, IconPath(QStringLiteral("nationald.gif")));
    ZoomInButtonState(on, on, IconPath(QStringLiteral("zoomin.gif")));
    ZoomOutButtonState(off, on, IconPath(QStringLiteral("zoomoutd.gif")));
    AreaZoomButtonState(on, on, IconPath(QStringLiteral("zmarea.gif")));
    ResetButtonState(off, on, IconPath(QStringLiteral("resetd.gif")));
    LegendButtonState(off, on, IconPath(QStringLiteral("legendd.gif")));

    // The newest frame is the last one; selecting it shows it through the time selection.
    if (TimeSelection->ListCount() >= 1)
        SelectListEntry(*TimeSelection, TimeSelection->ListCount() - 1);
}

void MainForm::NexradDisplay(const QString &Prefix, const QString &Site)
{
    EndsSilently([&] {
        const QDateTime frameGmt = RadarFrameGmtOfLabel(TimeSelection->Text(), CurrentLocation());
        if (!IsRadarFrameSite(Prefix, Site))
            throw RuntimeError(QStringLiteral("no radar site to show"));
        const QString path = TempFilePath(RadarFrameName(Site, RadarStamp(frameGmt), QStringLiteral("png")));
        if (!Display1->ImportFromFile(path))
            throw RuntimeError(QStringLiteral("cannot load %1").arg(path));
        // Not in rectangle-zoom mode: keep the location centred at the present zoom.
        if (AreaZoomButton->isEnabled())
            NEXRADZoom();
    });
}

void MainForm::ThumbnailDisplay(const QString &Prefix, const QString &Site)
{
    EndsSilently([&] {
        const QString path = NewestRadarFrame(TempFolderPath(), Prefix, Site);
        if (!path.isEmpty() && !Thumbnail->ImportFromFile(path))
            throw RuntimeError(QStringLiteral("cannot load %1").arg(path));
    });
}

void MainForm::Thumbnail_Click()
{
    if (ImageForwardTimer->isActive())
        return;
    EndsSilently([this] {
        for (int i = 0; i < CategorySelection->ListCount(); ++i) {
            if (CategorySelection->List(i) == QLatin1String("NEXRAD Radar")) {
                SelectListEntry(*CategorySelection, i);
                SelectListEntry(*ProductSelection, 0);
                return;
            }
        }
    });
}
