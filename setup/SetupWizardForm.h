#pragma once
// The setup wizard "Skyvane Setup Wizard": nine step frames on top of each other, one shown at
// a time, and the Cancel, Back and Next buttons with the status line between them. It runs
// in three modes: the first run (welcome, e-mail, location, verification, alert choices,
// title), adding a location (from the location frame on) and editing a stored one (its alert
// choices and title only). Next checks the frame it leaves; on the title frame it reads
// "Done" and stores the location. The window is made once and only hidden between uses;
// the window manager's close button acts as Cancel, and Cancel also ends a lookup that waits
// for the server. Each frame opens with the cursor in its first input, and Enter presses Next
// (Done on the last frame), or the button that has the focus.

#include "setup/AlertChoices.h"
#include "setup/LocationLookup.h"
#include "setup/WizardCompletion.h"

#include <QWidget>
#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class WizardIcon;

class SetupWizardForm : public QWidget
{
    Q_OBJECT
public:
    static constexpr int ClientWidth = 465;
    static constexpr int ClientHeight = 218;
    static constexpr int FrameCount = 9;

    explicit SetupWizardForm(QWidget *parent = nullptr);
    ~SetupWizardForm() override;

    // The program's one wizard, made (hidden) on first use and never destroyed.
    static SetupWizardForm &Instance();
    // True once Instance() made it.
    static bool Exists();

    // --- What the wizard holds between its uses --------------------------------------
    LocationRecord LocationData;
    int CurrentFrame = 0;
    SetupWizardMode WizardMode = SetupWizardMode::FirstRun;
    int EditIndex = 0;
    int LookupResult = 0;
    WizardRun Run;

    // --- Controls ---------------------------------------------------------------------
    std::array<QWidget *, FrameCount> SetupFrame{};
    QPushButton *CancelButton = nullptr;
    QLineEdit *Status = nullptr;
    QPushButton *BackButton = nullptr;
    QPushButton *NextButton = nullptr;

    // Frame 0, welcome.
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    // Frame 1, e-mail address.
    QLabel *Label31 = nullptr;
    QLabel *Label30 = nullptr;
    QLineEdit *EmailAddress1 = nullptr;
    QLabel *Label40 = nullptr;
    QLineEdit *EmailAddress2 = nullptr;
    QCheckBox *EmailOptionValue = nullptr;
    // Frame 2, location entry.
    QLabel *Label5 = nullptr;
    QRadioButton *ZipCodeOption = nullptr;
    QLineEdit *ZipCodeInput = nullptr;
    QRadioButton *CityStateOption = nullptr;
    QLineEdit *CityInput = nullptr;
    QLabel *Label7 = nullptr;
    QComboBox *StateInput = nullptr;
    // Frame 3, verification.
    QLabel *Label8 = nullptr;
    QLabel *Label9 = nullptr;
    QLabel *ZipCodeResult = nullptr;
    QLabel *CityStateResult = nullptr;
    QLabel *CountyResult = nullptr;
    QLabel *AreaCodeResult = nullptr;
    QLabel *TimeZoneResult = nullptr;
    QLabel *LatitudeResult = nullptr;
    QLabel *LongitudeResult = nullptr;
    // Frames 4 to 7, alert choices: the headings, the questions and the footnotes.
    QLabel *Label12 = nullptr;
    QLabel *Label21 = nullptr;
    QLabel *Label24 = nullptr;
    QLabel *Label48 = nullptr;
    QLabel *Label11 = nullptr;
    QLabel *Label19 = nullptr;
    QLabel *NWSLabel = nullptr;
    QLabel *Personal1Label = nullptr;
    QLabel *Personal2Label = nullptr;
    QLabel *Personal3Label = nullptr;
    std::array<QCheckBox *, AlertBoxCount> AlertBoxes{};
    std::array<QComboBox *, ThresholdListCount> ThresholdLists{};
    WizardIcon *TornadoButton = nullptr;
    WizardIcon *ThunderstormButton = nullptr;
    WizardIcon *FloodButton = nullptr;
    WizardIcon *PersonalAlertButton = nullptr;
    // Frame 8, title.
    QLabel *LocationTitleHeader = nullptr;
    QLabel *LocationTitleMessage = nullptr;
    QLabel *Label22 = nullptr;
    QLineEdit *TitleResult = nullptr;

    QCheckBox *Box(AlertBox box) const { return AlertBoxes[static_cast<size_t>(box)]; }
    QComboBox *List(ThresholdList list) const { return ThresholdLists[static_cast<size_t>(list)]; }

    // --- Operations -------------------------------------------------------------------
    // Opens the wizard for a new location: NewIndex 0 in first-run mode, any other value in
    // add mode. Nothing happens while a Next or Done of the wizard is still running.
    void AddLocation(int NewIndex);
    // Opens the wizard on stored slot Index, to change its choices and title. An index
    // outside the slots in use opens nothing.
    void EditLocation(int Index);
    // Hides every frame, then shows frame Frame.
    void ShowFrame(int Frame);
    // The step engine behind Next: the checks of the frame being left and the advance, or
    // Done on the title frame.
    void NextScreen();
    // The lookup of frame 2's zip code or city and state into Record; 1 when found, else 0.
    int SearchLocationDatabase(LocationRecord &Record);

    void NextButton_Click();
    void BackButton_Click();
    void CancelButton_Click();
    // Cancel as the button and the window's close button give it: a hanging lookup ends at
    // once, and CancelButton_Click runs as an action.
    void CancelClicked();
    void ZipCodeOption_Click();
    void CityStateOption_Click();

    // Frames 4 to 7: the pictures of the icons and the delivery boxes' states. An empty text
    // leaves its property; a picture that cannot be read shows no picture.
    void TornadoButtonState(const QString &Enabled, const QString &Visible, const QString &Picture);
    void ThunderstormButtonState(const QString &Enabled, const QString &Visible, const QString &Picture);
    void FloodButtonState(const QString &Enabled, const QString &Visible, const QString &Picture);
    void PersonalButtonState(const QString &Enabled, const QString &Visible, const QString &Picture);
    void NWSEnable();
    void NWSDisable();
    void SKYVEnable();
    void SKYVDisable();
    // The rules run by the boxes' clicks.
    void NWSPair_Click(int Pair);
    void SKYVPersonalAlert_Click();
    void Threshold_Click(ThresholdList List);

    // Every control to its default (first run and add), or to a stored location (edit).
    void ResetWizard();
    void LoadLocation(int Loc);

    // The alert controls' states, as Done stores them.
    AlertChoices Choices() const;

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void BuildButtonRow();
    void BuildWelcomeFrame();
    void BuildEmailFrame();
    void BuildLocationFrame();
    void BuildVerificationFrame();
    void BuildNWSFrame();
    void BuildPersonalFrame();
    void BuildThresholdFrame();
    void BuildPrecipitationFrame();
    void BuildTitleFrame();
    QCheckBox *AddBox(QWidget *frame, AlertBox box, const QString &caption, int x, int y, int width);

    // Frame 2's checks and lookup; false when the frame must stay.
    bool LocationFrameNext();
    // Done: reads the frames and runs the finishing work.
    void Done();
    // Cancel, Back and Next together.
    void SetButtonsEnabled(bool Enabled);
    void SetStatusText(const QString &Text);
    void ShowPlaceTexts(const QString &Place);
    void ShowVerification(const VerificationTexts &texts);
    void ShowChoices(const AlertChoices &choices);
    void OpenWindow();
    // The control that takes the keyboard when frame Frame opens: its first input, or Next on
    // a frame with nothing to fill in.
    QWidget *FirstInput(int Frame) const;
    void FocusFirstInput(int Frame);

    // True while a Next or Done runs (its transfers let other events in meanwhile).
    bool m_busy = false;
    // While the lookup waits for its reply, Cancel may run: it aborts the lookup, whose Next
    // then ends without a word.
    bool m_lookupRunning = false;
    bool m_lookupCancelled = false;
    LookupOutcome m_lookupOutcome = LookupOutcome::NotFound;
    bool m_centred = false;
};
