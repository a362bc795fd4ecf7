// The time list's handler: shows the chosen product at the selected time, with the title line
// and the progress bar; and the frame lists of catalogue products, which show the selected
// time's frame from the temp folder when the copy there is fresh, else after downloading it.

#include "player/MainForm.h"

#include "core/DateText.h"
#include "core/HttpFetch.h"
#include "core/LocationTime.h"
#include "core/Numbers.h"
#include "core/RuntimeError.h"
#include "core/WeatherState.h"
#include "platform/Clock.h"
#include "platform/HttpClient.h"
#include "platform/PictureBounds.h"
#include "platform/widgets/DropDownList.h"
#include "platform/widgets/HtmlView.h"
#include "platform/widgets/ImageView.h"
#include "platform/widgets/ProgressBar.h"
#include "player/CatalogueEntry.h"
#include "player/ProductFrames.h"
#include "player/TimeLists.h"
#include "products/ForecastConditions.h"
#include "products/HourIndex.h"
#include "products/Planners.h"

#include <QFile>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>

namespace {

const LocationProfile &CurrentLocation()
{
    CheckIndex(State().LocationIndex, LocationSlots, "LocationProfiles");
    return State().LocationProfiles[State().LocationIndex];
}

const HourlyForecastSlot &CurrentHourSlot()
{
    CheckIndex(State().Player.HourIndex, HourlySlots, "HourlyForecastTable");
    return State().HourlyForecasts[State().LocationIndex][State().Player.HourIndex];
}

} // namespace

void MainForm::TimeSelection_Click()
{
    // Any run-time error ends the handler; what was done before stays.
    EndsSilently([this] {
        WeatherState &state = State();
        PlayerState &player = state.Player;
        const QString &name = player.ProductName;
        const int selected = TimeSelection->ListIndex();

        if (name == QLatin1String("Hourly Planner")) {
            SetHourIndex();
            // A period that has already begun keeps the coming hour.
            CheckIndex(selected, PlannerPeriodCount, "PeriodStartHour");
            if (state.PeriodStartHour[selected] > player.HourIndex)
                player.HourIndex = state.PeriodStartHour[selected];
            WeatherPlanner(*Display2, *ProgressBar);
            const QDateTime t = DateValue(CurrentHourSlot().Lt);
            ProductTitle->setText(name + QLatin1Char(' ') + QLocale::c().toString(t, QStringLiteral("dddd")));
            return;
        }
        if (name == QLatin1String("Weekly Planner"))
            return;
        if (name == QLatin1String("Reflectivity")) {
            NexradDisplay(QStringLiteral("nexr"), CurrentLocation()[Profile::NEXRADLocation].toLower());
        } else if (name == QLatin1String("1-Hour Precipitation") || name == QLatin1String("Total Precipitation")) {
            const QString latest = state.AppPath + QStringLiteral("/temp/latest.png");
            if (!Display1->ImportFromFile(latest))
                throw RuntimeError(QStringLiteral("missing picture %1").arg(latest));
        } else if (Http->Busy() == 0) {
            // While the text client is busy the display keeps its frame; only the title and
            // the bar follow the selection.
            player.HourIndex = player.FrameOffset + selected;
            if (player.HourIndex > player.TimeIndexMax)
                player.HourIndex = player.FrameOffset;
            if (CategorySelection->ListIndex() == 1)
                ShowForecastConditions();
            LoadProductFrames();
        }
        ShowTimeTitleAndProgress();
    });
}

void MainForm::ShowForecastConditions()
{
    const LocationProfile &location = CurrentLocation();
    const HourlyForecastSlot &slot = CurrentHourSlot();
    WeatherConditionsBanner->SetText(ForecastConditionsHTML(
        location[Profile::City] + QStringLiteral(", ") + location[Profile::State],
        slot.Lt + QLatin1Char(' ') + ZoneOfLocationTime(location, slot.Lt, slot.Ut), slot.Icon, slot.Desc, slot.Tf, slot.Df, slot.At, slot.Rh, slot.Wd,
        slot.Ws));
}

void MainForm::ShowTimeTitleAndProgress()
{
    ProductTitle->setText(State().Player.ProductName + QLatin1Char(' ') + TimeSelection->Text());
    const int n = TimeSelection->ListCount();
    if (n == 1) {
        // One time: an empty bar.
        ProgressBar->SetMax(100);
        ProgressBar->SetValue(0);
    } else {
        ProgressBar->SetMax(n - 1);
        ProgressBar->SetMin(0);
        ProgressBar->SetValue(TimeSelection->ListIndex());
    }
}

void MainForm::LoadProductFrames()
{
    EndsSilently([this] {
        const CatalogueEntry product = ReadCatalogueEntry(State().ProductCatalogueText, ProductSelection->ListIndex());
        const FrameChoice choice = ListProductFrames(product.Code, product.Period, product.File, product.Type,
                                                     TimeSelection->ListIndex());
        ShowProductFrame(choice.Shown, choice.AlwaysDownload);
        PlaceLocationMarks();
    });
}

void MainForm::ShowProductFrame(int k, bool alwaysDownload)
{
    const QString url = State().FrameUrls[k];
    const QString path = State().FrameFiles[k];
    if (alwaysDownload || !IsFreshFrameCopy(path, Clock::now())) {
        // A failed or skipped download writes nothing: an older copy, if any, is shown.
        HttpDataGet(url, FileTarget{path});
        if (!QFile::exists(path))
            return;
    }
    bool shown = false;
    if (path.right(3) == QLatin1String("gif"))
        shown = Display1->ImportFromPicture(ReadBoundedPicture(path));
    else
        shown = Display1->ImportFromFile(path);
    if (!shown)
        throw RuntimeError(QStringLiteral("missing picture %1").arg(path));
    Display1->show();
}

void MainForm::PlaceLocationMarks()
{
    // Every product selection hides the markers, so the map gets its marks after each
    // showing, not only after a change of sector.
    PlayerState &player = State().Player;
    if (player.ProductName != QLatin1String("Forecast Radar"))
        return;
    player.PreviousSector = player.CurrentSector;
    const int last = State().lastSlot();
    for (int k = 0; k <= last && k < MarkerCount; ++k) {
        const LocationProfile &location = State().LocationProfiles[k];
        const QPointF corner = LocationMarkCorner(NumericValue(location[Profile::Longitude]),
                                                  NumericValue(location[Profile::Latitude]));
        QFrame *marker = ImagePoints[k];
        WhitenMarker(*marker);
        // The mark sits where the view draws the location's pixel now: a map smaller than the
        // view is drawn centred in it, and the view may be scrolled or zoomed. A place beyond
        // the part in view keeps its mark there too, where the viewport clips it.
        const QPointF mark(3, 3);
        const QPointF place = Display1->ViewPointOf(corner + mark) - mark;
        marker->move(int(RoundHalfEven(place.x())), int(RoundHalfEven(place.y())));
        marker->setEnabled(false);
        marker->show();
        marker->raise();
    }
}
