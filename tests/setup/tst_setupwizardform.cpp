// The setup wizard's window as the user drives it, with its lookups answered by the stand-in
// server: the frames each mode visits, the checks of the e-mail and location frames, Cancel
// and the window's close button, the reset and the load of the controls, the alert rules
// and Done from the window.

#include "core/ProgramHooks.h"
#include "core/HttpClients.h"
#include "core/WeatherState.h"
#include "platform/HttpClient.h"
#include "setup/LocationProfileWriters.h"
#include "setup/SetupWizard.h"
#include "setup/SetupWizardForm.h"
#include "setup/WizardIcon.h"
#include "tests/player/RecordingServices.h"
#include "tests/support/LocalServer.h"
#include "tests/support/TinyGif.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

const QString NotFound = QStringLiteral("ERROR: The location you requested was not found in the Skyvane database.");
const QString DuplicateZip = QStringLiteral("ERROR: Duplicate zip code detected. This zip code already used as a location.");
const QString DuplicateCity = QStringLiteral("ERROR: Duplicate city detected. This city already used as a location.");
const QString Missing = QStringLiteral("ERROR: Missing email address detected. Please verify each address.");
const QString Invalid = QStringLiteral("ERROR: Invalid email address detected. Please verify each address.");

struct Stored
{
    const char *zip, *city, *state, *title;
};

// Stores slots 0.. with the given places, as a finished setup leaves them.
void StoreLocations(const QList<Stored> &places)
{
    WeatherState &s = State();
    for (int slot = 0; slot < places.size(); ++slot) {
        LocationProfile &p = s.LocationProfiles[static_cast<size_t>(slot)];
        p[Profile::ZipCode] = places[slot].zip;
        p[Profile::City] = places[slot].city;
        p[Profile::State] = places[slot].state;
        p[Profile::Title] = places[slot].title;
        p[Profile::TimeZone] = QStringLiteral("-6");
        p[Profile::Latitude] = QStringLiteral("41.89");
        p[Profile::Longitude] = QStringLiteral("-87.62");
        s.LocationSelection.addItem(places[slot].title);
    }
    s.LocationIndexMax = QString::number(places.size() - 1);
}

int VisibleFrame(const SetupWizardForm &form)
{
    int visible = -1;
    for (int i = 0; i < SetupWizardForm::FrameCount; ++i)
        if (form.SetupFrame[static_cast<size_t>(i)]->isVisibleTo(&form))
            visible = visible == -1 ? i : -2;
    return visible;
}

QString PictureOf(const WizardIcon *icon)
{
    return QFileInfo(icon->PicturePath()).fileName();
}

} // namespace

class TestSetupWizardForm : public QObject
{
    Q_OBJECT

    LocalServer m_server;
    std::unique_ptr<QTemporaryDir> m_config;
    std::unique_ptr<QTemporaryDir> m_app;
    RecordingServices m_services;
    QStringList m_messages;

    // Presses the buttons: N for Next, B for Back. A disabled button takes no press.
    static void Press(SetupWizardForm &form, const QString &keys)
    {
        for (QChar key : keys)
            (key == QLatin1Char('N') ? form.NextButton : form.BackButton)->click();
    }

    std::unique_ptr<SetupWizardForm> FirstRun()
    {
        auto form = std::make_unique<SetupWizardForm>();
        form->AddLocation(0);
        form->EmailAddress1->setText(QStringLiteral("user@example.com"));
        form->EmailAddress2->setText(QStringLiteral("user@example.com"));
        form->ZipCodeInput->setText(QStringLiteral("60601"));
        return form;
    }

    std::unique_ptr<SetupWizardForm> Adding(const QString &zip = QStringLiteral("60601"))
    {
        auto form = std::make_unique<SetupWizardForm>();
        form->AddLocation(std::max(1, State().lastSlot() + 1));
        form->ZipCodeInput->setText(zip);
        return form;
    }

    void CheckAllClear(const SetupWizardForm &form)
    {
        for (QCheckBox *box : form.AlertBoxes)
            QVERIFY2(!box->isChecked(), qPrintable(box->text()));
        for (AlertBox box : {AlertBox::NWSAlertMessage, AlertBox::NWSAlertAudio, AlertBox::NWSAlertEmail,
                             AlertBox::SKYVAlertMessage, AlertBox::SKYVAlertAudio, AlertBox::SKYVAlertEmail})
            QVERIFY(!form.Box(box)->isEnabled());
        QStringList shown;
        for (QComboBox *list : form.ThresholdLists) {
            QVERIFY(!list->isEnabled());
            shown << list->currentText();
        }
        QCOMPARE(shown, (QStringList{" 90 ", " 90 ", " 32 ", " 32 ", " 30 "}));
        QCOMPARE(PictureOf(form.TornadoButton), "tornadod.gif");
        QCOMPARE(PictureOf(form.ThunderstormButton), "tstormd.gif");
        QCOMPARE(PictureOf(form.FloodButton), "floodd.gif");
        QCOMPARE(PictureOf(form.PersonalAlertButton), "personald.gif");
        QVERIFY(!form.TornadoButton->isEnabled());
    }

private slots:
    void initTestCase() { QVERIFY(m_server.start()); }

    void init()
    {
        m_config = std::make_unique<QTemporaryDir>();
        qputenv("XDG_CONFIG_HOME", m_config->path().toLocal8Bit());
        State().reset();
        m_app = std::make_unique<QTemporaryDir>();
        State().AppPath = m_app->path();
        QDir().mkpath(m_app->filePath("icons"));
        QVERIFY(WriteButtonPictures(m_app->filePath("icons"), {"s", "d"}));
        State().Hosts.ForecastServer = m_server.baseUrl() + QStringLiteral("/skyvane/data/");
        HttpClients().Http->setTransferTimeout(HttpClient::DefaultTransferTimeout);
        QVERIFY(m_server.control("/_control/reset"));
        m_services = RecordingServices();
        ProgramServices() = &m_services;
        m_messages.clear();
        Hooks().MsgBox = [this](const QString &prompt, MsgBoxButtons buttons, MsgBoxIcon icon) {
            const bool plain = buttons == MsgBoxButtons::OKOnly && icon == MsgBoxIcon::Critical;
            m_messages << prompt + (plain ? "" : " (not a critical OK box)");
            return MsgBoxResult::OK;
        };
    }

    void cleanup()
    {
        ProgramServices() = nullptr;
        Hooks().MsgBox = nullptr;
    }

    void windowAndButtonRow()
    {
        auto form = FirstRun();
        QCOMPARE(form->windowTitle(), "Skyvane Setup Wizard");
        QCOMPARE(form->size(), QSize(465, 218));
        QCOMPARE(form->CancelButton->geometry(), QRect(8, 184, 73, 25));
        QCOMPARE(form->Status->geometry().topLeft(), QPoint(88, 184));
        QCOMPARE(form->BackButton->geometry(), QRect(296, 184, 73, 25));
        QCOMPARE(form->NextButton->geometry(), QRect(384, 184, 73, 25));
        QCOMPARE(form->StateInput->count(), 49);
        QCOMPARE(form->StateInput->itemText(0), "AL");
        QCOMPARE(form->StateInput->findText("AK"), -1);
        QVERIFY(form->isVisible());
    }

    // Mode x personal alerts x the buttons pressed: the frame shown, Back and Next.
    void navigation_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("personal");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("frame");
        QTest::addColumn<bool>("back");
        QTest::addColumn<QString>("next");
        QTest::newRow("first run opens") << 0 << false << "" << 0 << false << "Next";
        QTest::newRow("first run, e-mail") << 0 << false << "N" << 1 << true << "Next";
        QTest::newRow("first run, never back to welcome") << 0 << false << "NB" << 1 << false << "Next";
        QTest::newRow("first run, verified") << 0 << false << "NNN" << 3 << true << "Next";
        QTest::newRow("first run, personal question") << 0 << false << "NNNNN" << 5 << true << "Next";
        QTest::newRow("first run, no personal: title") << 0 << false << "NNNNNN" << 8 << true << "Done";
        QTest::newRow("first run, no personal: back") << 0 << false << "NNNNNNB" << 5 << true << "Next";
        QTest::newRow("first run, back to the bottom") << 0 << false << "NNNNNNBBBBBB" << 1 << false << "Next";
        QTest::newRow("first run, thresholds") << 0 << true << "NNNNNN" << 6 << true << "Next";
        QTest::newRow("first run, personal: title") << 0 << true << "NNNNNNNN" << 8 << true << "Done";
        QTest::newRow("first run, personal: back") << 0 << true << "NNNNNNNNB" << 7 << true << "Next";
        QTest::newRow("add opens") << 1 << false << "" << 2 << false << "Next";
        QTest::newRow("add, verified") << 1 << false << "N" << 3 << true << "Next";
        QTest::newRow("add, back to the bottom") << 1 << false << "NB" << 2 << false << "Next";
        QTest::newRow("add, no personal: title") << 1 << false << "NNNN" << 8 << true << "Done";
        QTest::newRow("add, personal: title") << 1 << true << "NNNNNN" << 8 << true << "Done";
        QTest::newRow("add, personal: back") << 1 << true << "NNNNNNB" << 7 << true << "Next";
        QTest::newRow("edit opens") << 2 << false << "" << 4 << false << "Next";
        QTest::newRow("edit, personal question") << 2 << false << "N" << 5 << true << "Next";
        QTest::newRow("edit, no personal: title") << 2 << false << "NN" << 8 << true << "Done";
        QTest::newRow("edit, no personal: back") << 2 << false << "NNB" << 5 << true << "Next";
        QTest::newRow("edit, thresholds") << 2 << true << "NN" << 6 << true << "Next";
        QTest::newRow("edit, personal: title") << 2 << true << "NNNN" << 8 << true << "Done";
        QTest::newRow("edit, back to the bottom") << 2 << true << "NNNNBBBB" << 4 << false << "Next";
    }
    void navigation()
    {
        QFETCH(int, mode);
        QFETCH(bool, personal);
        QFETCH(QString, keys);
        QFETCH(int, frame);
        QFETCH(bool, back);
        QFETCH(QString, next);
        std::unique_ptr<SetupWizardForm> form;
        if (mode == 2) {
            StoreLocations({{"60601", "Chicago", "IL", "Home"}});
            State().LocationProfiles[0][Profile::SKYVPersonalAlert] = personal ? "1" : "0";
            form = std::make_unique<SetupWizardForm>();
            form->EditLocation(0);
        } else {
            form = mode == 0 ? FirstRun() : Adding();
            if (personal)
                form->Box(AlertBox::SKYVPersonalAlert)->click();
        }
        Press(*form, keys);
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join('\n')));
        QCOMPARE(form->CurrentFrame, frame);
        QCOMPARE(VisibleFrame(*form), frame);
        QCOMPARE(form->BackButton->isEnabled(), back);
        QCOMPARE(form->NextButton->text(), next);
        QVERIFY(form->NextButton->isEnabled());
        QVERIFY(form->CancelButton->isEnabled());
        QVERIFY(form->Status->text().isEmpty());
    }

    void emailFrame_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("message");
        QTest::newRow("first empty") << "" << "a@b.com" << Missing;
        QTest::newRow("second empty") << "a@b.com" << "" << Missing;
        QTest::newRow("letter case differs") << "Me@example.com" << "me@example.com" << Invalid;
        QTest::newRow("line break") << "a@b.com\r\nBcc: x@y" << "a@b.com\r\nBcc: x@y" << Invalid;
        QTest::newRow("same words, no address") << "not an address" << "not an address" << QString();
    }
    void emailFrame()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, message);
        auto form = FirstRun();
        Press(*form, "N");
        form->EmailAddress1->setText(first);
        form->EmailAddress2->setText(second);
        Press(*form, "N");
        QCOMPARE(m_messages, message.isEmpty() ? QStringList{} : QStringList{message});
        QCOMPARE(form->CurrentFrame, message.isEmpty() ? 2 : 1);
    }

    // A zip or a city already stored is refused before the lookup; a city and state that the
    // lookup resolves to a stored zip code is refused after it.
    void duplicateLocations_data()
    {
        QTest::addColumn<QString>("zip");
        QTest::addColumn<QString>("city");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("requests");
        const QString page = "/skyvane/data/location_setup.asp?";
        QTest::newRow("stored zip") << "85004" << "" << "" << DuplicateZip << QStringList{};
        QTest::newRow("stored city") << "" << "Chicago" << "IL" << DuplicateCity << QStringList{};
        QTest::newRow("city in small letters") << "" << "chicago" << "IL" << DuplicateCity
                                               << QStringList{page + "city=chicago&state=IL&t=xml"};
        QTest::newRow("zip with a blank") << " 60601" << "" << "" << DuplicateZip
                                          << QStringList{page + "pc=%2060601&t=xml"};
        QTest::newRow("same city, other state") << "" << "Tucson" << "AZ" << QString()
                                                << QStringList{page + "city=Tucson&state=AZ&t=xml"};
    }
    void duplicateLocations()
    {
        QFETCH(QString, zip);
        QFETCH(QString, city);
        QFETCH(QString, state);
        QFETCH(QString, message);
        QFETCH(QStringList, requests);
        StoreLocations({{"10001", "New York", "NY", "NYC"}, {"60601", "Chicago", "IL", "Home"},
                        {"85004", "Phoenix", "AZ", "Work"}});
        auto form = Adding(zip);
        if (!city.isEmpty()) {
            form->CityStateOption->click();
            form->CityInput->setText(city);
            form->StateInput->setCurrentIndex(form->StateInput->findText(state));
        }
        Press(*form, "N");
        QCOMPARE(m_messages, message.isEmpty() ? QStringList{} : QStringList{message});
        QCOMPARE(m_server.requestLog(), requests);
        QCOMPARE(form->CurrentFrame, message.isEmpty() ? 3 : 2);
        QCOMPARE(form->LookupResult, message.isEmpty() ? 1 : 0);
    }

    void lookupFillsTheVerification()
    {
        auto form = Adding();
        form->CityStateOption->click();
        form->CityInput->setText(QStringLiteral("Salt Lake City"));
        form->StateInput->setCurrentIndex(form->StateInput->findText("UT"));
        Press(*form, "N");
        QCOMPARE(form->CurrentFrame, 3);
        QCOMPARE(form->ZipCodeResult->text(), "84101");
        QCOMPARE(form->CityStateResult->text(), "Salt Lake City, UT");
        QCOMPARE(form->CountyResult->text(), "Salt Lake");
        QCOMPARE(form->TimeZoneResult->text(), "-7");
        QCOMPARE(form->LatitudeResult->text(), "40.76");
        QCOMPARE(form->LongitudeResult->text(), "-111.9");
        QCOMPARE(form->TitleResult->text(), "Salt Lake City, UT");
        QCOMPARE(form->LocationData[Lookup::Latitude], "40.7566"); // kept as received
        Press(*form, "N");
        QVERIFY(form->NWSLabel->text().contains("information for Salt Lake City, UT?* Check"));
        QCOMPARE(form->ZipCodeResult->textFormat(), Qt::PlainText);

        // Back and another place: everything follows the new reply.
        Press(*form, "BB");
        form->ZipCodeOption->click();
        form->ZipCodeInput->setText(QStringLiteral("99501"));
        Press(*form, "N");
        QCOMPARE(form->CityStateResult->text(), "Anchorage, AK");
        QCOMPARE(form->TitleResult->text(), "Anchorage, AK");
        QCOMPARE(form->LocationData[Lookup::RadarStationCode], "PAHG");
    }

    // Not found, a failing server or one that does not answer in time: the message, the frame
    // stays, the buttons work again and the last good lookup is still shown.
    void failedLookup_data()
    {
        QTest::addColumn<QString>("zip");
        QTest::addColumn<QString>("fault");
        QTest::newRow("unknown zip") << "00000" << "";
        QTest::newRow("empty zip") << "" << "";
        QTest::newRow("server error") << "10001" << "&status=500";
        QTest::newRow("garbled reply") << "10001" << "&body=garbled";
        QTest::newRow("no answer in time") << "10001" << "&delay=3000";
    }
    void failedLookup()
    {
        QFETCH(QString, zip);
        QFETCH(QString, fault);
        auto form = Adding();
        Press(*form, "NB");
        QCOMPARE(form->ZipCodeResult->text(), "60601");
        if (!fault.isEmpty())
            QVERIFY(m_server.control("/_control/fault?path=/skyvane/data/location_setup.asp" + fault));
        HttpClients().Http->setTransferTimeout(std::chrono::milliseconds(500));
        form->ZipCodeInput->setText(zip);
        Press(*form, "N");
        QCOMPARE(m_messages, QStringList{NotFound});
        QCOMPARE(form->CurrentFrame, 2);
        QCOMPARE(form->LookupResult, 0);
        QVERIFY(form->NextButton->isEnabled() && form->BackButton->isEnabled() && form->CancelButton->isEnabled());
        QVERIFY(form->Status->text().isEmpty());
        QCOMPARE(form->ZipCodeResult->text(), "60601");
        QCOMPARE(form->TitleResult->text(), "Chicago, IL");
        QCOMPARE(form->LocationData[Lookup::PostalCode], "60601");
    }

    void zipOptionClearsTheCity()
    {
        auto form = Adding(QString());
        form->CityStateOption->click();
        QVERIFY(!form->ZipCodeInput->isEnabled());
        form->CityInput->setText(QStringLiteral("Denver"));
        form->StateInput->setCurrentIndex(form->StateInput->findText("CO"));
        form->ZipCodeOption->click();
        QVERIFY(form->CityInput->text().isEmpty());
        QCOMPARE(form->StateInput->currentText(), "AL");
        QVERIFY(form->ZipCodeInput->isEnabled());
        QVERIFY(!form->CityInput->isEnabled() && !form->StateInput->isEnabled());
    }

    void cancelAndCloseButton_data()
    {
        QTest::addColumn<bool>("firstRun");
        QTest::addColumn<bool>("useCloseButton");
        QTest::newRow("first run, Cancel") << true << false;
        QTest::newRow("first run, close button") << true << true;
        QTest::newRow("add, Cancel") << false << false;
        QTest::newRow("add, close button") << false << true;
    }
    void cancelAndCloseButton()
    {
        QFETCH(bool, firstRun);
        QFETCH(bool, useCloseButton);
        if (!firstRun)
            StoreLocations({{"10001", "New York", "NY", "NYC"}});
        auto form = firstRun ? FirstRun() : Adding();
        Press(*form, firstRun ? "NNN" : "N"); // verified, nothing stored yet
        const LocationProfile before = State().LocationProfiles[1];
        if (useCloseButton)
            form->close();
        else
            form->CancelButton->click();
        QCOMPARE(m_services.calls, firstRun ? QStringList{"EndProgram"} : QStringList{});
        QCOMPARE(form->isVisible(), firstRun); // the program ends instead
        QVERIFY(State().LocationProfiles[1].cells == before.cells);
        QCOMPARE(State().LocationSelection.listCount(), firstRun ? 0 : 1);
        QCOMPARE(State().LocationIndexMax, firstRun ? "" : "0");
    }

    void escapeNeverClosesTheWizard()
    {
        auto form = FirstRun();
        QTest::keyClick(form.get(), Qt::Key_Escape);
        QTest::keyClick(form->ZipCodeInput, Qt::Key_Escape);
        QVERIFY(form->isVisible());
        QVERIFY(m_services.calls.isEmpty());
    }

    void openingAgainResetsTheControls()
    {
        StoreLocations({{"10001", "New York", "NY", "NYC"}});
        auto form = Adding();
        Press(*form, "NN");
        for (AlertBox box : {AlertBox::TornadoWatch, AlertBox::NWSAlertEmail, AlertBox::SKYVPersonalAlert,
                             AlertBox::SKYVAlertAudio, AlertBox::MaximumTemperature, AlertBox::HeavySnow})
            form->Box(box)->click();
        form->List(ThresholdList::MaximumTemperatureValue)->setCurrentIndex(3);
        form->EmailAddress1->setText(QStringLiteral("kept@example.com"));
        form->CancelButton->click();

        form->AddLocation(1);
        CheckAllClear(*form);
        QVERIFY(form->ZipCodeInput->text().isEmpty());
        QVERIFY(form->ZipCodeResult->text().isEmpty());
        QVERIFY(form->TitleResult->text().isEmpty());
        QCOMPARE(form->LocationTitleHeader->text(), "Congratulations!");
        QVERIFY(form->LocationTitleMessage->text().contains("such as \"My House\". Click DONE"));
        QCOMPARE(form->EmailAddress1->text(), "kept@example.com");
    }

    void nwsPairRule()
    {
        auto form = Adding();
        form->Box(AlertBox::TornadoWatch)->click();
        QCOMPARE(PictureOf(form->TornadoButton), "tornados.gif");
        QVERIFY(form->TornadoButton->isEnabled());
        QVERIFY(form->Box(AlertBox::NWSAlertMessage)->isEnabled());
        form->Box(AlertBox::NWSAlertAudio)->click();

        form->Box(AlertBox::TornadoWatch)->click();
        QCOMPARE(PictureOf(form->TornadoButton), "tornadod.gif");
        QVERIFY(!form->TornadoButton->isEnabled());
        QVERIFY(!form->Box(AlertBox::NWSAlertAudio)->isEnabled());
        QVERIFY(form->Box(AlertBox::NWSAlertAudio)->isChecked()); // the mark stays

        form->Box(AlertBox::FlashFloodWarning)->click();
        form->Box(AlertBox::TornadoWarning)->click();
        form->Box(AlertBox::TornadoWarning)->click();
        QCOMPARE(PictureOf(form->TornadoButton), "tornadod.gif");
        QCOMPARE(PictureOf(form->FloodButton), "floods.gif");
        QVERIFY(form->Box(AlertBox::NWSAlertAudio)->isEnabled());
    }

    void personalAndThresholdRules()
    {
        auto form = Adding();
        form->Box(AlertBox::SKYVPersonalAlert)->click();
        QCOMPARE(PictureOf(form->PersonalAlertButton), "personals.gif");
        QVERIFY(form->Box(AlertBox::SKYVAlertEmail)->isEnabled());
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
        State().AppPath = m_app->filePath("nowhere");
        auto form = Adding();
        form->Box(AlertBox::SevereThunderstormWatch)->click();
        QVERIFY(!form->ThunderstormButton->HasPicture());
        QVERIFY(form->ThunderstormButton->isEnabled());
        QVERIFY(form->Box(AlertBox::NWSAlertEmail)->isEnabled());
        form->SetupWizardForm::TornadoButtonState(QString(), QString(), m_app->filePath("icons/tornados.gif"));
        QVERIFY(form->TornadoButton->HasPicture());
        QVERIFY(!form->TornadoButton->isEnabled()); // only the picture changed
    }

    void editLoadsTheStoredLocation()
    {
        StoreLocations({{"10001", "New York", "NY", "NYC"}, {"60601", "Chicago", "IL", "My House"}});
        LocationProfile &p = State().LocationProfiles[1];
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
        QCOMPARE(form->List(ThresholdList::MaximumTemperatureValue)->currentText(), " 100 ");
        QVERIFY(!form->List(ThresholdList::MaximumTemperatureValue)->isEnabled());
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
        StoreLocations({{"99501", "Anchorage", "AK", "Cabin"}});
        LocationProfile &p = State().LocationProfiles[0];
        p[Profile::MinimumTemperatureThreshold] = "cold";
        auto form = Adding(QStringLiteral("85004"));
        form->StateInput->setCurrentIndex(10);
        for (AlertBox box : {AlertBox::TornadoWarning, AlertBox::NWSAlertMessage, AlertBox::SKYVPersonalAlert,
                             AlertBox::MinimumTemperature, AlertBox::RainSnow})
            form->Box(box)->click();
        form->List(ThresholdList::MinimumTemperatureValue)->setCurrentIndex(5);
        form->CancelButton->click();
        form->EditLocation(0);
        CheckAllClear(*form);
        QCOMPARE(form->StateInput->currentText(), "AL");
        QCOMPARE(form->TitleResult->text(), "Cabin");
    }

    void editOutsideTheSlotsOpensNothing()
    {
        StoreLocations({{"10001", "New York", "NY", "NYC"}});
        auto form = std::make_unique<SetupWizardForm>();
        form->EditLocation(1);
        form->EditLocation(-1);
        QVERIFY(!form->isVisible());
    }

    // The first run from the welcome to Done: the window closes and the location is stored.
    void firstRunToDone()
    {
        auto form = FirstRun();
        form->EmailOptionValue->setChecked(false);
        Press(*form, "NNNN");
        form->Box(AlertBox::TornadoWarning)->click();
        Press(*form, "NN");
        form->TitleResult->setText(QStringLiteral("   "));
        Press(*form, "N");
        QVERIFY(!form->isVisible());
        QVERIFY(m_services.calls.contains("EnableUpdateTimer"));
        const WeatherState &s = State();
        QCOMPARE(s.LocationSelection.items(), QStringList{"Chicago, IL"});
        QCOMPARE(s.LocationProfiles[0][Profile::ZipCode], "60601");
        QCOMPARE(s.LocationProfiles[0][Profile::Latitude], "41.89");
        QCOMPARE(s.LocationProfiles[0][Profile::TornadoWarning], "1");
        QCOMPARE(s.LocationProfiles[0][Profile::NEXRADServer], m_server.baseUrl() + "/nexrad");
        QCOMPARE(s.EmailAddress, "user@example.com");
        QCOMPARE(s.EmailOption, "0");
        QCOMPARE(form->TitleResult->text(), "Chicago, IL");
        QVERIFY(form->NextButton->isEnabled());
    }

    // A Done that fails keeps the wizard open on its frame, ready; pressed again it finishes
    // with one location, not two.
    void doneAgainAfterAFailure()
    {
        auto form = FirstRun();
        Press(*form, "NNNNNN");
        QCOMPARE(form->NextButton->text(), "Done");
        m_services.failAt = QStringLiteral("DownloadForecasts(1)");
        Press(*form, "N");
        QVERIFY(m_services.calls.contains("DownloadForecasts(1)"));
        QVERIFY(form->isVisible());
        QCOMPARE(form->CurrentFrame, 8);
        QVERIFY(form->NextButton->isEnabled() && form->BackButton->isEnabled() && form->CancelButton->isEnabled());
        QVERIFY(form->Status->text().isEmpty());
        m_services.failAt.clear();
        Press(*form, "N");
        QVERIFY(!form->isVisible());
        QCOMPARE(State().LocationSelection.listCount(), 1);
        QCOMPARE(State().LocationIndexMax, "0");
    }

    // An add that looked a place up and was cancelled leaves nothing for a following edit.
    void editAfterACancelledAdd()
    {
        StoreLocations({{"10001", "New York", "NY", "NYC"}, {"60601", "Chicago", "IL", "Home"},
                        {"85004", "Phoenix", "AZ", "Work"}, {"30303", "Atlanta", "GA", "Family"}});
        auto form = Adding(QStringLiteral("80202"));
        Press(*form, "N");
        QCOMPARE(form->LookupResult, 1);
        form->CancelButton->click();
        form->EditLocation(3);
        QCOMPARE(form->LookupResult, 0);
        Press(*form, "NN");
        QCOMPARE(form->NextButton->text(), "Done");
        Press(*form, "N");
        QVERIFY(!form->isVisible());
        const LocationProfile &edited = State().LocationProfiles[3];
        QCOMPARE(edited[Profile::ZipCode], "30303");
        QCOMPARE(edited[Profile::City], "Atlanta");
        QCOMPARE(edited[Profile::Title], "Family");
        QCOMPARE(State().LocationIndexMax, "3");
        QVERIFY(!m_services.calls.contains("GetServerMeta"));
    }

    // What the menus ask while the wizard is open.
    void wizardOpenWhileShown()
    {
        StoreLocations({{"10001", "New York", "NY", "NYC"}});
        QVERIFY(!SetupWizardOpen());
        AddLocation(1);
        QVERIFY(SetupWizardOpen());
        SetupWizardForm::Instance().CancelButton->click();
        QVERIFY(!SetupWizardOpen());
        EditLocation(0);
        QVERIFY(SetupWizardOpen());
        QCOMPARE(SetupWizardForm::Instance().CurrentFrame, 4);
        SetupWizardForm::Instance().close();
        QVERIFY(!SetupWizardOpen());
    }
};

QTEST_MAIN(TestSetupWizardForm)
#include "tst_setupwizardform.moc"
