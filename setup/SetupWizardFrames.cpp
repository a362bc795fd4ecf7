// The setup wizard's frames and their controls: where each one sits and what it says.

#include "setup/SetupWizardForm.h"

#include "setup/WizardIcon.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// Fills the wizard's nine frames with their controls, one Build method for each frame, at fixed
// pixel positions inside the frame. A Build method needs its SetupFrame entry to exist already,
// because it makes each control as a child of that frame, and Qt then deletes the control with the
// frame. Small helpers make the labels, text boxes, lists and icons, and AddBox makes the alert
// check boxes. Controls that are needed again are kept in the form's members, while fixed words
// beside them belong to their frame alone. The methods also connect the clicks to the form's
// handlers, so a handler can only run once its frame is built.
const char *const States[] = {"AL", "AR", "AZ", "CA", "CO", "CT", "DC", "DE", "FL", "GA", "IA", "ID", "IL",
                              "IN", "KS", "KY", "LA", "MA", "MD", "ME", "MI", "MN", "MO", "MS", "MT", "NC",
                              "ND", "NE", "NH", "NJ", "NM", "NV", "NY", "OH", "OK", "OR", "PA", "RI", "SC",
                              "SD", "TN", "TX", "UT", "VA", "VT", "WA", "WI", "WV", "WY"};

// Shared by the NWS frame and the first personal alerts frame, so that both show the same
// footnote.
const QString Footnote = QStringLiteral("* Skyvane software must be enabled and connected to the internet.");
const QString PersonalHeading = QStringLiteral("Skyvane Personal Alerts");

// Every label is plain text: some show what the server or the user wrote.
QLabel *Text(QWidget *frame, const QString &text, const QRect &place, bool wrap = false)
{
    auto *label = new QLabel(text, frame);
    // Without this, QLabel guesses the format, and a text holding something like <b> would be
    // drawn as markup instead of as the characters themselves.
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(place);
    label->setWordWrap(wrap);
    // A wrapped text starts at the top of its rectangle and leaves spare lines below it; a single
    // line is centred in height so that it lines up with the control beside it.
    label->setAlignment(Qt::AlignLeft | (wrap ? Qt::AlignTop : Qt::AlignVCenter));
    return label;
}

QLabel *Heading(QWidget *frame, const QString &text)
{
    QLabel *label = Text(frame, text, QRect(16, 6, 433, 17));
    // font() gives a read-only reference, so the font is copied, changed and set again; the label
    // keeps its family and size.
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// A label that stands to the left of its input or value. It is right-aligned, so captions of
// different lengths all end next to their control.
QLabel *Caption(QWidget *frame, const QString &text, const QRect &place)
{
    QLabel *label = Text(frame, text, place);
    // Replaces the left alignment that Text has just set.
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QLineEdit *TextBox(QWidget *frame, const QRect &place)
{
    auto *box = new QLineEdit(frame);
    box->setGeometry(place);
    return box;
}

// A fixed list the user picks from and cannot type into.
QComboBox *PickList(QWidget *frame, const QStringList &items, const QRect &place)
{
    auto *list = new QComboBox(frame);
    list->setEditable(false);
    list->addItems(items);
    // A longer list, such as the states, scrolls once twelve entries are showing.
    list->setMaxVisibleItems(12);
    list->setGeometry(place);
    return list;
}

WizardIcon *Icon(QWidget *frame, int x, int y)
{
    auto *icon = new WizardIcon(frame);
    icon->setGeometry(x, y, 30, 30);
    return icon;
}

} // namespace

QCheckBox *SetupWizardForm::AddBox(QWidget *frame, AlertBox box, const QString &caption, int x, int y, int width)
{
    auto *check = new QCheckBox(caption, frame);
    // The places name the top of a 13-pixel box; the taller widget keeps its middle there.
    check->setGeometry(x, y - 2, width, 17);
    // Box() finds the control through this entry, so a box must be added before anything connects
    // to it or reads it. Adding the same AlertBox twice would leave only the later one reachable.
    AlertBoxes[static_cast<size_t>(box)] = check;
    return check;
}

void SetupWizardForm::BuildWelcomeFrame()
{
    QWidget *frame = SetupFrame[0];
    Label1 = Text(frame, QStringLiteral("Welcome to the Skyvane Setup Wizard!"), QRect(16, 12, 433, 25));
    QFont font = Label1->font();
    font.setBold(true);
    // Scaled from the label's own size, so the title grows with the application's font: 10 points
    // become 15.
    font.setPointSizeF(font.pointSizeF() * 1.5);
    Label1->setFont(font);
    Label2 = Text(frame,
                  QStringLiteral("Before you can experience the ultimate personal weather software, you must answer a few "
                                 "basic questions. This wizard will guide you through the setup procedure and help you "
                                 "customize Skyvane to fit your weather needs!"),
                  QRect(24, 52, 417, 57), true);
    Label3 = Text(frame, QStringLiteral("Click NEXT to get On Board!"), QRect(24, 124, 417, 17));
}

void SetupWizardForm::BuildEmailFrame()
{
    QWidget *frame = SetupFrame[1];
    Label31 = Heading(frame, QStringLiteral("Email Address"));
    Label30 = Caption(frame, QStringLiteral("Enter Email Address"), QRect(16, 48, 137, 17));
    EmailAddress1 = TextBox(frame, QRect(160, 47, 249, 21));
    Label40 = Caption(frame, QStringLiteral("Re-Type Email Address"), QRect(16, 80, 137, 17));
    EmailAddress2 = TextBox(frame, QRect(160, 79, 249, 21));
    EmailOptionValue = new QCheckBox(QStringLiteral("Inform me of Skyvane News and Updates"), frame);
    EmailOptionValue->setGeometry(160, 112, 257, 17);
    EmailOptionValue->setChecked(true);
}

// Builds the two ways of giving a location, with the zip code way chosen at the start. The inputs
// must all exist before the closing call to ZipCodeOption_Click.
void SetupWizardForm::BuildLocationFrame()
{
    QWidget *frame = SetupFrame[2];
    Label5 = Text(frame,
                  QStringLiteral("To optimize Skyvane for your specific location, please enter a 5-digit zip code or a "
                                 "city/state combination:"),
                  QRect(16, 12, 433, 33), true);
    ZipCodeOption = new QRadioButton(QStringLiteral("5-digit Zip Code"), frame);
    ZipCodeOption->setGeometry(40, 64, 121, 17);
    ZipCodeInput = TextBox(frame, QRect(168, 62, 65, 21));
    CityStateOption = new QRadioButton(QStringLiteral("City"), frame);
    CityStateOption->setGeometry(40, 104, 121, 17);
    CityInput = TextBox(frame, QRect(168, 102, 161, 21));
    Label7 = Caption(frame, QStringLiteral("State"), QRect(336, 104, 33, 17));
    QStringList states;
    for (const char *state : States)
        states << QLatin1String(state);
    StateInput = PickList(frame, states, QRect(376, 102, 57, 21));
    // A button group is exclusive by default, so checking one option clears the other.
    auto *options = new QButtonGroup(frame);
    options->addButton(ZipCodeOption);
    options->addButton(CityStateOption);
    ZipCodeOption->setChecked(true);
    // clicked comes from the user or from click(), not from setChecked, so code that changes the
    // options itself must call the handler too.
    connect(ZipCodeOption, &QRadioButton::clicked, this, [this] { ZipCodeOption_Click(); });
    connect(CityStateOption, &QRadioButton::clicked, this, [this] { CityStateOption_Click(); });
    // The setChecked above ran no handler, so the zip code option's handler is called by hand to
    // put the frame in the state that a click would give.
    ZipCodeOption_Click();
}

// Builds the seven result values as empty labels, each behind a fixed caption; the texts of a
// found location go into them later.
void SetupWizardForm::BuildVerificationFrame()
{
    QWidget *frame = SetupFrame[3];
    Label8 = Heading(frame, QStringLiteral("Location Verification"));
    Label9 = Text(frame,
                  QStringLiteral("Your location was verified with the Skyvane location database and returned the following "
                                 "information. Click NEXT to continue."),
                  QRect(24, 26, 417, 33), true);
    // Two columns of caption and value.
    const auto pair = [frame](const char *caption, int column, int row) {
        // The left values end at 24 + 80 + 145 = 249, short of the right column at 256; the right
        // ones end at 256 + 80 + 121 = 457, inside the 465-pixel window.
        const int x = column == 0 ? 24 : 256;
        const int y = 68 + 20 * row;
        // Only the value label is returned. The caption never changes, so no member points to it.
        Caption(frame, QLatin1String(caption), QRect(x, y, 73, 17));
        return Text(frame, QString(), QRect(x + 80, y, column == 0 ? 145 : 121, 17));
    };
    ZipCodeResult = pair("Zip Code:", 0, 0);
    CityStateResult = pair("City/State:", 0, 1);
    CountyResult = pair("County:", 0, 2);
    AreaCodeResult = pair("Area Code:", 0, 3);
    TimeZoneResult = pair("Time Zone:", 1, 0);
    LatitudeResult = pair("Latitude:", 1, 1);
    LongitudeResult = pair("Longitude:", 1, 2);
}

// Builds the warnings in the left column and the watches in the right one, with the icons and the
// delivery boxes below. NWSLabel is made empty and only holds the place for its text.
void SetupWizardForm::BuildNWSFrame()
{
    QWidget *frame = SetupFrame[4];
    Label12 = Heading(frame, QStringLiteral("National Weather Service Watches/Warnings"));
    NWSLabel = Text(frame, QString(), QRect(24, 24, 417, 33), true);
    AddBox(frame, AlertBox::TornadoWarning, QStringLiteral("Tornado Warning"), 32, 64, 201);
    AddBox(frame, AlertBox::SevereThunderstormWarning, QStringLiteral("Severe Thunderstorm  Warning"), 32, 80, 201);
    AddBox(frame, AlertBox::FlashFloodWarning, QStringLiteral("Flash Flood  Warning"), 32, 96, 201);
    AddBox(frame, AlertBox::TornadoWatch, QStringLiteral("Tornado Watch"), 248, 64, 201);
    AddBox(frame, AlertBox::SevereThunderstormWatch, QStringLiteral("Severe Thunderstorm  Watch"), 248, 80, 201);
    AddBox(frame, AlertBox::FlashFloodWatch, QStringLiteral("Flash Flood  Watch"), 248, 96, 201);
    TornadoButton = Icon(frame, 16, 120);
    ThunderstormButton = Icon(frame, 56, 120);
    FloodButton = Icon(frame, 96, 120);
    AddBox(frame, AlertBox::NWSAlertMessage, QStringLiteral("Scroll Alert"), 152, 132, 81);
    AddBox(frame, AlertBox::NWSAlertAudio, QStringLiteral("Audio Alert"), 240, 132, 81);
    AddBox(frame, AlertBox::NWSAlertEmail, QStringLiteral("Email"), 328, 132, 57);
    Label11 = Text(frame, Footnote, QRect(16, 158, 433, 17));
    // Both boxes of a pair run the same handler with the pair's index, so it can look at the two
    // together. The index is captured by value, because the loop variable is gone by the time of a
    // click. This must follow the AddBox calls, as Box() would otherwise return null.
    for (int pair = 0; pair < static_cast<int>(NWSPairs.size()); ++pair)
        for (AlertBox box : {NWSPairs[static_cast<size_t>(pair)].Warning, NWSPairs[static_cast<size_t>(pair)].Watch})
            connect(Box(box), &QCheckBox::clicked, this, [this, pair] { NWSPair_Click(pair); });
}

void SetupWizardForm::BuildPersonalFrame()
{
    QWidget *frame = SetupFrame[5];
    Label21 = Heading(frame, PersonalHeading);
    Personal1Label = Text(frame, QString(), QRect(24, 24, 409, 57), true);
    AddBox(frame, AlertBox::SKYVPersonalAlert, QStringLiteral("YES. Notify me of Skyvane Personal Alerts."), 48, 88, 297);
    PersonalAlertButton = Icon(frame, 48, 120);
    AddBox(frame, AlertBox::SKYVAlertMessage, QStringLiteral("Scroll Alert"), 152, 132, 81);
    AddBox(frame, AlertBox::SKYVAlertAudio, QStringLiteral("Audio Alert"), 240, 132, 81);
    AddBox(frame, AlertBox::SKYVAlertEmail, QStringLiteral("Email"), 328, 132, 57);
    Label19 = Text(frame, Footnote, QRect(16, 158, 433, 17));
    // Only the main question has a click handler here; the three delivery boxes just hold their
    // state.
    connect(Box(AlertBox::SKYVPersonalAlert), &QCheckBox::clicked, this, [this] { SKYVPersonalAlert_Click(); });
}

// Builds one row for each threshold from a table: check box, comparing word, value list and unit.
// A further threshold needs a row here as well as its ThresholdList value, and the rows' order
// sets both the place on the frame and the Tab order.
void SetupWizardForm::BuildThresholdFrame()
{
    QWidget *frame = SetupFrame[6];
    Label24 = Heading(frame, PersonalHeading);
    Personal2Label = Text(frame, QString(), QRect(24, 24, 417, 33), true);
    struct Row
    {
        ThresholdList list;
        const char *caption;
        const char *word;
        const char *unit;
    };
    const Row rows[] = {
        {ThresholdList::MaximumTemperatureValue, "Maximum Temperature (F)", "above", "F"},
        {ThresholdList::HeatIndexValue, "Heat Index (F)", "above", "F"},
        {ThresholdList::MinimumTemperatureValue, "Minimum Temperature (F)", "below", "F"},
        {ThresholdList::WindChillValue, "Wind Chill (F)", "below", "F"},
        {ThresholdList::WindSpeedValue, "Wind Speed (mph)", "above", "mph"},
    };
    // The rows start at 56, 80, 104, 128 and 152.
    int y = 56;
    for (const Row &row : rows) {
        AddBox(frame, ThresholdBox(row.list), QLatin1String(row.caption), 64, y, 177);
        Text(frame, QLatin1String(row.word), QRect(248, y - 2, 41, 17));
        // Stored by the enum's value and not by the row's position, so the table can be reordered
        // freely. The offsets of 2 and 4 give the 17-pixel and 21-pixel controls one common
        // middle, at y + 6.5.
        ThresholdLists[static_cast<size_t>(row.list)] = PickList(frame, ThresholdItems(row.list), QRect(296, y - 4, 57, 21));
        Text(frame, QLatin1String(row.unit), QRect(360, y - 2, 33, 17));
        // The handler needs its own copy, because the table and the row reference end with this
        // method while the connection lives on.
        const ThresholdList list = row.list;
        connect(Box(ThresholdBox(list)), &QCheckBox::clicked, this, [this, list] { Threshold_Click(list); });
        y += 24;
    }
}

// Builds the precipitation boxes in three columns of six, four and three. They get no click
// handler here, so each one simply holds its state.
void SetupWizardForm::BuildPrecipitationFrame()
{
    QWidget *frame = SetupFrame[7];
    Label48 = Heading(frame, PersonalHeading);
    Personal3Label = Text(frame, QString(), QRect(24, 24, 417, 33), true);
    struct Column
    {
        int x;
        int width;
        // Lets the columns differ in length. The list does not own its elements: they live as long
        // as the columns table, so it must not be kept beyond this method.
        std::initializer_list<std::pair<AlertBox, const char *>> boxes;
    };
    const Column columns[] = {
        {24, 145,
         {{AlertBox::HeavyRain, "Heavy Rain"},
          {AlertBox::ModerateRain, "Moderate Rain"},
          {AlertBox::LightRain, "Light Rain"},
          {AlertBox::RainShower, "Rain Shower"},
          {AlertBox::Thunderstorm, "Thunderstorm"},
          {AlertBox::ChanceThunderstorm, "Thunderstorm Chance"}}},
        {176, 121,
         {{AlertBox::HeavySnow, "Heavy Snow"},
          {AlertBox::ModerateSnow, "Moderate Snow"},
          {AlertBox::LightSnow, "Light Snow"},
          {AlertBox::SnowShower, "Snow Shower"}}},
        {304, 153,
         {{AlertBox::FreezingRain, "Freezing Rain"},
          {AlertBox::RainSnow, "Rain/Snow"},
          {AlertBox::FreezingRainSnow, "Freezing Rain/Snow"}}},
    };
    for (const Column &column : columns) {
        // Each column starts again at the top; the longest one runs from 64 to 144 in steps of 16.
        int y = 64;
        for (const auto &[box, caption] : column.boxes) {
            AddBox(frame, box, QLatin1String(caption), column.x, y, column.width);
            y += 16;
        }
    }
}

void SetupWizardForm::BuildTitleFrame()
{
    QWidget *frame = SetupFrame[8];
    // The header and the message are made empty, since their words are not fixed when the frame is
    // built.
    LocationTitleHeader = Heading(frame, QString());
    LocationTitleMessage = Text(frame, QString(), QRect(24, 26, 417, 57), true);
    Label22 = Caption(frame, QStringLiteral("Location Title"), QRect(24, 104, 89, 17));
    TitleResult = TextBox(frame, QRect(120, 102, 217, 21));
}
