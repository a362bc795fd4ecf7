// Shows each frame of the setup wizard with long but real texts on the present X display and
// saves a PNG of each into the folder given as the first argument, so that their texts can be
// checked by eye. Settings and data go where XDG_CONFIG_HOME and XDG_DATA_HOME point; the
// caller gives it folders of its own.

#include "core/WeatherState.h"
#include "data/Resources.h"
#include "platform/widgets/ProgramFonts.h"
#include "setup/SetupWizardForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <cstdio>

namespace {

// Set once in main from the first argument, before the first Save, which puts every PNG in it.
QString g_folder;

// Grabs the window from the screen instead of rendering the widget, so the shot holds whatever the
// display shows in that rectangle, window frame included. The window must therefore be visible and
// uncovered when this is called.
void Save(QWidget &window, const QString &name)
{
    // Runs the event loop for 300 ms; without it, text and frame changes made just before the call
    // might not be painted yet.
    QTest::qWait(300);
    const QRect area = window.frameGeometry();
    // Window 0 stands for the whole screen, which is why the frame's position is passed as the
    // offset.
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    const QString file = QDir(g_folder).filePath(name + QStringLiteral(".png"));
    shot.save(file);
    std::printf("%s %dx%d\n", qPrintable(file), area.width(), area.height());
}

// Jumps straight to a frame without going through NextScreen, so the caller must fill in
// beforehand whatever the frame is to display. CurrentFrame is set too, so that a later NextScreen
// starts from the frame on view.
void Show(SetupWizardForm &wizard, int frame, const QString &caption = QStringLiteral("Next"))
{
    wizard.CurrentFrame = frame;
    wizard.ShowFrame(frame);
    wizard.NextButton->setText(caption);
}

} // namespace

int main(int argc, char *argv[])
{
    // Qt takes the options it knows out of argc and argv here, so the check below counts only what
    // is left.
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT-FOLDER\n", argv[0]);
        return 2;
    }
    g_folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(g_folder);
    LoadProgramFonts();
    std::printf("Tahoma loaded: %s\n", TahomaLoaded() ? "yes" : "no");
    // Must be set before the resources are laid out there. With XDG_DATA_HOME=/tmp/d the path is
    // /tmp/d/skyvane.
    State().AppPath = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/skyvane");
    LayOutResources(State().AppPath);

    SetupWizardForm &wizard = SetupWizardForm::Instance();
    wizard.AddLocation(0);
    Save(wizard, QStringLiteral("wizard-0-welcome"));

    wizard.NextScreen();
    wizard.EmailAddress1->setText(QStringLiteral("someone.with.a.long.name@example.com"));
    wizard.EmailAddress2->setText(QStringLiteral("someone.with.a.long.name@example.com"));
    Save(wizard, QStringLiteral("wizard-1-email"));

    Show(wizard, 2);
    wizard.CityStateOption->click();
    wizard.CityInput->setText(QStringLiteral("Salt Lake City"));
    // The state is found by its text; findText gives -1 for a missing entry, which would leave the
    // list with no selection.
    wizard.StateInput->setCurrentIndex(wizard.StateInput->findText(QStringLiteral("WY")));
    Save(wizard, QStringLiteral("wizard-2-location"));

    // The results are typed in by hand, with no lookup. They needn't describe one place: 20001
    // stands beside Oklahoma City.
    wizard.ZipCodeResult->setText(QStringLiteral("20001"));
    wizard.CityStateResult->setText(QStringLiteral("Oklahoma City, OK"));
    wizard.CountyResult->setText(QStringLiteral("District of Columbia"));
    wizard.AreaCodeResult->setText(QStringLiteral("202"));
    wizard.TimeZoneResult->setText(QStringLiteral("-10"));
    wizard.LatitudeResult->setText(QStringLiteral("-33.45"));
    wizard.LongitudeResult->setText(QStringLiteral("-112.07"));
    Show(wizard, 3);
    Save(wizard, QStringLiteral("wizard-3-verification"));

    wizard.NextScreen(); // builds the questions from the verified place
    wizard.Box(AlertBox::SevereThunderstormWarning)->click();
    wizard.Box(AlertBox::FlashFloodWatch)->click();
    wizard.Box(AlertBox::NWSAlertMessage)->click();
    Save(wizard, QStringLiteral("wizard-4-nws"));
    // A second click unticks these two boxes; NWSAlertMessage is not clicked again.
    wizard.Box(AlertBox::SevereThunderstormWarning)->click();
    wizard.Box(AlertBox::FlashFloodWatch)->click();
    Save(wizard, QStringLiteral("wizard-4-nws-cleared"));

    Show(wizard, 5);
    Save(wizard, QStringLiteral("wizard-5-personal-off"));
    wizard.Box(AlertBox::SKYVPersonalAlert)->click();
    wizard.Box(AlertBox::SKYVAlertAudio)->click();
    Save(wizard, QStringLiteral("wizard-5-personal-on"));

    Show(wizard, 6);
    wizard.Box(AlertBox::MaximumTemperature)->click();
    // The numbers are list positions counted from 0, not temperatures or speeds: 200 picks the
    // 201st entry.
    wizard.List(ThresholdList::MaximumTemperatureValue)->setCurrentIndex(200);
    wizard.Box(AlertBox::WindChill)->click();
    wizard.List(ThresholdList::WindChillValue)->setCurrentIndex(0);
    wizard.Box(AlertBox::WindSpeed)->click();
    wizard.List(ThresholdList::WindSpeedValue)->setCurrentIndex(100);
    Save(wizard, QStringLiteral("wizard-6-thresholds"));

    Show(wizard, 7);
    for (AlertBox box : {AlertBox::ChanceThunderstorm, AlertBox::ModerateSnow, AlertBox::FreezingRainSnow})
        wizard.Box(box)->click();
    Save(wizard, QStringLiteral("wizard-7-precipitation"));

    Show(wizard, 8, QStringLiteral("Done"));
    wizard.TitleResult->setText(QStringLiteral("Oklahoma City, OK"));
    wizard.Status->setText(QStringLiteral("checking personal forecast alerts"));
    Save(wizard, QStringLiteral("wizard-8-title"));
    wizard.Status->setText(QStringLiteral("verifying location...please wait"));
    // Returns to the location frame with the city and state entered earlier, and the default
    // caption replaces "Done".
    Show(wizard, 2);
    // While the lookup waits only Cancel takes a click.
    wizard.BackButton->setEnabled(false);
    wizard.NextButton->setEnabled(false);
    Save(wizard, QStringLiteral("wizard-2-verifying"));
    return 0;
}
