// The main window's picture buttons: where they sit, their pictures, their state setters, the
// press and release handlers that show the pressed picture while a button is held, and the
// alert buttons' clicks.

#include "player/MainForm.h"

#include "alerts/AlertButtons.h"
#include "core/IconPath.h"
#include "core/RuntimeError.h"
#include "platform/widgets/WidgetActions.h"
#include "player/ButtonStates.h"
#include "player/MainLoopServices.h"
#include "player/PictureButton.h"

#include <QFile>

namespace {
using Setter = void (MainForm::*)(const QString &, const QString &, const QString &);

struct ButtonSpec
{
    PictureButton *MainForm::*control;
    Setter setter;
    const char *name;
    const char *tooltip;
    const char *base;  // picture file name without state suffix and ".gif"
    int size;
    int x, y;
    bool pressShowsPressed; // a press shows base + "r"
    bool releaseShowsPlain; // a release shows the plain picture
};

constexpr int Toolbar = 25;
constexpr int Alert = 30;
constexpr int Column = 198; // the button column beside the display

const ButtonSpec Buttons[] = {
    {&MainForm::LocalButton, &MainForm::LocalButtonState, "LocalButton", "Local Map", "local", Toolbar, Column, 337, true, true},
    {&MainForm::NationalButton, &MainForm::NationalButtonState, "NationalButton", "National Map", "national", Toolbar, Column, 337, true, true},
    {&MainForm::BackButton, &MainForm::BackButtonState, "BackButton", "Previous", "back", Toolbar, Column, 46, true, true},
    {&MainForm::NextButton, &MainForm::NextButtonState, "NextButton", "Next", "next", Toolbar, Column, 84, true, true},
    {&MainForm::PlayButton, &MainForm::PlayButtonState, "PlayButton", "Play", "play", Toolbar, Column, 122, true, true},
    {&MainForm::StopButton, &MainForm::StopButtonState, "StopButton", "Stop", "stop", Toolbar, Column, 160, true, true},
    {&MainForm::ExitButton, &MainForm::ExitButtonState, "ExitButton", "Hide", "exit", Toolbar, 758, 530, true, true},
    {&MainForm::HelpButton, &MainForm::HelpButtonState, "HelpButton", "Help", "help", Toolbar, 730, 530, true, true},
    {&MainForm::MenuButton, &MainForm::MenuButtonState, "MenuButton", "Options", "menu", Toolbar, 702, 530, true, true},
    {&MainForm::ZoomInButton, &MainForm::ZoomInButtonState, "ZoomInButton", "Zoom In", "zoomin", Toolbar, Column, 198, true, true},
    {&MainForm::ZoomOutButton, &MainForm::ZoomOutButtonState, "ZoomOutButton", "Zoom Out", "zoomout", Toolbar, Column, 223, true, true},
    {&MainForm::AreaZoomButton, &MainForm::AreaZoomButtonState, "AreaZoomButton", "Area Zoom", "zmarea", Toolbar, Column, 261, true, true},
    {&MainForm::ResetButton, &MainForm::ResetButtonState, "ResetButton", "Reset", "reset", Toolbar, Column, 299, true, true},
    // The legend's press belongs to the legend toggle, which shows "legendr.gif" itself.
    {&MainForm::LegendButton, &MainForm::LegendButtonState, "LegendButton", "Picture in Picture", "legend", Toolbar, Column, 375, false, true},
    {&MainForm::PersonalAlertButton, &MainForm::PersonalButtonState, "PersonalAlertButton", "Personal Alert", "personal", Alert, 130, 21, false, false},
    {&MainForm::FloodButton, &MainForm::FloodButtonState, "FloodButton", "Flash Flood Warning", "flood", Alert, 85, 21, false, false},
    {&MainForm::ThunderstormButton, &MainForm::ThunderstormButtonState, "ThunderstormButton", "Severe Thunderstorm Warning", "tstorm", Alert, 53, 21, false, false},
    {&MainForm::TornadoButton, &MainForm::TornadoButtonState, "TornadoButton", "Tornado Warning", "tornado", Alert, 21, 21, false, false},
};

QString PictureFile(const char *base, const char *suffix)
{
    return IconPath(QLatin1String(base) + QLatin1String(suffix) + QStringLiteral(".gif"));
}
}

void MainForm::CreateButtons()
{
    for (const ButtonSpec &spec : Buttons) {
        auto *button = new PictureButton(this);
        button->setObjectName(QLatin1String(spec.name));
        button->setToolTip(QLatin1String(spec.tooltip));
        button->setGeometry(spec.x, spec.y, spec.size, spec.size);
        // The design picture: the plain one, when the icons are in place. An alert button
        // starts greyed out with its disabled picture: no alert is known until the first check,
        // and a check that has no location to ask about never sets it.
        const bool alertButton = spec.size == Alert;
        const QString design = PictureFile(spec.base, alertButton ? "d" : "");
        if (QFile::exists(design))
            (void)button->LoadPicture(design);
        if (alertButton)
            button->setEnabled(false);
        this->*spec.control = button;

        const Setter setter = spec.setter;
        const char *base = spec.base;
        // Handlers: a missing picture ends them silently.
        if (spec.pressShowsPressed) {
            connect(button, &PictureButton::MouseDown, this, [this, setter, base] {
                EndsSilently([&] { (this->*setter)(QString(), QString(), PictureFile(base, "r")); });
            });
        }
        if (spec.releaseShowsPlain) {
            connect(button, &PictureButton::MouseUp, this, [this, setter, base] {
                EndsSilently([&] { (this->*setter)(QString(), QString(), PictureFile(base, "")); });
            });
        }
    }
    // Local and National share one place; the national view is the one offered first.
    LocalButton->hide();

    // The alert buttons stop or replay their scrolls (alerts); each handler ends silently.
    const auto alertClick = [this](PictureButton *button, void (*handler)(MainLoopServices &)) {
        connect(button, &PictureButton::Click, this, [button, handler] {
            RunClickAction(*button, [handler] {
                if (MainLoopServices *services = ProgramServices())
                    handler(*services);
            });
        });
    };
    alertClick(TornadoButton, &TornadoButton_Click);
    alertClick(ThunderstormButton, &ThunderstormButton_Click);
    alertClick(FloodButton, &FloodButton_Click);
    alertClick(PersonalAlertButton, &PersonalAlertButton_Click);

    // The menu only shows what may be chosen: it pops up at once, also while a download
    // waits, and what is chosen in it is an action of its own.
    connect(MenuButton, &PictureButton::Click, this, &MainForm::MenuButton_Click);
    ConnectClick(HelpButton, &MainForm::HelpButton_Click);
    ConnectClick(ExitButton, &MainForm::ExitButton_Click);
}

void MainForm::ConnectClick(PictureButton *button, void (MainForm::*handler)())
{
    connect(button, &PictureButton::Click, this, [this, button, handler] {
        // No run-time error may leave an event handler: it ends silently here.
        RunClickAction(*button, [this, handler] { EndsSilently([&] { (this->*handler)(); }); });
    });
}

void MainForm::LocalButtonState(const QString &Enabled, const QString &Visible, const QString &Picture)
{
    ApplyButtonState(*LocalButton, Enabled, Visible, Picture);
}
void MainForm::NationalButtonState(const QString &Enabled, const QString &Visible, const QString &Picture)
{
    ApplyButtonState(*NationalButton, Enabled, Visible, Picture);
}
void MainForm::BackButtonState(const QString &Enabled, const QString &Visible, const QString &Picture)
{
    ApplyButtonState(*BackButton, Enabled, Visible, Picture);
}
void MainForm::NextButtonState(const QString &Enabled, const QString &Visible, const QString &Picture)
{
    ApplyButtonState(*NextButton, Enabled, Visible, Picture);
}
void MainForm::PlayButtonState(const QString &Enabled, const QString &Visible, const QString &Picture)
{
    ApplyButtonState(*PlayButton, Enabled, Visible, Picture);
}
void MainForm::StopButtonState(const QString &Enabled, const QString &Visible, const QString &Picture)
{
    ApplyButtonState(*StopButton, Enabled, Visible, Picture);
}
void MainForm::ExitButtonState(const QString &Enabled, const QString &Visible, const QString &Picture)
{
    ApplyButtonState(*ExitButton, Enabled, Visible, Picture);
}
void MainForm::HelpButtonState(const QString &Enabled, const QString &Visible, const QString &Picture)
{
    ApplyButtonState(*HelpButton, Enabled, Visible, Picture);
}
void MainForm::MenuButtonState(const QString &Enabled, const QString &Visible, const QString &Picture)
{
    ApplyButtonState(*MenuButton, Enabled, Visible, Picture);
}
void MainForm::ZoomInButtonState(const QString &Enabled, const QString &Visible, const QString &Picture)
{
    ApplyButtonState(*ZoomInButton, Enabled, Visible, Picture);
}
void MainForm::ZoomOutButtonState(const QString &Enabled, const QString &Visible, const QString &Picture)
{
    ApplyButtonState(*ZoomOutButton, Enabled, Visible, Picture);
}
void MainForm::AreaZoomButtonState(const QString &Enabled, const QString &Visible, const QString &Picture)
{
    ApplyButtonState(*AreaZoomButton, Enabled, Visible, Picture);
}
void MainForm::ResetButtonState(const QString &Enabled, const QString &Visible, const QString &Picture)
{
    ApplyButtonState(*ResetButton, Enabled, Visible, Picture);
}
void MainForm::LegendButtonState(const QString &Enabled, const QString &Visible, const QString &Picture)
{
    ApplyButtonState(*LegendButton, Enabled, Visible, Picture);
}
void MainForm::PersonalButtonState(const QString &Enabled, const QString &Visible, const QString &Picture)
{
    ApplyButtonState(*PersonalAlertButton, Enabled, Visible, Picture);
}
void MainForm::FloodButtonState(const QString &Enabled, const QString &Visible, const QString &Picture)
{
    ApplyButtonState(*FloodButton, Enabled, Visible, Picture);
}
void MainForm::ThunderstormButtonState(const QString &Enabled, const QString &Visible, const QString &Picture)
{
    ApplyButtonState(*ThunderstormButton, Enabled, Visible, Picture);
}
void MainForm::TornadoButtonState(const QString &Enabled, const QString &Visible, const QString &Picture)
{
    ApplyButtonState(*TornadoButton, Enabled, Visible, Picture);
}
