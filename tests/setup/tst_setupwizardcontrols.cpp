// The setup wizard's alert controls and their rules, and the two procedures that set every
// control before the window opens: the reset for a new location and the load of a stored one.

#include "setup/LocationProfileWriters.h"
#include "tests/setup/WizardTestBed.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTest>

using namespace wizardtest;

class TestSetupWizardControls : public QObject
{
    Q_OBJECT

    void CheckAllClear(const SetupWizardForm &form)
    {
        // The box's own text is the failure message, so a mark left behind names its box. A
        // failing check returns from this helper only: the calling test is recorded as failed but
        // carries on.
        for (QCheckBox *box : form.AlertBoxes)
            QVERIFY2(!box->isChecked(), qPrintable(box->text()));
        // These six choose how an alert is delivered. With no alert chosen in their group they
        // must be disabled as well as unchecked.
        for (AlertBox box : {AlertBox::NWSAlertMessage, AlertBox::NWSAlertAudio, AlertBox::NWSAlertEmail,
                             AlertBox::SKYVAlertMessage, AlertBox::SKYVAlertAudio, AlertBox::SKYVAlertEmail})
            QVERIFY(!form.Box(box)->isEnabled());
        // Gathering the five texts first lets one compare check them all, in the order of
        // ThresholdLists.
        QStringList shown;
        for (QComboBox *list : form.ThresholdLists) {
            QVERIFY(!list->isEnabled());
            shown << list->currentText();
        }
        // The blanks belong to the list entries, so the comparison needs them exactly as written.
        QCOMPARE(shown, (QStringList{" 90 ", " 90 ", " 32 ", " 32 ", " 30 "}));
        QCOMPARE(PictureOf(form.TornadoButton), "tornadod.gif");
        QCOMPARE(PictureOf(form.ThunderstormButton), "tstormd.gif");
        QCOMPARE(PictureOf(form.FloodButton), "floodd.gif");
        QCOMPARE(PictureOf(form.PersonalAlertButton), "personald.gif");
        QVERIFY(!form.TornadoButton->isEnabled());
    }

    WizardTestBed m_bed;

private slots:
    void initTestCase() { QVERIFY(m_bed.server.start()); }
    void init() { QVERIFY(m_bed.setUp()); }
    void cleanup() { m_bed.tearDown(); }

    void openingAgainResetsTheControls()
    {
        // With slot 0 taken, the location added further down gets index 1.
        StoreLocations({{"10001", "New York", "NY", "NYC"}});
        auto form = WizardTestBed::Adding();
        WizardTestBed::Press(*form, "NN");
        // The order matters, because click() does nothing on a disabled button: TornadoWatch must
        // enable NWSAlertEmail and SKYVPersonalAlert must enable SKYVAlertAudio before those two
        // are clicked.
        for (AlertBox box : {AlertBox::TornadoWatch, AlertBox::NWSAlertEmail, AlertBox::SKYVPersonalAlert,
                             AlertBox::SKYVAlertAudio, AlertBox::MaximumTemperature, AlertBox::HeavySnow})
            form->Box(box)->click();
        form->List(ThresholdList::MaximumTemperatureValue)->setCurrentIndex(3);
        form->EmailAddress1->setText(QStringLiteral("kept@example.com"));
        form->CancelButton->click();

        // The same form object is opened a second time, so no constructor helps here and the clean
        // state has to come from AddLocation.
        form->AddLocation(1);
        CheckAllClear(*form);
        QVERIFY(form->ZipCodeInput->text().isEmpty());
        QVERIFY(form->ZipCodeResult->text().isEmpty());
        QVERIFY(form->TitleResult->text().isEmpty());
        QCOMPARE(form->LocationTitleHeader->text(), "Congratulations!");
        QVERIFY(form->LocationTitleMessage->text().contains("such as \"My House\". Click DONE"));
        // The address does not belong to one location, so it outlives both Cancel and the reset.
        QCOMPARE(form->EmailAddress1->text(), "kept@example.com");
    }

    void nwsPairRule()
    {
        auto form = WizardTestBed::Adding();
        // One alert of the pair is enough to switch the icon from the "d" picture to the "s"
        // picture, enable its button and enable the NWS delivery boxes.
        form->Box(AlertBox::TornadoWatch)->click();
        QCOMPARE(PictureOf(form->TornadoButton), "tornados.gif");
        QVERIFY(form->TornadoButton->isEnabled());
        QVERIFY(form->Box(AlertBox::NWSAlertMessage)->isEnabled());
        form->Box(AlertBox::NWSAlertAudio)->click();

        // This was the last NWS alert still on, so the delivery boxes are disabled again.
        form->Box(AlertBox::TornadoWatch)->click();
        QCOMPARE(PictureOf(form->TornadoButton), "tornadod.gif");
        QVERIFY(!form->TornadoButton->isEnabled());
        QVERIFY(!form->Box(AlertBox::NWSAlertAudio)->isEnabled());
        QVERIFY(form->Box(AlertBox::NWSAlertAudio)->isChecked()); // the mark stays

        // The flood warning keeps the NWS group alive while the tornado warning goes on and off
        // again. The tornado icon must fall back on its own, yet the delivery boxes stay enabled,
        // because they depend on the whole group and not on the box clicked last.
        form->Box(AlertBox::FlashFloodWarning)->click();
        form->Box(AlertBox::TornadoWarning)->click();
        form->Box(AlertBox::TornadoWarning)->click();
        QCOMPARE(PictureOf(form->TornadoButton), "tornadod.gif");
        QCOMPARE(PictureOf(form->FloodButton), "floods.gif");
        QVERIFY(form->Box(AlertBox::NWSAlertAudio)->isEnabled());
    }

    void personalAndThresholdRules()
    {
        auto form = WizardTestBed::Adding();
        form->Box(AlertBox::SKYVPersonalAlert)->click();
        QCOMPARE(PictureOf(form->PersonalAlertButton), "personals.gif");
        QVERIFY(form->Box(AlertBox::SKYVAlertEmail)->isEnabled());
        // A threshold list is enabled only while its box is checked. Clearing the box disables the
        // list but leaves its value alone.
        form->Box(AlertBox::MaximumTemperature)->click();
        QVERIFY(form->List(ThresholdList::MaximumTemperatureValue)->isEnabled());
        form->Box(AlertBox::MaximumTemperature)->click();
        QVERIFY(!form->List(ThresholdList::MaximumTemperatureValue)->isEnabled());
        QCOMPARE(form->List(ThresholdList::MaximumTemperatureValue)->currentText(), " 90 ");
        form->Box(AlertBox::SKYVPersonalAlert)->click();
        QVERIFY(!form->Box(AlertBox::SKYVAlertEmail)->isEnabled());
    }

    // Without the icon files the icons stay empty and the boxes follow their rules all the same.
    void missingPicturesShowNothing()
    {
        State().AppPath = m_bed.app->filePath("nowhere");
        auto form = WizardTestBed::Adding();
        form->Box(AlertBox::SevereThunderstormWatch)->click();
        QVERIFY(!form->ThunderstormButton->HasPicture());
        QVERIFY(form->ThunderstormButton->isEnabled());
        QVERIFY(form->Box(AlertBox::NWSAlertEmail)->isEnabled());
        // The two empty texts leave the button's enabled state as it was. The path is used as
        // given, so this picture loads although AppPath leads to no icons.
        form->SetupWizardForm::TornadoButtonState(QString(), QString(), m_bed.app->filePath("icons/tornados.gif"));
        QVERIFY(form->TornadoButton->HasPicture());
        QVERIFY(!form->TornadoButton->isEnabled()); // only the picture changed
    }

    void editLoadsTheStoredLocation()
    {
        StoreLocations({{"10001", "New York", "NY", "NYC"}, {"60601", "Chicago", "IL", "My House"}});
        LocationProfile &p = State().LocationProfiles[1];
        // The cells mix the cases: "1" checks a box, "0" leaves it clear, one threshold is stored
        // with its alert off and another with its alert on.
        p[Profile::TornadoWatch] = "1";
        p[Profile::HeavySnow] = "1";
        p[Profile::FreezingRain] = "0";
        p[Profile::MaximumTemperature] = "0";
        p[Profile::MaximumTemperatureThreshold] = " 100 ";
        p[Profile::WindChill] = "1";
        p[Profile::WindChillThreshold] = "-10 ";
        p[Profile::NWSAlertEmail] = "1";
        auto form = std::make_unique<SetupWizardForm>();
        form->EditLocation(1);
        QCOMPARE(form->CurrentFrame, 4);
        QCOMPARE(form->EditIndex, 1);
        QCOMPARE(PictureOf(form->TornadoButton), "tornados.gif");
        QCOMPARE(PictureOf(form->FloodButton), "floodd.gif");
        QVERIFY(form->Box(AlertBox::NWSAlertEmail)->isEnabled() && form->Box(AlertBox::NWSAlertEmail)->isChecked());
        QVERIFY(form->Box(AlertBox::HeavySnow)->isChecked());
        QVERIFY(!form->Box(AlertBox::FreezingRain)->isChecked());
        // The stored threshold is shown even though its alert is off, and the list stays disabled.
        QCOMPARE(form->List(ThresholdList::MaximumTemperatureValue)->currentText(), " 100 ");
        QVERIFY(!form->List(ThresholdList::MaximumTemperatureValue)->isEnabled());
        // "-10 " is entry 70 of this list, so the stored text was found among the entries, blank
        // included.
        QCOMPARE(form->List(ThresholdList::WindChillValue)->currentIndex(), 70);
        QVERIFY(form->List(ThresholdList::WindChillValue)->isEnabled());
        QCOMPARE(form->TitleResult->text(), "My House");
        QCOMPARE(form->CityStateResult->text(), "Chicago, IL");
        QCOMPARE(form->ZipCodeInput->text(), "60601");
        QCOMPARE(form->StateInput->currentText(), "IL");
        QVERIFY(form->NWSLabel->text().contains("information for My House?*"));
        QVERIFY(form->Personal3Label->text().endsWith("Alerts for My House."));
        // The controls hold exactly what is stored, so a Done without changes stores it again.
        const AlertChoices shown = form->Choices();
        const AlertChoices stored = StoredAlertChoices(1);
        QVERIFY(shown.Boxes == stored.Boxes);
        QVERIFY(shown.Thresholds == stored.Thresholds);
    }

    // Stored values the controls cannot take still leave no control as an earlier use set it.
    void editOfUnreadableValues()
    {
        // The state list has no entry for AK, and "cold" below matches no threshold, so neither
        // stored value can be selected.
        StoreLocations({{"99501", "Anchorage", "AK", "Cabin"}});
        LocationProfile &p = State().LocationProfiles[0];
        p[Profile::MinimumTemperatureThreshold] = "cold";
        auto form = WizardTestBed::Adding(QStringLiteral("85004"));
        // A state and a threshold are moved off their reset values first, so that anything left
        // over from the add would show after the edit opens.
        form->StateInput->setCurrentIndex(10);
        for (AlertBox box : {AlertBox::TornadoWarning, AlertBox::NWSAlertMessage, AlertBox::SKYVPersonalAlert,
                             AlertBox::MinimumTemperature, AlertBox::RainSnow})
            form->Box(box)->click();
        form->List(ThresholdList::MinimumTemperatureValue)->setCurrentIndex(5);
        form->CancelButton->click();
        form->EditLocation(0);
        CheckAllClear(*form);
        // An unknown state falls back to the first entry instead of keeping entry 10.
        QCOMPARE(form->StateInput->currentText(), "AL");
        QCOMPARE(form->TitleResult->text(), "Cabin");
    }

    void editOutsideTheSlotsOpensNothing()
    {
        // Only slot 0 is stored, so 1 is the first index past the end and -1 lies before the
        // start.
        StoreLocations({{"10001", "New York", "NY", "NYC"}});
        auto form = std::make_unique<SetupWizardForm>();
        form->EditLocation(1);
        form->EditLocation(-1);
        QVERIFY(!form->isVisible());
    }

};

QTEST_MAIN(TestSetupWizardControls)
#include "tst_setupwizardcontrols.moc"
