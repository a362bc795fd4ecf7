// The product list's handler: everything a chosen product needs before its first time is
// shown. Six products are served by name (the planners, the radar reflectivity loop, the two
// latest precipitation images and the historical conditions); every other one by its
// catalogue entry, whose code builds the time list and whose stem names the frames and the
// legend, or, for the code "url", whose address is the web page to show.

#include "player/MainForm.h"

#include "core/DateText.h"
#include "core/HistoricalPage.h"
#include "core/HttpFetch.h"
#include "core/NexradDownload.h"
#include "core/Numbers.h"
#include "core/RadarFrames.h"
#include "core/RuntimeError.h"
#include "core/TimeHelpers.h"
#include "core/TimeListHook.h"
#include "core/WeatherState.h"
#include "platform/EventLoopTurn.h"
#include "platform/HttpClient.h"
#include "platform/PictureBounds.h"
#include "platform/widgets/DropDownList.h"
#include "platform/widgets/HtmlView.h"
#include "platform/widgets/ImageView.h"
#include "player/CatalogueEntry.h"
#include "player/Lists.h"
#include "player/MapProjection.h"
#include "player/PictureButton.h"
#include "player/ProductButtons.h"
#include "player/TimeLists.h"
#include "products/ForecastPeriods.h"
#include "products/HourIndex.h"
#include "products/Planners.h"

#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>

namespace {

const QString True = QStringLiteral("True");
const QString False = QStringLiteral("False");

const LocationProfile &CurrentLocation()
{
    CheckIndex(State().LocationIndex, LocationSlots, "LocationProfiles");
    return State().LocationProfiles[State().LocationIndex];
}

int StopHourIndex()
{
    return static_cast<int>(NumericValue(State().StopHourIndex));
}

// The latest precipitation image of the current location's radar, "" when its site or server
// is not acceptable.
QString LatestImageUrl(const QString &directory)
{
    const LocationProfile &location = CurrentLocation();
    const QString site = RadarSite(location);
    const QString server = location[Profile::NEXRADServer];
    if (site.isEmpty() || !IsRadarServerAddress(server))
        return {};
    return server + QStringLiteral("/radar/images/") + directory + QStringLiteral("/SI.") + site
        + QStringLiteral("/latest.gif");
}

} // namespace

void MainForm::WhitenMarker(QFrame &marker)
{
    // A style sheet set anew polishes the marker again, even when it is the same: set it only
    // where the marker has another colour.
    static const QString White = QStringLiteral("background-color: #ffffff;");
    if (marker.styleSheet() != White)
        marker.setStyleSheet(White);
}

void MainForm::BindTimeList()
{
    // Core code that fills the time list (the latest radar image) does it through this hook.
    TimeList().Fill = [form = QPointer<MainForm>(this)](const QStringList &entries, int selected) {
        if (!form)
            return;
        form->TimeSelection->Clear();
        for (const QString &entry : entries)
            form->TimeSelection->AddItem(entry);
        SelectListEntry(*form->TimeSelection, selected);
    };
}

void MainForm::ProductSelection_Click()
{
    // Any run-time error ends the selection where it happens; what was done stays done.
    EndsSilently([this] {
        WeatherState &state = State();
        PlayerState &player = state.Player;

        // The markers carry location marks only while a forecast map shows them.
        for (QFrame *marker : ImagePoints) {
            marker->hide();
            WhitenMarker(*marker);
            marker->setEnabled(true);
        }

        const QString entry = ProductSelection->Text();
        if (entry.size() < 4)
            throw RuntimeError(QStringLiteral("no product entry: \"%1\"").arg(entry));
        player.ProductName = entry.mid(4);
        Channel->setText(entry.left(3));
        Channel->setEnabled(true);
        state.ClockValues.ChannelCounter = 0;
        TimeLabel->setText(QStringLiteral("Time"));

        const QString &name = player.ProductName;
        const bool named = name == QLatin1String("Hourly Planner") || name == QLatin1String("Weekly Planner")
            || name == QLatin1String("Reflectivity") || name == QLatin1String("1-Hour Precipitation")
            || name == QLatin1String("Total Precipitation") || name == QLatin1String("Historical Conditions");
        player.LocalRadarView = NationalButton->Visible() ? True : False;
        if (named)
            ShowNamedProduct();
        else if (!ShowCatalogueProduct())
            return; // a web page keeps its controls disabled
        CommonProductEnd();
    });
}

void MainForm::ShowNamedProduct()
{
    PlayerState &player = State().Player;
    const QString &name = player.ProductName;
    auto title = [this, &name] { ProductTitle->setText(name + QLatin1Char(' ') + TimeSelection->Text()); };
    auto showPage = [this] { Display2->show(); Display1->hide(); };
    auto showImage = [this] { Display2->hide(); Display1->show(); };

    if (name == QLatin1String("Hourly Planner")) {
        SetTickerHourIndex();
        SetHourIndex();
        TimeSelection->Clear();
        for (const QString &label : PlannerPeriodTimes())
            TimeSelection->AddItem(label);
        // The planner's page is laid out in a turn of the event loop of its own, and shown in
        // the next.
        LetEventLoopTurn();
        SelectListEntry(*TimeSelection, 0);
        LetEventLoopTurn();
        player.FrameOffset = 0;
        player.TimeIndexMax = StopHourIndex();
        showPage();
        title();
        SetProductButtons(*this, ProductButtonRow::HourlyPlanner);
    } else if (name == QLatin1String("Weekly Planner")) {
        WeatherPlannerWeekly(*Display2, *TimeSelection, *ProgressBar);
        SelectListEntry(*TimeSelection, 0);
        player.FrameOffset = 0;
        player.TimeIndexMax = 0;
        showPage();
        ProductTitle->setText(name);
        SetProductButtons(*this, ProductButtonRow::WeeklyPlanner);
    } else if (name == QLatin1String("Reflectivity")) {
        Display1->SetZoom(1.0);
        DownloadNexradImages(1);
        NexradLoad(QStringLiteral("nexr"), CurrentLocation()[Profile::NEXRADLocation].toLower());
        player.FrameOffset = 0;
        player.TimeIndexMax = TimeSelection->ListCount() - 1;
        showImage();
        title();
        // NexradLoad has set the buttons.
    } else if (name == QLatin1String("Historical Conditions")) {
        DownloadHistoricalConditions();
        TimeSelection->Clear();
        TimeSelection->AddItem(QStringLiteral("Last 48 Hours"));
        SelectListEntry(*TimeSelection, 0);
        player.FrameOffset = 0;
        player.TimeIndexMax = StopHourIndex();
        // A page that could not be written leaves the view as it was.
        Display2->OpenFile(State().AppPath + QStringLiteral("/temp/historical.htm"));
        showPage();
        title();
        SetProductButtons(*this, ProductButtonRow::Historical);
    } else {
        // "1-Hour Precipitation" and "Total Precipitation".
        const bool oneHour = name == QLatin1String("1-Hour Precipitation");
        if (oneHour)
            SetProductButtons(*this, ProductButtonRow::Precipitation);
        Display1->SetZoom(1.0);
        ShowLatestImage(LatestImageUrl(oneHour ? QStringLiteral("DS.78ohp") : QStringLiteral("DS.80stp")));
        player.FrameOffset = 0;
        player.TimeIndexMax = TimeSelection->ListCount() - 1;
        showImage();
        title();
        SetProductButtons(*this, ProductButtonRow::Precipitation);
    }
    Legend->hide();
}

bool MainForm::ShowCatalogueProduct()
{
    WeatherState &state = State();
    PlayerState &player = state.Player;
    if (player.ProductName == QLatin1String("Wayline by Road"))
        TimeLabel->setText(QStringLiteral("Departure Time"));
    TimeSelection->Clear();

    const CatalogueEntry product = ReadCatalogueEntry(state.ProductCatalogueText, ProductSelection->ListIndex());
    const LocationProfile &location = CurrentLocation();
    double X = 0;
    double Y = 0;
    LatLongToXY(NumericValue(location[Profile::Longitude]), NumericValue(location[Profile::Latitude]), X, Y);
    GetSectorID(1, X, Y);

    if (product.Code == QLatin1String("url")) {
        LocationLabel->setEnabled(false);
        LocationSelection->setEnabled(false);
        TimeSelection->AddItem(QString());
        SelectListEntry(*TimeSelection, 0);
        ProductTitle->setEnabled(false);
        TimeSelection->setEnabled(false);
        TimeLabel->setEnabled(false);
        // Only web addresses are opened; anything else leaves an empty page.
        if (!Display2->OpenUrl(product.File))
            Display2->SetText(QString());
        Display2->show();
        Display1->hide();
        SetProductButtons(*this, ProductButtonRow::WebPage);
        Legend->hide();
        return false;
    }

    if (ListTimesByCode(product.Code, product.Period, [this](const QString &t) { TimeSelection->AddItem(t); }))
        SelectListEntry(*TimeSelection, 0);
    Display2->hide();
    Display1->show();
    ProductTitle->setText(player.ProductName + QLatin1Char(' ') + TimeSelection->Text());

    if (player.LocalRadarView.isEmpty() || player.LocalRadarView == True) {
        SetProductButtons(*this, ProductButtonRow::LocalView);
        player.LocalRadarView = True;
    } else {
        SetProductButtons(*this, ProductButtonRow::NationalView);
        player.LocalRadarView = False;
    }
    ShowLegend(product.File);
    return true;
}

void MainForm::ShowLegend(const QString &File)
{
    // Fetched once from the file server when the legends folder lacks it; a failed fetch
    // writes nothing, so it is tried again at the next selection.
    const QString path = LegendPath(File);
    if (!path.isEmpty() && !QFile::exists(path))
        HttpGetText(LegendUrl(File), FileTarget{path});
    if (path.isEmpty() || !QFile::exists(path)) {
        Legend->hide();
        return;
    }
    const QImage picture = ReadBoundedPicture(path);
    if (picture.isNull())
        throw RuntimeError(QStringLiteral("missing picture %1").arg(path));
    Legend->setPixmap(QPixmap::fromImage(picture));
    Legend->setVisible(NumericValue(State().LegendFlag) == 0);
}

void MainForm::CommonProductEnd()
{
    LocationLabel->setEnabled(true);
    LocationSelection->setEnabled(true);
    ProductTitle->setEnabled(true);
    TimeSelection->setEnabled(true);
    TimeLabel->setEnabled(true);
    Display1->SetZoom(1.0);
}
