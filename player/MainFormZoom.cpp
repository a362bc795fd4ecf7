// The map view's buttons: the local and national maps, zoom in, out, by area and back, the
// recentring on the current location after each step, and the legend's toggle.

#include "player/MainForm.h"

#include "core/IconPath.h"
#include "core/Numbers.h"
#include "core/RuntimeError.h"
#include "core/WeatherState.h"
#include "platform/widgets/DropDownList.h"
#include "platform/widgets/ImageView.h"
#include "platform/widgets/WidgetActions.h"
#include "player/MapProjection.h"
#include "player/MapZoom.h"
#include "player/PictureButton.h"

#include <QLabel>
#include <QLineEdit>

namespace {

const LocationProfile &CurrentLocation()
{
    // Checked before the array is read, so a bad index raises an error naming the table. The
    // result refers into the shared state and is no copy.
    CheckIndex(State().LocationIndex, LocationSlots, "LocationProfiles");
    return State().LocationProfiles[State().LocationIndex];
}

// The current location's map point.
void LocationXY(double &X, double &Y)
{
    const LocationProfile &location = CurrentLocation();
    // Longitude goes first, despite the function's name. The profile keeps both as text, hence the
    // conversion.
    LatLongToXY(NumericValue(location[Profile::Longitude]), NumericValue(location[Profile::Latitude]), X, Y);
}

QString TrueFalse(bool value)
{
    // LocalRadarView is kept as text, so the flag is stored as one of these two words.
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

// Meant to run once per window: a second run would connect the legend's press again, and two
// toggles would cancel out.
void MainForm::ConnectViewButtons()
{
    ConnectClick(LocalButton, &MainForm::LocalButton_Click);
    ConnectClick(NationalButton, &MainForm::NationalButton_Click);
    ConnectClick(AreaZoomButton, &MainForm::AreaZoomButton_Click);
    ConnectClick(ZoomInButton, &MainForm::ZoomInButton_Click);
    ConnectClick(ZoomOutButton, &MainForm::ZoomOutButton_Click);
    ConnectClick(ResetButton, &MainForm::ResetButton_Click);
    connect(LegendButton, &PictureButton::MouseDown, this, [this](int Button, int Shift, float X, float Y) {
        // The outer lambda copies the arguments, so it stays valid even if it runs after the
        // signal handler has returned. The inner one can use references because it is used up
        // within the outer call.
        RunClickAction(*LegendButton, [=, this] { EndsSilently([&] { LegendButton_MouseDown(Button, Shift, X, Y); }); });
    });
}

// Applies the entries in order. A button the settings do not mention keeps its present state.
void MainForm::SetViewButtons(const ViewButtonSettings &settings)
{
    for (const ViewButtonSetting &entry : settings) {
        const ButtonSetting &s = entry.Setting;
        // An empty picture name stays empty and is not turned into an icon path.
        const QString picture = s.Picture.isEmpty() ? QString() : IconPath(s.Picture);
        switch (entry.Button) {
        case ViewButton::Local: LocalButtonState(s.Enabled, s.Visible, picture); break;
        case ViewButton::National: NationalButtonState(s.Enabled, s.Visible, picture); break;
        case ViewButton::ZoomIn: ZoomInButtonState(s.Enabled, s.Visible, picture); break;
        case ViewButton::ZoomOut: ZoomOutButtonState(s.Enabled, s.Visible, picture); break;
        case ViewButton::AreaZoom: AreaZoomButtonState(s.Enabled, s.Visible, picture); break;
        case ViewButton::Reset: ResetButtonState(s.Enabled, s.Visible, picture); break;
        }
    }
}

void MainForm::WriteViewTitle()
{
    ProductTitle->setText(State().Player.ProductName + QLatin1Char(' ') + TimeSelection->Text());
}

void MainForm::LocalButton_Click()
{
    // Has to come first, because LocalRadarView is read back from the National button's visibility
    // just below.
    SetViewButtons(LocalViewButtons());
    // The local view: the National button is the one shown. Zoom and mouse mode stay.
    State().Player.LocalRadarView = TrueFalse(NationalButton->Visible());
    double X = 0, Y = 0;
    LocationXY(X, Y);
    // The sector is chosen before the frames are loaded. LoadProductFrames ends silently on a
    // run-time error, so the title is written even when no new frame could be shown.
    GetSectorID(1, X, Y);
    LoadProductFrames();
    WriteViewTitle();
}

void MainForm::NationalButton_Click()
{
    SetViewButtons(NationalViewButtons());
    State().Player.LocalRadarView = TrueFalse(NationalButton->Visible());
    // The national map depends on no location, so zeros stand in the place of the map point that
    // LocalButton_Click works out.
    GetSectorID(2, 0, 0);
    LoadProductFrames();
    WriteViewTitle();
    // The whole national map, without recentring.
    Display1->SetMouseMode(NormalMouseMode);
    Display1->SetZoom(NoZoom);
}

void MainForm::AreaZoomButton_Click()
{
    SetViewButtons(AreaZoomButtons());
    // The view zooms to the rectangle the user drags by itself.
    Display1->SetMouseMode(RectangleZoomMouseMode);
}

void MainForm::ZoomInButton_Click()
{
    SetViewButtons(ZoomInButtons());
    // Ends a rectangle mode left on by the area zoom button.
    Display1->SetMouseMode(NormalMouseMode);
    // The new zoom must be set before Recentre, which reads it back through Display1Geometry to
    // work out the scroll position.
    Display1->SetZoom(ZoomedIn(Display1->Zoom()));
    Recentre();
}

void MainForm::ZoomOutButton_Click()
{
    SetViewButtons(ZoomOutButtons());
    Display1->SetMouseMode(NormalMouseMode);
    Display1->SetZoom(ZoomedOut(Display1->Zoom()));
    // Tests the zoom as the view now reports it. At the limit the view returns to NoZoom, and the
    // second set of buttons must follow the first so that its settings win.
    if (AtLowerZoomLimit(Display1->Zoom())) {
        Display1->SetZoom(NoZoom);
        SetViewButtons(LowerZoomLimitButtons());
    }
    Recentre();
}

void MainForm::ResetButton_Click()
{
    Display1->SetZoom(NoZoom);
    Display1->SetMouseMode(NormalMouseMode);
    SetViewButtons(ResetButtons());
    Recentre();
}

void MainForm::Recentre()
{
    // Radar pictures and catalogue maps place a location differently, so the category decides
    // which calculation is used.
    if (CategorySelection->Text() == NexradCategory)
        NEXRADZoom();
    else
        ImageZoom();
}

ViewGeometry MainForm::Display1Geometry() const
{
    // Picture size first, then view size, then zoom. The values are a snapshot, so take them after
    // any zoom change.
    return {Display1->ImageWidth(), Display1->ImageHeight(), Display1->width(), Display1->height(), Display1->Zoom()};
}

void MainForm::NEXRADZoom()
{
    const LocationProfile &location = CurrentLocation();
    // Needs the radar site's coordinates besides the location's own, while ImageZoom works from
    // the location's map point and the player state.
    const ScrollPosition scroll = NexradCentre(
        Display1Geometry(), NumericValue(location[Profile::Longitude]), NumericValue(location[Profile::Latitude]),
        NumericValue(location[Profile::NEXRADLongitude]), NumericValue(location[Profile::NEXRADLatitude]));
    Display1->SetScrollX(scroll.ScrollX);
    Display1->SetScrollY(scroll.ScrollY);
}

void MainForm::ImageZoom()
{
    double X = 0, Y = 0;
    LocationXY(X, Y);
    const ScrollPosition scroll = MapCentre(Display1Geometry(), X, Y, State().Player);
    Display1->SetScrollX(scroll.ScrollX);
    Display1->SetScrollY(scroll.ScrollY);
}

void MainForm::LegendButton_MouseDown(int, int, float, float)
{
    // The release shows the plain picture again; the toggle happens on the press.
    LegendButtonState(QString(), QString(), IconPath(QStringLiteral("legendr.gif")));
    // Yields the new flag and the matching visibility together. The flag is stored so that the
    // next press toggles from it and the two stay in step.
    const LegendToggle toggle = ToggledLegend(State().LegendFlag);
    State().LegendFlag = toggle.LegendFlag;
    Legend->setVisible(toggle.LegendVisible);
}
