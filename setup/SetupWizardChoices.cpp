// The setup wizard's alert frames at work: the icons' setters, the rules that tie the boxes,
// icons and lists together, and the two procedures that set every control before the window
// opens (the defaults for a new location, a stored location for an edit).

#include "setup/SetupWizardForm.h"

#include "core/IconPath.h"
#include "core/Numbers.h"
#include "core/RuntimeError.h"
#include "core/WeatherState.h"
#include "setup/LocationProfileWriters.h"
#include "setup/WizardIcon.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// "True" or "False" in any case, or a number (0 is false); any other text is a run-time error.
bool BooleanText(const QString &text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    return ToNumber(text) != 0.0;
}

// A missing picture leaves the icon empty; the choices work the same without it.
void ApplyIconState(WizardIcon &icon, const QString &Enabled, const QString &Visible, const QString &Picture)
{
    // An empty text means "leave this property as it is", so a caller can change one property
    // without knowing the others.
    if (!Enabled.isEmpty())
        icon.setEnabled(BooleanText(Enabled));
    if (!Visible.isEmpty())
        icon.setVisible(BooleanText(Visible));
    if (!Picture.isEmpty())
        icon.LoadPicture(Picture);
}

// The picture is "on" while at least one box of the pair is checked, and "off" when both are
// clear.
struct PairPictures
{
    const char *on;
    const char *off;
};
// Indexed by pair number, so the rows must stand in the same order as NWSPairs.
constexpr PairPictures NWSPictures[] = {{"tornados.gif", "tornadod.gif"}, {"tstorms.gif", "tstormd.gif"},
                                        {"floods.gif", "floodd.gif"}};

const QString True = QStringLiteral("True");
const QString False = QStringLiteral("False");

} // namespace

// The three NWS setters share one signature so that NWSPair_Click can choose among them by pair
// number.
void SetupWizardForm::TornadoButtonState(const QString &Enabled, const QString &Visible, const QString &Picture)
{
    ApplyIconState(*TornadoButton, Enabled, Visible, Picture);
}

void SetupWizardForm::ThunderstormButtonState(const QString &Enabled, const QString &Visible, const QString &Picture)
{
    ApplyIconState(*ThunderstormButton, Enabled, Visible, Picture);
}

void SetupWizardForm::FloodButtonState(const QString &Enabled, const QString &Visible, const QString &Picture)
{
    ApplyIconState(*FloodButton, Enabled, Visible, Picture);
}

void SetupWizardForm::PersonalButtonState(const QString &Enabled, const QString &Visible, const QString &Picture)
{
    ApplyIconState(*PersonalAlertButton, Enabled, Visible, Picture);
}

void SetupWizardForm::NWSEnable()
{
    for (AlertBox box : {AlertBox::NWSAlertMessage, AlertBox::NWSAlertAudio, AlertBox::NWSAlertEmail})
        Box(box)->setEnabled(true);
}

// Only the enabled state changes. A checked delivery box keeps its check mark while greyed out,
// and Choices still reports it as checked.
void SetupWizardForm::NWSDisable()
{
    for (AlertBox box : {AlertBox::NWSAlertMessage, AlertBox::NWSAlertAudio, AlertBox::NWSAlertEmail})
        Box(box)->setEnabled(false);
}

void SetupWizardForm::SKYVEnable()
{
    for (AlertBox box : {AlertBox::SKYVAlertMessage, AlertBox::SKYVAlertAudio, AlertBox::SKYVAlertEmail})
        Box(box)->setEnabled(true);
}

void SetupWizardForm::SKYVDisable()
{
    for (AlertBox box : {AlertBox::SKYVAlertMessage, AlertBox::SKYVAlertAudio, AlertBox::SKYVAlertEmail})
        Box(box)->setEnabled(false);
}

void SetupWizardForm::NWSPair_Click(int Pair)
{
    EndsSilently([this, Pair] {
        // One check guards three tables: NWSPairs, NWSPictures and the setters below. A pair added
        // to NWSPairs needs a row in the other two, or the subscripts would run past their ends.
        CheckIndex(Pair, static_cast<long long>(NWSPairs.size()), "NWSPairs");
        const NWSPair &pair = NWSPairs[static_cast<size_t>(Pair)];
        const PairPictures &pictures = NWSPictures[Pair];
        using Setter = void (SetupWizardForm::*)(const QString &, const QString &, const QString &);
        const Setter setters[] = {&SetupWizardForm::TornadoButtonState, &SetupWizardForm::ThunderstormButtonState,
                                  &SetupWizardForm::FloodButtonState};
        const Setter setter = setters[Pair];
        if (Box(pair.Warning)->isChecked() || Box(pair.Watch)->isChecked()) {
            (this->*setter)(True, True, IconPath(QLatin1String(pictures.on)));
            NWSEnable();
            return;
        }
        (this->*setter)(False, True, IconPath(QLatin1String(pictures.off)));
        // The delivery boxes are shared by all pairs, so clearing one pair is not enough to
        // disable them. With both tornado boxes clear but a flood box still checked, the tornado
        // icon goes off and the delivery boxes stay usable.
        if (!AnyNWSChoice(Choices()))
            NWSDisable();
    });
}

void SetupWizardForm::SKYVPersonalAlert_Click()
{
    EndsSilently([this] {
        // A single box governs this group, so its state decides directly and no other choice has
        // to be consulted.
        if (Box(AlertBox::SKYVPersonalAlert)->isChecked()) {
            PersonalButtonState(True, True, IconPath(QStringLiteral("personals.gif")));
            SKYVEnable();
        } else {
            PersonalButtonState(False, True, IconPath(QStringLiteral("personald.gif")));
            SKYVDisable();
        }
    });
}

void SetupWizardForm::Threshold_Click(ThresholdList List)
{
    // The parameter hides the method of the same name, hence this->List. Disabling a list keeps
    // its selected item, which Choices still reads.
    this->List(List)->setEnabled(Box(ThresholdBox(List))->isChecked());
}

AlertChoices SetupWizardForm::Choices() const
{
    // Reads the controls as they stand now, by index: AlertBoxes and ThresholdLists must be in the
    // order of their enums.
    AlertChoices choices;
    for (int i = 0; i < AlertBoxCount; ++i)
        choices.Boxes[static_cast<size_t>(i)] = AlertBoxes[static_cast<size_t>(i)]->isChecked();
    for (int i = 0; i < ThresholdListCount; ++i)
        choices.Thresholds[static_cast<size_t>(i)] = ThresholdLists[static_cast<size_t>(i)]->currentText();
    return choices;
}

void SetupWizardForm::ShowChoices(const AlertChoices &choices)
{
    // All boxes are set before any rule runs, because the rules read the live controls and would
    // otherwise judge a mix of old and new marks. setChecked emits no clicked signal, so the rules
    // are called by hand below.
    for (int i = 0; i < AlertBoxCount; ++i)
        AlertBoxes[static_cast<size_t>(i)]->setChecked(choices.Boxes[static_cast<size_t>(i)]);
    // The icons and the delivery boxes as the boxes' rules leave them.
    for (int pair = 0; pair < static_cast<int>(NWSPairs.size()); ++pair)
        NWSPair_Click(pair);
    // Settles the delivery boxes from the choices passed in, so that the result does not hang on
    // each click above having run to its end.
    if (AnyNWSChoice(choices))
        NWSEnable();
    else
        NWSDisable();
    SKYVPersonalAlert_Click();
    for (int i = 0; i < ThresholdListCount; ++i) {
        const auto list = static_cast<ThresholdList>(i);
        QComboBox *view = List(list);
        const int index = view->findText(choices.threshold(list));
        // findText gives -1 for an unknown text, and passing that on would leave the list with
        // nothing selected.
        view->setCurrentIndex(index >= 0 ? index : DefaultThresholdIndex(list));
        Threshold_Click(list);
    }
}

void SetupWizardForm::ResetWizard()
{
    CancelButton->setEnabled(true);
    BackButton->setEnabled(false);
    NextButton->setEnabled(true);
    // The caption is more than a label: NextScreen finishes the wizard when it reads "Done". A
    // window last closed on its final frame would otherwise finish on the first click after
    // reopening.
    NextButton->setText(QStringLiteral("Next"));
    Status->clear();

    ZipCodeOption->setChecked(true);
    // Called explicitly because setChecked does not emit clicked; it enables the zip code box and
    // disables the city and state inputs.
    ZipCodeOption_Click();
    ZipCodeInput->clear();
    CityInput->clear();
    StateInput->setCurrentIndex(0);

    ShowVerification(VerificationTexts{});

    // All boxes clear, every list at its default item: the rules then grey out the delivery
    // boxes and the lists and show the disabled pictures.
    AlertChoices defaults;
    for (int i = 0; i < ThresholdListCount; ++i) {
        const auto list = static_cast<ThresholdList>(i);
        defaults.threshold(list) = ThresholdItems(list).at(DefaultThresholdIndex(list));
    }
    ShowChoices(defaults);

    TitleResult->clear();
}

void SetupWizardForm::LoadLocation(int Loc)
{
    CheckIndex(Loc, LocationSlots, "LocationProfiles");
    const LocationProfile &stored = State().LocationProfiles[static_cast<size_t>(Loc)];
    // Read before any control is touched, so a bad slot leaves the form as it was; EditLocation
    // then returns without opening the window.
    const AlertChoices choices = StoredAlertChoices(Loc);

    CancelButton->setEnabled(true);
    BackButton->setEnabled(false);
    NextButton->setEnabled(true);
    NextButton->setText(QStringLiteral("Next"));
    Status->clear();

    ZipCodeOption->setChecked(true);
    // Must run before the texts are filled in, since it clears the city and resets the state list.
    ZipCodeOption_Click();
    ZipCodeInput->setText(stored[Profile::ZipCode]);
    CityInput->setText(stored[Profile::City]);
    // A state the list does not hold (Alaska, Hawaii) leaves the list at its first item.
    const int state = StateInput->findText(stored[Profile::State]);
    StateInput->setCurrentIndex(state >= 0 ? state : 0);

    // The values go in by position, in the order of VerificationTexts. The coordinates are shown
    // as stored, because SetProfile has already rounded them.
    ShowVerification(VerificationTexts{
        stored[Profile::ZipCode],
        stored[Profile::City] + QStringLiteral(", ") + stored[Profile::State],
        stored[Profile::County],
        stored[Profile::AreaCode],
        stored[Profile::TimeZone],
        stored[Profile::Latitude],
        stored[Profile::Longitude],
    });

    ShowChoices(choices);
    TitleResult->setText(stored[Profile::Title]);
    // An edit starts on frame 4 and Back stops there, so it never passes the Next step of frame 3
    // that normally sets these labels. They show the stored title here, not the city and state.
    ShowPlaceTexts(stored[Profile::Title]);
}
