// The options dialog: its boxes as views of the options store, OK's checks and effects, the
// focus rule of the address boxes.

#include "core/ProgramHooks.h"
#include "core/SettingsKeys.h"
#include "core/WeatherState.h"
#include "platform/SettingsStore.h"
#include "platform/widgets/DropDownList.h"
#include "setup/SystemOptions.h"
#include "setup/SystemOptionsForm.h"
#include "tests/player/RecordingServices.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using Boxes = QList<int>; // ShowTicker, TopScreenPosition, BottomScreenPosition, AlwaysOnTop

namespace {

// Returns a reference, so that setValue and setText reach the very store the dialog's boxes are
// views of.
OptionsStore &Options()
{
    return State().SystemOptions;
}

// Uses the order given at Boxes, as Stored() does, so both lists can be compared with one data
// row.
Boxes Shown(const SystemOptionsForm &form)
{
    return {form.ShowTicker->isChecked(), form.TopScreenPosition->isChecked(), form.BottomScreenPosition->isChecked(),
            form.AlwaysOnTop->isChecked()};
}

Boxes Stored()
{
    return {Options().value(OptionBox::ShowTicker), Options().value(OptionBox::TopScreenPosition),
            Options().value(OptionBox::BottomScreenPosition), Options().value(OptionBox::AlwaysOnTop)};
}

// text starts out empty and the result of read is not looked at, so the tests take "" as the sign
// that a value was not saved.
QString StoredValue(const char *name)
{
    QString text;
    SettingsStore::read(SettingsHive::CurrentUser, OptionsKeyPath, QLatin1String(name), text);
    return text;
}

// Gives the number of the one visible frame, counted from 1, 0 when none is visible and -1 when
// several are. With frames 1 and 3 visible the loop sets 1, then -1; another visible frame leaves
// -1 as it is, since -1 counts as true.
int VisibleFrame(const SystemOptionsForm &form)
{
    int visible = 0;
    // isVisibleTo tells whether a frame would be seen once the form is shown, so this also works
    // on a dialog that is still hidden.
    for (int i = 0; i < 4; ++i)
        if (form.OptionsFrame[static_cast<size_t>(i)]->isVisibleTo(const_cast<SystemOptionsForm *>(&form)))
            visible = visible ? -1 : i + 1;
    return visible;
}

} // namespace

class TestSystemOptionsForm : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_config;
    RecordingServices m_services;
    QStringList m_messages;

    // Writes the address, loads the store and then makes the dialog, in that order, so the boxes
    // start from the saved address. Tests set other options after this call. The form comes back
    // hidden; tests that check whether it closes call show() first.
    std::unique_ptr<SystemOptionsForm> NewForm(const QString &address = QStringLiteral("user@example.com"))
    {
        SettingsStore::write(SettingsHive::CurrentUser, OptionsKeyPath, QStringLiteral("EmailAddress"), address);
        LoadOptionsKey(); // as start-up fills the store
        auto form = std::make_unique<SystemOptionsForm>();
        return form;
    }

private slots:
    void init()
    {
        // A new folder for each test keeps saved values out of the next test and out of the user's
        // own settings.
        m_config = std::make_unique<QTemporaryDir>();
        qputenv("XDG_CONFIG_HOME", m_config->path().toUtf8());
        State().reset();
        m_services = RecordingServices();
        m_services.workArea = {0, 1000, 1280};
        ProgramServices() = &m_services;
        m_messages.clear();
        // Records the prompt instead of opening a box that would wait for a click, and answers OK.
        // Critical prompts get " (critical)" at the end, so one comparison covers text and icon.
        Hooks().MsgBox = [this](const QString &prompt, MsgBoxButtons, MsgBoxIcon icon) {
            m_messages << prompt + (icon == MsgBoxIcon::Critical ? " (critical)" : "");
            return MsgBoxResult::OK;
        };
    }
    void cleanup()
    {
        // Both lead into this test object, the hook through its captured this, so they are taken
        // back before the object can go away.
        ProgramServices() = nullptr;
        Hooks().MsgBox = nullptr;
    }

    void layoutAndFirstTab()
    {
        auto form = NewForm();
        QCOMPARE(form->windowTitle(), "Skyvane System Options");
        QCOMPARE(form->size(), QSize(467, 256));
        QVERIFY(!(form->windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(form->TabStripOptions->count(), 4);
        // The tab bar counts from 0, while SelectedTab() and VisibleFrame() count from 1: setting
        // index 2 further down shows frame 3.
        QCOMPARE(form->TabStripOptions->tabText(3), "Connection");
        QCOMPARE(form->SelectedTab(), 1);
        QCOMPARE(VisibleFrame(*form), 1);
        QCOMPARE(form->OKButton->geometry(), QRect(376, 224, 73, 25));
        QCOMPARE(form->NWSIndexMax->ListCount(), 9);
        QCOMPARE(form->NexradIndexMax->List(10), "60");
        // The second address box starts closed but filled with the stored address, so OK passes
        // when the user leaves the addresses alone.
        QVERIFY(!form->Email2Value->isEnabled());
        QCOMPARE(form->Email2Value->text(), "user@example.com");
        form->TabStripOptions->setCurrentIndex(2); // a click on "Update"
        QCOMPARE(VisibleFrame(*form), 3);
    }

    // Each net is the start after one click and whatever has to follow it. Two rules drive this:
    // one edge is chosen at a time, and AlwaysOnTop goes with the bottom edge. Show Ticker stands
    // apart and changes no other box.
    void interlocks_data()
    {
        QTest::addColumn<Boxes>("start");
        QTest::addColumn<int>("box"); // index into Shown()
        QTest::addColumn<Boxes>("net");
        // start: ShowTicker, Top, Bottom, AlwaysOnTop
        QTest::newRow("Top checked") << Boxes{1, 0, 1, 1} << 1 << Boxes{1, 1, 0, 0};
        QTest::newRow("Top cleared") << Boxes{1, 1, 0, 0} << 1 << Boxes{1, 0, 1, 0};
        QTest::newRow("Bottom checked") << Boxes{1, 1, 0, 0} << 2 << Boxes{1, 0, 1, 0};
        // Clearing the bottom has to choose the top, and the top rules out AlwaysOnTop, so one
        // click changes three boxes: {1, 0, 1, 1} becomes {1, 1, 0, 0}.
        QTest::newRow("Bottom cleared") << Boxes{1, 0, 1, 1} << 2 << Boxes{1, 1, 0, 0};
        // Here the conflict is settled the other way: the box just clicked wins and the strip goes
        // to the bottom, from {1, 1, 0, 0} to {1, 0, 1, 1}.
        QTest::newRow("Always Foreground at the top") << Boxes{1, 1, 0, 0} << 3 << Boxes{1, 0, 1, 1};
        QTest::newRow("Always Foreground cleared") << Boxes{1, 0, 1, 1} << 3 << Boxes{1, 0, 1, 0};
        QTest::newRow("Show Ticker cleared") << Boxes{1, 0, 1, 1} << 0 << Boxes{0, 0, 1, 1};
        QTest::newRow("Show Ticker checked") << Boxes{0, 1, 0, 0} << 0 << Boxes{1, 1, 0, 0};
    }
    void interlocks()
    {
        QFETCH(Boxes, start);
        QFETCH(int, box);
        QFETCH(Boxes, net);
        auto form = NewForm();
        Options().setValue(OptionBox::ShowTicker, start[0]);
        // Just the chosen edge is set; the comparison below expects the other one to be clear. It
        // goes before AlwaysOnTop, which depends on the edge.
        Options().setValue(start[1] ? OptionBox::TopScreenPosition : OptionBox::BottomScreenPosition, 1);
        Options().setValue(OptionBox::AlwaysOnTop, start[3]);
        QCOMPARE(Shown(*form), start);
        const QList<QCheckBox *> boxes{form->ShowTicker, form->TopScreenPosition, form->BottomScreenPosition,
                                       form->AlwaysOnTop};
        boxes[box]->click();
        QCOMPARE(Stored(), net);
        QCOMPARE(Shown(*form), net);
        QCOMPARE(net[1] + net[2], 1);             // exactly one edge
        QVERIFY(net[3] == 0 || net[2] == 1);      // top-most only at the bottom
        QVERIFY(m_services.calls.isEmpty());      // the strip moves only at OK
    }

    void storeChangesShowInTheBoxes()
    {
        auto form = NewForm();
        Options().setValue(OptionBox::ShowAlmanac, 0); // as the ticker menu does
        QVERIFY(!form->ShowAlmanac->isChecked());
        Options().setListIndex(OptionList::ForecastIndexMax, 5);
        QCOMPARE(form->ForecastIndexMax->Text(), "30");
    }

    void intervalsTakeEffectBeforeOK()
    {
        auto form = NewForm();
        QVERIFY(form->NWSIndexMax->SetListIndex(8)); // "10"
        QCOMPARE(Options().selectedText(OptionList::NWSIndexMax), "10");
        QCOMPARE(StoredValue("NWSUpdate"), ""); // saved only by OK or the next save-all
        form->AutoConnect->click();
        QCOMPARE(Options().value(OptionBox::AutoConnect), 0);
    }

    // An empty message marks the row that must pass. An empty box gives MissingEmailMessage; two
    // filled boxes that differ, even in case alone, give InvalidEmailMessage.
    void okChecksTheAddresses_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("message");
        QTest::newRow("both the stored address") << "user@example.com" << "user@example.com" << "";
        QTest::newRow("second emptied") << "user@example.com" << "" << MissingEmailMessage;
        QTest::newRow("first emptied") << "" << "user@example.com" << MissingEmailMessage;
        QTest::newRow("case differs") << "User@example.com" << "user@example.com" << InvalidEmailMessage;
        QTest::newRow("typo") << "user@example.com" << "user@exmaple.com" << InvalidEmailMessage;
        // Both boxes hold the same text, so comparing them would let it through; the row is
        // refused for the characters in it. The same goes for the tab in the next row.
        QTest::newRow("line break") << "user@example.com\r\nBcc: x@y.z" << "user@example.com\r\nBcc: x@y.z"
                                    << InvalidEmailMessage;
        QTest::newRow("control character") << QString("a\tb@example.com") << QString("a\tb@example.com")
                                           << InvalidEmailMessage;
    }
    void okChecksTheAddresses()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, message);
        auto form = NewForm();
        form->show();
        form->SelectTab(3); // OK pressed on the Update tab
        Options().setText(OptionText::Email1Value, first);
        Options().setText(OptionText::Email2Value, second);
        form->OKButton_Click();
        if (message.isEmpty()) {
            QVERIFY(m_messages.isEmpty());
            QVERIFY(!form->isVisible());
            QCOMPARE(State().EmailAddress, first);
            return;
        }
        QCOMPARE(m_messages, QStringList{message + " (critical)"});
        QVERIFY(form->isVisible());
        QCOMPARE(form->SelectedTab(), 1);
        QCOMPARE(VisibleFrame(*form), 1);
        // A refused OK stops before its effects: no service is called, and the missing ShowTicker
        // value stands for nothing having been saved.
        QVERIFY(m_services.calls.isEmpty());
        QCOMPARE(StoredValue("ShowTicker"), "");
    }

    void okAppliesAndSaves()
    {
        auto form = NewForm();
        form->show();
        // Choosing the top leads to MoveTicker(0,0) and TopMost=false in the calls below, as
        // AlwaysOnTop cannot stay on there.
        Options().setValue(OptionBox::TopScreenPosition, 1);
        Options().setValue(OptionBox::EmailOptionValue, 0);
        Options().setListIndex(OptionList::CurrentConditionsIndexMax, 11);
        form->OKButton_Click();
        QVERIFY(!form->isVisible());
        QCOMPARE(m_services.calls, (QStringList{"SendUserProfile", "ShowTicker", "MoveTicker(0,0)", "TopMost=false"}));
        QCOMPARE(State().EmailOption, "0");
        QCOMPARE(StoredValue("TopScreenPosition"), "1");
        QCOMPARE(StoredValue("CurrentConditionsUpdate"), "11");
        QCOMPARE(StoredValue("EmailAddress"), "user@example.com");
        // OK does not re-dock: the recorded work area stays.
        QCOMPARE(State().ClockValues.DockedWorkAreaHeight, 0);
    }

    void okHidesTheStripAtTheBottomTopMost()
    {
        auto form = NewForm();
        form->show();
        Options().setValue(OptionBox::AlwaysOnTop, 1);
        Options().setValue(OptionBox::ShowTicker, 0);
        m_services.workArea = {40, 944, 1280};
        form->OKButton_Click();
        // A hidden strip is still moved and given its top-most state, so both are already set when
        // it is shown again.
        QCOMPARE(m_services.calls, (QStringList{"SendUserProfile", "HideTicker", "MoveTicker(949,0)", "TopMost=true"}));
    }

    // The settings folder cannot be made (below a plain file), or the settings file cannot be
    // read (so it is never replaced): OK says the options were not saved, and the dialog stays.
    void failedSaveIsReportedAndTheDialogStays_data()
    {
        QTest::addColumn<bool>("folderBlocked");
        QTest::newRow("folder cannot be made") << true;
        QTest::newRow("settings file cannot be read") << false;
    }
    void failedSaveIsReportedAndTheDialogStays()
    {
        QFETCH(bool, folderBlocked);
        // The form has to be made first, because NewForm() itself writes to the settings that are
        // blocked below.
        auto form = NewForm();
        form->show();
        if (folderBlocked) {
            const QString blocker = m_config->filePath("plainfile");
            QFile file(blocker);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.close();
            // A plain file cannot hold a folder, so nothing can be created below this path. The
            // next init() sets the variable again.
            qputenv("XDG_CONFIG_HOME", blocker.toUtf8());
        } else {
            // A folder in the file's place.
            const QString settings = SettingsStore::hiveFile(SettingsHive::CurrentUser);
            // NewForm() left a settings file here, and mkpath cannot make a folder where a file of
            // that name exists.
            QFile::remove(settings);
            QVERIFY(QDir().mkpath(settings));
        }
        form->OKButton_Click();
        QCOMPARE(m_messages, QStringList{OptionsNotSavedMessage + " (critical)"});
        QVERIFY(form->isVisible());
    }

    void focusStartsOnOKAndTheFirstBoxEmptiesTheSecond()
    {
        auto form = NewForm();
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QCOMPARE(QApplication::focusWidget(), form->OKButton);
        QCOMPARE(form->Email2Value->text(), "user@example.com");
        // Focus reaching the first box opens the second and empties it, in the box and in the
        // store alike, so the address has to be typed again to be confirmed.
        QTest::mouseClick(form->Email1Value, Qt::LeftButton);
        QVERIFY(form->Email2Value->isEnabled());
        QVERIFY(form->Email2Label->isEnabled());
        QCOMPARE(form->Email2Value->text(), "");
        QCOMPARE(Options().text(OptionText::Email2Value), "");
        form->OKButton_Click();
        QCOMPARE(m_messages, QStringList{MissingEmailMessage + " (critical)"});
        // The first box still holds the stored address, so typing the same one here is enough for
        // the next OK.
        QTest::keyClicks(form->Email2Value, "user@example.com");
        form->OKButton_Click();
        QVERIFY(!form->isVisible());
    }

    // A click into the first box of a dialog that is not the active window (the user was in
    // the main window meanwhile) brings the dialog to the front and puts the focus into the
    // box in one go: it is the user going to the box, so the second box opens, empty, and a
    // new address typed in both passes OK. Going away and coming back keeps what the second
    // box holds.
    void clickIntoTheFirstBoxOfAnInactiveDialogOpensTheSecond()
    {
        auto form = NewForm();
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QWidget mainWindow;
        mainWindow.show();
        mainWindow.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&mainWindow));
        // As on X: the press reaches the box first, the dialog's activation comes after it.
        QTest::mouseClick(form->Email1Value, Qt::LeftButton);
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QCOMPARE(QApplication::focusWidget(), form->Email1Value);
        QVERIFY(form->Email2Value->isEnabled());
        QCOMPARE(form->Email2Value->text(), "");
        form->Email1Value->selectAll();
        QTest::keyClicks(form->Email1Value, "new@example.com");
        QTest::mouseClick(form->Email2Value, Qt::LeftButton);
        QTest::keyClicks(form->Email2Value, "new@example.com");

        // The focus is in the second box at this point, and coming back must not run the emptying
        // again.
        mainWindow.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&mainWindow));
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QCOMPARE(form->Email2Value->text(), "new@example.com");
        QTest::mouseClick(form->OKButton, Qt::LeftButton);
        QCOMPARE(m_messages, QStringList());
        QVERIFY(!form->isVisible());
        QCOMPARE(StoredValue("EmailAddress"), "new@example.com");
    }
};

QTEST_MAIN(TestSystemOptionsForm)
#include "tst_systemoptionsform.moc"
