// The image loop player: Play, Stop, Back and Next, the loop timer's tick, the locking of the
// selection lists while the loop plays, and the download line in the title box. Each step
// selects an entry of the time list, whose handler shows that time's frame, so frames are
// read one at a time as they come up.

#include "player/MainForm.h"

#include "core/IconPath.h"
#include "core/RuntimeError.h"
#include "core/WeatherState.h"
#include "platform/HttpClient.h"
#include "platform/widgets/DropDownList.h"
#include "platform/widgets/ProgressBar.h"
#include "platform/widgets/WidgetActions.h"
#include "player/Lists.h"
#include "player/LoopPlayer.h"
#include "player/PictureButton.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace {

QString PicturePath(const ButtonSetting &setting)
{
    return setting.Picture.isEmpty() ? QString() : IconPath(setting.Picture);
}

} // namespace

void MainForm::ConnectLoopPlayer()
{
    ConnectClick(PlayButton, &MainForm::PlayButton_Click);
    ConnectClick(StopButton, &MainForm::StopButton_Click);
    ConnectClick(BackButton, &MainForm::BackButton_Click);
    ConnectClick(NextButton, &MainForm::NextButton_Click);
    // A loop step is an action too: held while another runs, and dropped if Stop came first.
    connect(ImageForwardTimer, &QTimer::timeout, this, [this] {
        RunTickAction(*ImageForwardTimer, [this] { EndsSilently([this] { ImageForwardTimer_Timer(); }); });
    });
    connect(HttpData, &HttpClient::Progress, this, &MainForm::HttpData_Progress);
}

void MainForm::SetLoopButtons(const LoopButtons &buttons)
{
    PlayButtonState(buttons.Play.Enabled, buttons.Play.Visible, PicturePath(buttons.Play));
    StopButtonState(buttons.Stop.Enabled, buttons.Stop.Visible, PicturePath(buttons.Stop));
    BackButtonState(buttons.Back.Enabled, buttons.Back.Visible, PicturePath(buttons.Back));
    NextButtonState(buttons.Next.Enabled, buttons.Next.Visible, PicturePath(buttons.Next));
}

void MainForm::WriteLoopTitle()
{
    ProductTitle->setText(LoopTitleLine(State().Player.ProductName, TimeSelection->Text()));
}

void MainForm::PlayButton_Click()
{
    // A product of one time has nothing to play; neither has an empty time list, whose
    // loop interval could not be worked out.
    if (State().Player.TimeIndexMax <= 0 || TimeSelection->ListCount() == 0)
        return;
    ProgressBar->SetBarColour(PlayingBarColour);
    SetLoopButtons(PlayingLoopButtons());
    SelectionDisable();
    ImageForwardTimer->setInterval(LoopInterval(State().Player.ProductName, TimeSelection->ListCount()));
    // The first step comes one interval from now; the selection stays where it is.
    ImageForwardTimer->start();
}

void MainForm::StopButton_Click()
{
    ProgressBar->SetBarColour(StoppedBarColour);
    SetLoopButtons(StoppedLoopButtons());
    SelectionEnable();
    // The selection and the frame stay those the loop showed last.
    ImageForwardTimer->stop();
}

void MainForm::BackButton_Click()
{
    ProgressBar->SetBarColour(StoppedBarColour);
    if (State().Player.TimeIndexMax <= 0)
        return;
    ImageForwardTimer->stop();
    SelectListEntry(*TimeSelection, BackIndex(TimeSelection->ListIndex()));
    WriteLoopTitle();
}

void MainForm::NextButton_Click()
{
    ProgressBar->SetBarColour(StoppedBarColour);
    if (State().Player.TimeIndexMax <= 0)
        return;
    ImageForwardTimer->stop();
    SelectListEntry(*TimeSelection, NextIndex(TimeSelection->ListIndex(), TimeSelection->ListCount()));
    WriteLoopTitle();
}

void MainForm::ImageForwardTimer_Timer()
{
    // Qt delivers no tick of this timer while this handler still runs (a frame download
    // inside it runs a nested event loop), so one step never overtakes another.
    SelectListEntry(*TimeSelection, NextIndex(TimeSelection->ListIndex(), TimeSelection->ListCount()));
    WriteLoopTitle();
}

void MainForm::SelectionDisable()
{
    CategorySelection->setEnabled(false);
    LocationSelection->setEnabled(false);
    ProductSelection->setEnabled(false);
    TimeSelection->setEnabled(false);
}

void MainForm::SelectionEnable()
{
    CategorySelection->setEnabled(true);
    LocationSelection->setEnabled(true);
    ProductSelection->setEnabled(true);
    TimeSelection->setEnabled(true);
}

void MainForm::HttpData_Progress(qint64 Received, qint64 Total)
{
    if (const auto line = DownloadProgressLine(Received, Total))
        ProductTitle->setText(*line);
}
