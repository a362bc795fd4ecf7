/*
 * Builds a dialog of four tabbed frames over the shared options store and keeps the two in step.
 * An edit in a control is written into the store at once, and the store's Changed callback runs
 * ShowOptions, which copies the stored values back into the controls. BoxView and ListView record
 * each control beside its store key, and ShowOptions walks those records, so the frames have to be
 * built before it first runs. OK works from the store and hides the dialog only when the options
 * were both applied and saved.
 */
#include "setup/SystemOptionsForm.h"

#include "core/ProgramHooks.h"
#include "core/RuntimeError.h"
#include "core/WeatherState.h"
#include "platform/widgets/DropDownList.h"
#include "platform/widgets/HtmlView.h"
#include "platform/widgets/WidgetActions.h"
#include "player/MainLoopServices.h"
#include "setup/SystemOptions.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTabBar>

namespace {

// The header writes the size of OptionsFrame out as 4, and the tab captions are a list of their
// own, so a change of this number has to be made in those places too.
constexpr int TabCount = 4;

OptionsStore &Options()
{
    return State().SystemOptions;
}

QLabel *RightAlignedLabel(QWidget *parent, const QString &caption, const QRect &place)
{
    auto *label = new QLabel(caption, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setGeometry(place);
    return label;
}

} // namespace

// These flags ask for a title bar without a close button; closes that arrive another way, such as
// Alt+F4, are refused in closeEvent.
SystemOptionsForm::SystemOptionsForm(QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("Skyvane System Options"));
    setFixedSize(ClientWidth, ClientHeight);

    SponsorBanner = new HtmlView(this);
    SponsorBanner->AllowServerPictures();
    SponsorBanner->setGeometry(0, 0, 468, 60);
    SponsorBanner->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SponsorBanner->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // The tab strip: its tabs, and the panel below them that the frames sit on.
    auto *tabPanel = new QFrame(this);
    tabPanel->setFrameShape(QFrame::StyledPanel);
    TabStripOptions = new QTabBar(this);
    TabStripOptions->setDrawBase(false);
    TabStripOptions->setExpanding(false);
    for (const char *caption : {"Email", "Ticker", "Update", "Connection"})
        TabStripOptions->addTab(QLatin1String(caption));
    // The tab height depends on the widget style, so the panel is fitted to it. With 24 pixels the
    // strip covers 64 to 87, and the panel starts at 87 with a height of 170; its end at 257 is
    // the same for any tab height. The panel was created first, so the strip is drawn over the row
    // they share.
    const int tabHeight = TabStripOptions->sizeHint().height();
    TabStripOptions->setGeometry(0, 64, 465, tabHeight);
    tabPanel->setGeometry(0, 64 + tabHeight - 1, 465, 193 - tabHeight + 1);
    // Adding the first tab makes it current and emits currentChanged. Connecting only now keeps
    // that signal from reaching TabStripOptions_Click, which would call hide() through frame
    // pointers that are still null.
    connect(TabStripOptions, &QTabBar::currentChanged, this, [this] { TabStripOptions_Click(); });

    const char *captions[TabCount] = {"Email Options", "Ticker Options", "Update Frequency", "Connection Options"};
    for (int i = 0; i < TabCount; ++i) {
        OptionsFrame[static_cast<size_t>(i)] = new QGroupBox(QLatin1String(captions[i]), this);
        OptionsFrame[static_cast<size_t>(i)]->setGeometry(16, 88, 433, 129);
    }
    BuildEmailFrame();
    BuildTickerFrame();
    BuildUpdateFrame();
    BuildConnectionFrame();

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setGeometry(376, 224, 73, 25);
    OKButton->setDefault(true);
    // OK saves and applies the options: an action, held while another runs.
    connect(OKButton, &QPushButton::clicked, this, [this] { RunClickAction(*OKButton, [this] { OKButton_Click(); }); });

    // The store holds a single callback, so a second form would take it from the first. It is set
    // after the frames are built because ShowOptions uses the controls unchecked.
    Options().Changed = [this] { ShowOptions(); };
    ShowOptions();
    Form_Load();
}

// The callback captures this form, and the store is not the form's own, so a later change of an
// option would call into a destroyed object if the callback stayed.
SystemOptionsForm::~SystemOptionsForm()
{
    Options().Changed = nullptr;
}

// Only the pointer is static. A static widget would be destroyed at program exit, when the
// QApplication may already be gone, which Qt does not allow.
SystemOptionsForm &SystemOptionsForm::Instance()
{
    static SystemOptionsForm *form = new SystemOptionsForm;
    return *form;
}

void SystemOptionsForm::BuildEmailFrame()
{
    QGroupBox *frame = OptionsFrame[0];
    Email1Label = RightAlignedLabel(frame, QStringLiteral("Email Address"), QRect(64, 40, 89, 17));
    Email1Value = new QLineEdit(frame);
    Email1Value->setGeometry(160, 40, 249, 19);
    // Lets eventFilter see the focus and the clicks of this box, which open the second one.
    Email1Value->installEventFilter(this);
    Email2Label = RightAlignedLabel(frame, QStringLiteral("Re-Type Email Address"), QRect(16, 72, 137, 17));
    Email2Label->setEnabled(false);
    Email2Value = new QLineEdit(frame);
    Email2Value->setGeometry(160, 72, 249, 19);
    Email2Value->setEnabled(false);
    // textEdited comes from the user's editing and not from setText, so a text that ShowOptions
    // puts back is not written to the store again.
    connect(Email1Value, &QLineEdit::textEdited, this,
            [](const QString &text) { Options().setText(OptionText::Email1Value, text); });
    connect(Email2Value, &QLineEdit::textEdited, this,
            [](const QString &text) { Options().setText(OptionText::Email2Value, text); });
    EmailOptionValue = BoxView(frame, OptionBox::EmailOptionValue, QStringLiteral("Inform me of Skyvane News and Updates"),
                               QRect(16, 104, 257, 17));
}

void SystemOptionsForm::BuildTickerFrame()
{
    QGroupBox *frame = OptionsFrame[1];
    // Two columns of four rows, 24 pixels apart: place(1, 2) gives x 192 and y 24 + 48 = 72.
    const auto place = [](int column, int row) { return QRect(column == 0 ? 32 : 192, 24 + 24 * row, 145, 17); };
    ShowTicker = BoxView(frame, OptionBox::ShowTicker, QStringLiteral("Show Ticker"), place(0, 0));
    TopScreenPosition = BoxView(frame, OptionBox::TopScreenPosition, QStringLiteral("Top Screen Position"), place(0, 1));
    BottomScreenPosition =
        BoxView(frame, OptionBox::BottomScreenPosition, QStringLiteral("Bottom Screen Position"), place(0, 2));
    AlwaysOnTop = BoxView(frame, OptionBox::AlwaysOnTop, QStringLiteral("Always Foreground"), place(0, 3));
    ShowCurrentConditions =
        BoxView(frame, OptionBox::ShowCurrentConditions, QStringLiteral("Show Current Conditions"), place(1, 0));
    ShowHourlyForecast = BoxView(frame, OptionBox::ShowHourlyForecast, QStringLiteral("Show Hourly Forecast"), place(1, 1));
    Show3DayForecast = BoxView(frame, OptionBox::Show3DayForecast, QStringLiteral("Show 3-Day Forecast"), place(1, 2));
    ShowAlmanac = BoxView(frame, OptionBox::ShowAlmanac, QStringLiteral("Show Almanac"), place(1, 3));
}

void SystemOptionsForm::BuildUpdateFrame()
{
    QGroupBox *frame = OptionsFrame[2];
    NWSIndexMax = ListView(frame, OptionList::NWSIndexMax, QStringLiteral("Severe Weather Warnings:"), 24);
    CurrentConditionsIndexMax =
        ListView(frame, OptionList::CurrentConditionsIndexMax, QStringLiteral("Current Conditions:"), 48);
    ForecastIndexMax = ListView(frame, OptionList::ForecastIndexMax, QStringLiteral("Forecast:"), 72);
    NexradIndexMax = ListView(frame, OptionList::NexradIndexMax, QStringLiteral("NEXRAD Radar:"), 96);
}

void SystemOptionsForm::BuildConnectionFrame()
{
    AutoConnect = BoxView(OptionsFrame[3], OptionBox::AutoConnect, QStringLiteral("Automatically connect to the internet"),
                          QRect(24, 32, 273, 17));
}

QCheckBox *SystemOptionsForm::BoxView(QWidget *frame, OptionBox box, const QString &caption, const QRect &place)
{
    auto *check = new QCheckBox(caption, frame);
    check->setGeometry(place);
    // A click changes the store; its position rules may change other boxes, which then show
    // through the store's notification.
    connect(check, &QCheckBox::clicked, this, [box](bool checked) {
        EndsSilently([&] { Options().setValue(box, checked ? 1 : 0); });
    });
    // The build methods together have to fill m_boxes exactly. An entry left over would keep a
    // null pointer that ShowOptions uses, and one call too many would write past the array. The
    // same holds for m_lists in ListView.
    m_boxes[static_cast<size_t>(m_boxCount++)] = {check, box};
    return check;
}

DropDownList *SystemOptionsForm::ListView(QWidget *frame, OptionList list, const QString &caption, int top)
{
    RightAlignedLabel(frame, caption, QRect(8, top, 209, 17));
    auto *view = new DropDownList(frame);
    // The list is 21 pixels high and its labels 17, so starting two pixels higher puts them on one
    // centre line.
    view->setGeometry(224, top - 2, 57, 21);
    view->setEditable(false);
    auto *minutes = new QLabel(QStringLiteral("minutes"), frame);
    minutes->setGeometry(288, top, 57, 17);
    connect(view, &DropDownList::Click, this, [list, view] {
        EndsSilently([&] { Options().setListIndex(list, view->ListIndex()); });
    });
    m_lists[static_cast<size_t>(m_listCount++)] = {view, list};
    return view;
}

// May run from inside a control's own handler, when that handler has just changed the store, so it
// must not set off another change itself.
void SystemOptionsForm::ShowOptions()
{
    const OptionsStore &options = Options();
    for (const auto &[check, box] : m_boxes) {
        const QSignalBlocker quiet(check);
        check->setChecked(options.value(box) == 1);
    }
    for (const auto &[view, list] : m_lists)
        view->ShowEntries(options.entries(list), options.listIndex(list));
    // Only a changed text is put back, so the cursor stays where the user types.
    if (Email1Value->text() != options.text(OptionText::Email1Value))
        Email1Value->setText(options.text(OptionText::Email1Value));
    if (Email2Value->text() != options.text(OptionText::Email2Value))
        Email2Value->setText(options.text(OptionText::Email2Value));
}

void SystemOptionsForm::Form_Load()
{
    OptionsFrameReset();
    SelectTab(1);
}

void SystemOptionsForm::OptionsFrameReset()
{
    for (QGroupBox *frame : OptionsFrame)
        frame->hide();
}

// Index counts from 1, the tab bar and OptionsFrame from 0: tab 3 shows OptionsFrame[2].
void SystemOptionsForm::SelectTab(int Index)
{
    {
        // The tab bar emits currentChanged only when the index really changes. With the signal
        // held and the handler called directly, the frame is shown exactly once in either case,
        // also when the tab was already current and OptionsFrameReset has just hidden its frame.
        const QSignalBlocker quiet(TabStripOptions);
        TabStripOptions->setCurrentIndex(Index - 1);
    }
    TabStripOptions_Click();
}

int SystemOptionsForm::SelectedTab() const
{
    return TabStripOptions->currentIndex() + 1;
}

void SystemOptionsForm::TabStripOptions_Click()
{
    OptionsFrameReset();
    const int index = TabStripOptions->currentIndex();
    // The frames share one rectangle, so all are hidden before one is shown. A tab bar without a
    // current tab reports -1, which shows none.
    if (index >= 0 && index < TabCount)
        OptionsFrame[static_cast<size_t>(index)]->show();
}

// Empties the second address in the store; the box follows through the Changed callback. The user
// then has to type the address again, or CheckEmailPair answers Missing when OK is pressed.
void SystemOptionsForm::Email1Value_GotFocus()
{
    Email2Label->setEnabled(true);
    Email2Value->setEnabled(true);
    Options().setText(OptionText::Email2Value, QString());
}

void SystemOptionsForm::BackToEmailTab()
{
    OptionsFrameReset();
    SelectTab(1);
}

void SystemOptionsForm::OKButton_Click()
{
    const OptionsStore &options = Options();
    // The store already holds what was typed, as each edit went into it at once.
    const EmailCheck check = CheckEmailPair(options.text(OptionText::Email1Value), options.text(OptionText::Email2Value));
    if (check != EmailCheck::Passed) {
        MsgBox(check == EmailCheck::Missing ? MissingEmailMessage : InvalidEmailMessage, MsgBoxButtons::OKOnly,
               MsgBoxIcon::Critical);
        BackToEmailTab();
        return;
    }
    MainLoopServices *services = ProgramServices();
    if (!services)
        return;
    bool saved = false;
    // A run-time error ends the method here without the message below, while a failed save is
    // reported. In both cases the dialog stays open, so OK can be pressed again.
    if (!EndsSilently([&] { saved = ApplySystemOptions(*services); }))
        return; // what was done stays done; the dialog stays open
    if (!saved) {
        MsgBox(OptionsNotSavedMessage, MsgBoxButtons::OKOnly, MsgBoxIcon::Critical);
        return;
    }
    hide();
}

void SystemOptionsForm::SponsorBanner_Refresh()
{
    SponsorBanner->hide();
    SponsorBanner->show();
}

void SystemOptionsForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    ShowOptions();
    // The form is hidden and not destroyed, so centring it only once keeps the place the user
    // moved it to.
    if (!m_centred) {
        // For a free area of 1920 x 1040 at the origin the centres are (959, 519) and (233, 127),
        // which puts the form at (726, 392).
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
        m_centred = true;
    }
    // The focus starts on OK, so the second address box keeps the stored address until the
    // user goes to the first one.
    OKButton->setFocus(Qt::OtherFocusReason);
}

// OK gets past this because hide() sends no close event.
void SystemOptionsForm::closeEvent(QCloseEvent *event)
{
    event->ignore(); // only OK closes the dialog
}

bool SystemOptionsForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Email1Value && event->type() == QEvent::FocusIn) {
        // A window that becomes active again hands the focus back; that is not the user
        // going to the box.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Switching to another program and back, or closing the box's context menu, must not wipe
        // a second address already typed. Focus by mouse or Tab key does count.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            Email1Value_GotFocus();
    } else if (watched == Email1Value && event->type() == QEvent::MouseButtonPress && !isActiveWindow()) {
        // A click into the box while another window is active brings the dialog to the
        // front, and the box's focus then arrives as the window's activation: the click is
        // the user going to the box all the same.
        Email1Value_GotFocus();
    }
    // The base class does not consume the event, so the box still handles the focus or click
    // itself.
    return QWidget::eventFilter(watched, event);
}
