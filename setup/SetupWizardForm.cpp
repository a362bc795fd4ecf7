#include "setup/SetupWizardForm.h"

#include "core/ProgramHooks.h"
#include "core/RuntimeError.h"
#include "core/WeatherState.h"
#include "platform/widgets/WidgetActions.h"
#include "platform/widgets/WindowSurface.h"
#include "player/MainLoopServices.h"
#include "setup/SystemOptions.h"

#include <QCheckBox>
#include <algorithm>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>

namespace {

SetupWizardForm *g_wizard = nullptr;

const QString NotFoundMessage =
    QStringLiteral("ERROR: The location you requested was not found in the Skyvane database.");
const QString UnreachableMessage = QStringLiteral(
    "ERROR: The Skyvane location service could not be reached. Please check your internet connection and try "
    "again.");
const QString DuplicateZipMessage =
    QStringLiteral("ERROR: Duplicate zip code detected. This zip code already used as a location.");
const QString DuplicateCityMessage =
    QStringLiteral("ERROR: Duplicate city detected. This city already used as a location.");
const QString CompletionMessage = QStringLiteral(
    "You have completed all steps to add the following location to your Skyvane Profile. You may change this "
    "title to a personal reference, such as \"My House\". Click DONE to add the location or BACK to make any "
    "necessary changes.");

void Refuse(const QString &message)
{
    MsgBox(message, MsgBoxButtons::OKOnly, MsgBoxIcon::Critical);
}

// The frames a mode starts on and that Back goes down to.
int BackMinimum(SetupWizardMode mode)
{
    switch (mode) {
    case SetupWizardMode::FirstRun: return 1;
    case SetupWizardMode::Add: return 2;
    case SetupWizardMode::Edit: break;
    }
    return 4;
}

} // namespace

SetupWizardForm::SetupWizardForm(QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Skyvane Setup Wizard"));
    setFixedSize(ClientWidth, ClientHeight);
    for (int i = 0; i < FrameCount; ++i) {
        auto *frame = new QWidget(this);
        frame->setObjectName(QStringLiteral("SetupFrame%1").arg(i));
        frame->setGeometry(0, 0, ClientWidth, 177);
        frame->hide();
        SetupFrame[static_cast<size_t>(i)] = frame;
    }
    BuildWelcomeFrame();
    BuildEmailFrame();
    BuildLocationFrame();
    BuildVerificationFrame();
    BuildNWSFrame();
    BuildPersonalFrame();
    BuildThresholdFrame();
    BuildPrecipitationFrame();
    BuildTitleFrame();
    BuildButtonRow();
    ShowFrame(0);
}

SetupWizardForm::~SetupWizardForm()
{
    if (g_wizard == this)
        g_wizard = nullptr;
}

SetupWizardForm &SetupWizardForm::Instance()
{
    if (!g_wizard)
        g_wizard = new SetupWizardForm;
    return *g_wizard;
}

bool SetupWizardForm::Exists()
{
    return g_wizard != nullptr;
}

void SetupWizardForm::BuildButtonRow()
{
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setGeometry(8, 184, 73, 25);
    Status = new QLineEdit(this);
    Status->setObjectName(QStringLiteral("Status"));
    Status->setGeometry(88, 184, 201, 25);
    Status->setReadOnly(true);
    Status->setFocusPolicy(Qt::NoFocus);
    QPalette palette = Status->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    palette.setColor(QPalette::Text, Qt::blue);
    Status->setPalette(palette);
    BackButton = new QPushButton(QStringLiteral("Back"), this);
    BackButton->setGeometry(296, 184, 73, 25);
    NextButton = new QPushButton(QStringLiteral("Next"), this);
    NextButton->setGeometry(384, 184, 73, 25);
    // The buttons' clicks are actions: one made while another action runs (the lookup's or
    // Done's downloads, an update tick) runs once that one has ended, if the button is still
    // there to click then.
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelClicked(); });
    connect(BackButton, &QPushButton::clicked, this, [this] { RunClickAction(*BackButton, [this] { BackButton_Click(); }); });
    connect(NextButton, &QPushButton::clicked, this, [this] { RunClickAction(*NextButton, [this] { NextButton_Click(); }); });
}

// --- Opening -------------------------------------------------------------------------

void SetupWizardForm::AddLocation(int NewIndex)
{
    if (m_busy)
        return;
    LookupResult = 0;
    Run = WizardRun{};
    EndsSilently([this] { ResetWizard(); });
    LocationTitleHeader->setText(QStringLiteral("Congratulations!"));
    LocationTitleMessage->setText(CompletionMessage);
    WizardMode = NewIndex == 0 ? SetupWizardMode::FirstRun : SetupWizardMode::Add;
    CurrentFrame = NewIndex == 0 ? 0 : 2;
    ShowFrame(CurrentFrame);
    OpenWindow();
}

void SetupWizardForm::EditLocation(int Index)
{
    if (m_busy || Index < 0 || Index > State().lastSlot())
        return;
    LookupResult = 0;
    Run = WizardRun{};
    if (!EndsSilently([this, Index] { LoadLocation(Index); }))
        return;
    WizardMode = SetupWizardMode::Edit;
    CurrentFrame = 4;
    LocationTitleHeader->setText(QStringLiteral("Congratulations!"));
    LocationTitleMessage->setText(CompletionMessage);
    EditIndex = Index;
    ShowFrame(CurrentFrame);
    OpenWindow();
}

void SetupWizardForm::OpenWindow()
{
    PrepareWindowSurface(*this);
    show();
    FocusFirstInput(CurrentFrame);
    raise();
    activateWindow();
    // At the first run the main window shows once start-up's load handler has returned,
    // after the wizard; the wizard comes back on top of it then.
    QTimer::singleShot(0, this, [this] {
        if (isVisible()) {
            raise();
            activateWindow();
        }
    });
}

void SetupWizardForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_centred) {
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
        m_centred = true;
    }
}

void SetupWizardForm::ShowFrame(int Frame)
{
    for (QWidget *frame : SetupFrame)
        frame->hide();
    CheckIndex(Frame, FrameCount, "SetupFrame");
    SetupFrame[static_cast<size_t>(Frame)]->show();
    FocusFirstInput(Frame);
}

QWidget *SetupWizardForm::FirstInput(int Frame) const
{
    switch (Frame) {
    case 1: return EmailAddress1;
    case 2: return CityStateOption->isChecked() ? CityInput : ZipCodeInput;
    case 4: return Box(AlertBox::TornadoWarning);
    case 5: return Box(AlertBox::SKYVPersonalAlert);
    case 6: return Box(AlertBox::MaximumTemperature);
    case 7: return Box(AlertBox::HeavyRain);
    case 8: return TitleResult;
    default: return NextButton;
    }
}

void SetupWizardForm::FocusFirstInput(int Frame)
{
    QWidget *input = FirstInput(Frame);
    // What the box holds is selected, so typing replaces it (the default title, an address
    // typed before Back).
    if (auto *box = qobject_cast<QLineEdit *>(input))
        box->selectAll();
    input->setFocus(Qt::TabFocusReason);
}

// --- Next ------------------------------------------------------------------------------

void SetupWizardForm::NextButton_Click()
{
    if (m_busy)
        return;
    NextScreen();
}

void SetupWizardForm::NextScreen()
{
    m_busy = true;
    EndsSilently([this] {
        if (CurrentFrame == 0) {
            ShowFrame(1);
            CurrentFrame = 1;
            return;
        }
        if (NextButton->text() == QLatin1String("Done")) {
            Done();
            return;
        }
        switch (CurrentFrame) {
        case 1: {
            const EmailCheck check = CheckEmailPair(EmailAddress1->text(), EmailAddress2->text());
            if (check != EmailCheck::Passed) {
                Refuse(check == EmailCheck::Missing ? MissingEmailMessage : InvalidEmailMessage);
                return;
            }
            break;
        }
        case 2:
            if (!LocationFrameNext())
                return;
            break;
        case 3:
            ShowPlaceTexts(CityStateResult->text());
            break;
        case 5:
            if (!Box(AlertBox::SKYVPersonalAlert)->isChecked())
                CurrentFrame = 7; // frames 6 and 7 only matter with personal alerts on
            break;
        default:
            break;
        }
        CurrentFrame = std::min(CurrentFrame + 1, FrameCount - 1);
        ShowFrame(CurrentFrame);
        NextButton->setText(CurrentFrame == FrameCount - 1 ? QStringLiteral("Done") : QStringLiteral("Next"));
    });
    // Whatever happened, the wizard is ready for the next click.
    SetStatusText(QString());
    SetButtonsEnabled(true);
    m_busy = false;
}

bool SetupWizardForm::LocationFrameNext()
{
    const WeatherState &state = State();
    const bool adding = WizardMode == SetupWizardMode::Add;
    if (adding) {
        for (int slot = 0; slot <= state.lastSlot(); ++slot) {
            const LocationProfile &stored = state.LocationProfiles[static_cast<size_t>(slot)];
            if (ZipCodeInput->text() == stored[Profile::ZipCode]) {
                Refuse(DuplicateZipMessage);
                return false;
            }
            if (CityInput->text() == stored[Profile::City] && StateInput->currentText() == stored[Profile::State]) {
                Refuse(DuplicateCityMessage);
                return false;
            }
        }
    }
    LookupResult = SearchLocationDatabase(LocationData);
    if (m_lookupCancelled) {
        // Cancel ended the lookup and closed the wizard meanwhile: nothing more to tell.
        LookupResult = 0;
        return false;
    }
    if (LookupResult != 1) {
        Refuse(m_lookupOutcome == LookupOutcome::Unreachable ? UnreachableMessage : NotFoundMessage);
        return false;
    }
    // A city and state, or a zip typed another way, can still name a place already stored.
    for (int slot = 0; slot <= state.lastSlot(); ++slot) {
        if (LocationData[Lookup::PostalCode] == state.LocationProfiles[static_cast<size_t>(slot)][Profile::ZipCode]) {
            LookupResult = 0;
            Refuse(ZipCodeOption->isChecked() ? DuplicateZipMessage : DuplicateCityMessage);
            return false;
        }
    }
    return true;
}

int SetupWizardForm::SearchLocationDatabase(LocationRecord &Record)
{
    int result = 0;
    m_lookupOutcome = LookupOutcome::NotFound;
    m_lookupCancelled = false;
    // Cancel stays enabled: the user can always get out of a lookup that hangs.
    BackButton->setEnabled(false);
    NextButton->setEnabled(false);
    SetStatusText(QStringLiteral("verifying location...please wait"));
    m_lookupRunning = true;
    EndsSilently([&] {
        LookupInput input;
        input.ByZipCode = !CityStateOption->isChecked();
        input.ZipCode = ZipCodeInput->text();
        input.City = CityInput->text();
        input.State = StateInput->currentText();
        const LookupAnswer answer = LookUpLocation(input);
        m_lookupOutcome = answer.Outcome;
        if (answer.Outcome != LookupOutcome::Found || m_lookupCancelled)
            return;
        std::copy(answer.Fields.begin(), answer.Fields.end(), Record.begin());
        result = 1;
        ShowVerification(VerificationTextsFor(answer.Fields));
        TitleResult->setText(answer.Fields[Lookup::City] + QStringLiteral(", ") + answer.Fields[Lookup::State]);
    });
    m_lookupRunning = false;
    NextButton->setEnabled(true);
    SetStatusText(QString());
    return result;
}

void SetupWizardForm::ShowVerification(const VerificationTexts &texts)
{
    ZipCodeResult->setText(texts.ZipCode);
    CityStateResult->setText(texts.CityState);
    CountyResult->setText(texts.County);
    AreaCodeResult->setText(texts.AreaCode);
    TimeZoneResult->setText(texts.TimeZone);
    LatitudeResult->setText(texts.Latitude);
    LongitudeResult->setText(texts.Longitude);
}

void SetupWizardForm::ShowPlaceTexts(const QString &Place)
{
    NWSLabel->setText(NWSLabelText(Place));
    Personal1Label->setText(Personal1LabelText(Place));
    Personal2Label->setText(Personal2LabelText(Place));
    Personal3Label->setText(Personal3LabelText(Place));
}

void SetupWizardForm::Done()
{
    MainLoopServices *services = ProgramServices();
    if (!services)
        return;
    SetButtonsEnabled(false);
    WizardDoneInputs inputs;
    inputs.Mode = WizardMode;
    inputs.EditIndex = EditIndex;
    inputs.Title = TitleResult->text();
    inputs.Email1 = EmailAddress1->text();
    inputs.Email2 = EmailAddress2->text();
    inputs.EmailOptIn = EmailOptionValue->isChecked();
    inputs.Choices = Choices();
    const WizardWindowHooks window{[this](const QString &text) { SetStatusText(text); }, [this] { hide(); }};
    const bool blankTitle = inputs.Title.trimmed().isEmpty();
    // A run-time error stops Done where it happened; the wizard stays on its frame.
    EndsSilently([&] { FinishWizard(inputs, LocationData, Run, *services, window); });
    // The title a blank one was replaced with shows in the box.
    if (blankTitle && !LocationData[RecordTitle].trimmed().isEmpty())
        TitleResult->setText(LocationData[RecordTitle]);
}

// --- Back, Cancel, the location options --------------------------------------------------

void SetupWizardForm::BackButton_Click()
{
    if (m_busy)
        return;
    if (CurrentFrame == 8 && !Box(AlertBox::SKYVPersonalAlert)->isChecked())
        CurrentFrame = 6;
    --CurrentFrame;
    const int minimum = BackMinimum(WizardMode);
    if (CurrentFrame <= minimum) {
        CurrentFrame = minimum;
        BackButton->setEnabled(false);
    } else {
        BackButton->setEnabled(true);
    }
    ShowFrame(CurrentFrame);
    NextButton->setText(QStringLiteral("Next"));
}

void SetupWizardForm::CancelButton_Click()
{
    if (m_lookupRunning) {
        // The lookup waits in a nested event loop further down the stack: end its request,
        // and its Next returns without a message or a frame change.
        m_lookupCancelled = true;
        AbortLocationLookup();
    } else if (m_busy) {
        return;
    }
    if (WizardMode == SetupWizardMode::FirstRun) {
        // Nothing was saved: the next start opens the wizard again.
        if (MainLoopServices *services = ProgramServices())
            services->EndProgram();
        return;
    }
    hide();
}

void SetupWizardForm::CancelClicked()
{
    // A lookup that hangs ends at once, so that Next, which waits for it, returns and Cancel
    // can run.
    if (m_lookupRunning) {
        m_lookupCancelled = true;
        AbortLocationLookup();
    }
    RunClickAction(*CancelButton, [this] { CancelButton_Click(); });
}

void SetupWizardForm::closeEvent(QCloseEvent *event)
{
    // The window's close button is Cancel; while Done runs it does nothing.
    event->ignore();
    CancelClicked();
}

void SetupWizardForm::keyPressEvent(QKeyEvent *event)
{
    // Enter reaches the window from every control that has no use for it: the focused button
    // takes it as its click, as in any dialog; anywhere else it is Next (Done on the last
    // frame). A disabled button takes no click.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        auto *focused = qobject_cast<QPushButton *>(focusWidget());
        const bool ownButton = focused == CancelButton || focused == BackButton || focused == NextButton;
        (ownButton ? focused : NextButton)->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SetupWizardForm::ZipCodeOption_Click()
{
    ZipCodeInput->setEnabled(true);
    CityInput->setEnabled(false);
    StateInput->setEnabled(false);
    CityInput->clear();
    StateInput->setCurrentIndex(0);
}

void SetupWizardForm::CityStateOption_Click()
{
    ZipCodeInput->setEnabled(false);
    ZipCodeInput->clear();
    CityInput->setEnabled(true);
    StateInput->setEnabled(true);
}

void SetupWizardForm::SetButtonsEnabled(bool Enabled)
{
    CancelButton->setEnabled(Enabled);
    BackButton->setEnabled(Enabled);
    NextButton->setEnabled(Enabled);
}

void SetupWizardForm::SetStatusText(const QString &Text)
{
    Status->setText(Text);
    // The steps behind the text may block without painting; show it now.
    Status->repaint();
}
