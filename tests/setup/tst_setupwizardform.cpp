// The setup wizard's window as the user drives it, with its lookups answered by the stand-in
// server: the frames each mode visits, the checks of the e-mail and location frames, Cancel
// and the window's close button (also while a lookup waits), Escape, the keyboard from the
// first frame to Done, and Done from the window.

#include "setup/SetupWizard.h"
#include "tests/setup/WizardTestBed.h"
#include "tests/support/CannedHttpServer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using namespace wizardtest;

namespace {

// The ways the wizard is left without Done: Cancel or the close button, on a first run or
// while adding a location.
void CancelWays()
{
    // Two flags give the four combinations. Two tests share these rows, one leaving during a
    // lookup and one after it, so both cover the same ways out.
    QTest::addColumn<bool>("firstRun");
    QTest::addColumn<bool>("useCloseButton");
    QTest::newRow("first run, Cancel") << true << false;
    QTest::newRow("first run, close button") << true << true;
    QTest::newRow("add, Cancel") << false << false;
    QTest::newRow("add, close button") << false << true;
}

// An address on this machine where nothing listens.
QString ClosedPortUrl()
{
    // A connection to such a port is refused at once, so a test can have an unreachable server
    // without waiting for a time-out.
    return QStringLiteral("http://127.0.0.1:%1").arg(UnusedPort());
}

} // namespace

// Each test opens a form with FirstRun, Adding or EditLocation and moves it with Press, where N
// stands for Next (or Done) and B for Back. A lookup started by Next is answered by m_bed.server,
// and the reply fills the form's labels and LocationData; only Done carries a location into the
// shared State(). The outcome is therefore read in four places: the form, State(), the message
// texts in m_bed.messages and the calls noted in m_bed.services. Because State() and the server
// settings are shared, setUp and tearDown must run around every test.
class TestSetupWizardForm : public QObject
{
    Q_OBJECT

    WizardTestBed m_bed;

private slots:
    void initTestCase() { QVERIFY(m_bed.server.start()); }
    void init() { QVERIFY(m_bed.setUp()); }
    void cleanup() { m_bed.tearDown(); }

    void windowAndButtonRow()
    {
        auto form = WizardTestBed::FirstRun();
        QCOMPARE(form->windowTitle(), "Skyvane Setup Wizard");
        // The numbers fit together: Next ends at 384 + 73 = 457, which leaves the same 8 pixels on
        // the right of the 465 wide window as Cancel has on the left.
        QCOMPARE(form->size(), QSize(465, 218));
        QCOMPARE(form->CancelButton->geometry(), QRect(8, 184, 73, 25));
        QCOMPARE(form->Status->geometry().topLeft(), QPoint(88, 184));
        QCOMPARE(form->BackButton->geometry(), QRect(296, 184, 73, 25));
        QCOMPARE(form->NextButton->geometry(), QRect(384, 184, 73, 25));
        // A location in a state missing from this list can still be found by zip code, but not by
        // city and state.
        QCOMPARE(form->StateInput->count(), 49);
        QCOMPARE(form->StateInput->itemText(0), "AL");
        QCOMPARE(form->StateInput->findText("AK"), -1);
        QVERIFY(form->isVisible());
    }

    // Mode x personal alerts x the buttons pressed: the frame shown, Back and Next.
    void navigation_data()
    {
        // Mode 0 is a first run, 1 an add and 2 an edit. The frames are 0 welcome, 1 e-mail, 2
        // location, 3 verification, 4 NWS alerts, 5 personal alert question, 6 and 7 the personal
        // alert choices, and 8 title.
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("personal");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("frame");
        QTest::addColumn<bool>("back");
        QTest::addColumn<QString>("next");
        QTest::newRow("first run opens") << 0 << false << "" << 0 << false << "Next";
        QTest::newRow("first run, e-mail") << 0 << false << "N" << 1 << true << "Next";
        // Back is enabled on frame 1 after Next, but pressing it keeps frame 1 and leaves Back
        // disabled.
        QTest::newRow("first run, never back to welcome") << 0 << false << "NB" << 1 << false << "Next";
        QTest::newRow("first run, verified") << 0 << false << "NNN" << 3 << true << "Next";
        QTest::newRow("first run, personal question") << 0 << false << "NNNNN" << 5 << true << "Next";
        // Without personal alerts, Next skips frames 6 and 7: six presses go 1, 2, 3, 4, 5, 8.
        QTest::newRow("first run, no personal: title") << 0 << false << "NNNNNN" << 8 << true << "Done";
        QTest::newRow("first run, no personal: back") << 0 << false << "NNNNNNB" << 5 << true << "Next";
        // Back skips the same two frames: five presses go 5, 4, 3, 2, 1, and the sixth finds
        // nothing below 1.
        QTest::newRow("first run, back to the bottom") << 0 << false << "NNNNNNBBBBBB" << 1 << false << "Next";
        QTest::newRow("first run, thresholds") << 0 << true << "NNNNNN" << 6 << true << "Next";
        // With personal alerts no frame is skipped, so the title takes eight presses instead of
        // six.
        QTest::newRow("first run, personal: title") << 0 << true << "NNNNNNNN" << 8 << true << "Done";
        QTest::newRow("first run, personal: back") << 0 << true << "NNNNNNNNB" << 7 << true << "Next";
        QTest::newRow("add opens") << 1 << false << "" << 2 << false << "Next";
        QTest::newRow("add, verified") << 1 << false << "N" << 3 << true << "Next";
        QTest::newRow("add, back to the bottom") << 1 << false << "NB" << 2 << false << "Next";
        QTest::newRow("add, no personal: title") << 1 << false << "NNNN" << 8 << true << "Done";
        QTest::newRow("add, personal: title") << 1 << true << "NNNNNN" << 8 << true << "Done";
        QTest::newRow("add, personal: back") << 1 << true << "NNNNNNB" << 7 << true << "Next";
        // An edit starts past the location frames and cannot go back to them, so frame 4 is its
        // bottom.
        QTest::newRow("edit opens") << 2 << false << "" << 4 << false << "Next";
        QTest::newRow("edit, personal question") << 2 << false << "N" << 5 << true << "Next";
        QTest::newRow("edit, no personal: title") << 2 << false << "NN" << 8 << true << "Done";
        QTest::newRow("edit, no personal: back") << 2 << false << "NNB" << 5 << true << "Next";
        QTest::newRow("edit, thresholds") << 2 << true << "NN" << 6 << true << "Next";
        QTest::newRow("edit, personal: title") << 2 << true << "NNNN" << 8 << true << "Done";
        // Four presses lead 5, 6, 7, 8 and four lead back to 4, where Back is disabled on arrival.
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
        // An edit takes the personal alert choice from the stored profile, so it is written before
        // the form opens. The other modes clear the boxes when they open, so there the box is
        // clicked afterwards; its frame need not be showing.
        if (mode == 2) {
            StoreLocations({{"60601", "Chicago", "IL", "Home"}});
            State().LocationProfiles[0][Profile::SKYVPersonalAlert] = personal ? "1" : "0";
            form = std::make_unique<SetupWizardForm>();
            form->EditLocation(0);
        } else {
            form = mode == 0 ? WizardTestBed::FirstRun() : WizardTestBed::Adding();
            if (personal)
                form->Box(AlertBox::SKYVPersonalAlert)->click();
        }
        WizardTestBed::Press(*form, keys);
        // Checked before the frame number, so that a refused Next fails with the text of its
        // message and not just with a wrong frame.
        QVERIFY2(m_bed.messages.isEmpty(), qPrintable(m_bed.messages.join('\n')));
        QCOMPARE(form->CurrentFrame, frame);
        // CurrentFrame is the form's own record and VisibleFrame looks at what is shown; the two
        // must agree.
        QCOMPARE(VisibleFrame(*form), frame);
        QCOMPARE(form->BackButton->isEnabled(), back);
        QCOMPARE(form->NextButton->text(), next);
        // The way here may have included a lookup, which sets a status text and holds the buttons
        // back, so all of that must be undone by now.
        QVERIFY(form->NextButton->isEnabled());
        QVERIFY(form->CancelButton->isEnabled());
        QVERIFY(form->Status->text().isEmpty());
    }

    void emailFrame_data()
    {
        // An empty message column means that the pair is accepted and the wizard moves on to frame
        // 2.
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("message");
        QTest::newRow("first empty") << "" << "a@b.com" << Missing;
        QTest::newRow("second empty") << "a@b.com" << "" << Missing;
        // The two entries are compared letter by letter, so a capital alone makes them differ.
        QTest::newRow("letter case differs") << "Me@example.com" << "me@example.com" << Invalid;
        // Both entries are equal here, so the line break is what gets them refused.
        QTest::newRow("line break") << "a@b.com\r\nBcc: x@y" << "a@b.com\r\nBcc: x@y" << Invalid;
        // The frame asks for two equal entries on one line; it does not ask for the form of an
        // address.
        QTest::newRow("same words, no address") << "not an address" << "not an address" << QString();
    }
    void emailFrame()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, message);
        auto form = WizardTestBed::FirstRun();
        WizardTestBed::Press(*form, "N");
        form->EmailAddress1->setText(first);
        form->EmailAddress2->setText(second);
        WizardTestBed::Press(*form, "N");
        QCOMPARE(m_bed.messages, message.isEmpty() ? QStringList{} : QStringList{message});
        QCOMPARE(form->CurrentFrame, message.isEmpty() ? 2 : 1);
    }

    // A zip or a city already stored is refused before the lookup; a city and state that the
    // lookup resolves to a stored zip code is refused after it.
    void duplicateLocations_data()
    {
        // The requests column tells the two kinds of refusal apart: an empty list means that the
        // server was never asked.
        QTest::addColumn<QString>("zip");
        QTest::addColumn<QString>("city");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("requests");
        const QString page = "/skyvane/data/location_setup.asp?";
        QTest::newRow("stored zip") << "85004" << "" << "" << DuplicateZip << QStringList{};
        QTest::newRow("stored city") << "" << "Chicago" << "IL" << DuplicateCity << QStringList{};
        // The check before the lookup compares exact text, so "chicago" passes it. The reply then
        // gives zip code 60601, which is stored in slot 1.
        QTest::newRow("city in small letters") << "" << "chicago" << "IL" << DuplicateCity
                                               << QStringList{page + "city=chicago&state=IL&t=xml"};
        // The leading blank makes the text differ from the stored "60601" and travels to the
        // server as %20. The duplicate is found in the reply's zip code.
        QTest::newRow("zip with a blank") << " 60601" << "" << "" << DuplicateZip
                                          << QStringList{page + "pc=%2060601&t=xml"};
        // AZ is stored with Phoenix, and sharing only the state does not make a place a duplicate,
        // so this one reaches frame 3.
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
        auto form = WizardTestBed::Adding(zip);
        // Rows with a city pass an empty zip code to Adding and switch the form to the city and
        // state inputs here.
        if (!city.isEmpty()) {
            form->CityStateOption->click();
            form->CityInput->setText(city);
            form->StateInput->setCurrentIndex(form->StateInput->findText(state));
        }
        WizardTestBed::Press(*form, "N");
        QCOMPARE(m_bed.messages, message.isEmpty() ? QStringList{} : QStringList{message});
        QCOMPARE(m_bed.server.requestLog(), requests);
        QCOMPARE(form->CurrentFrame, message.isEmpty() ? 3 : 2);
        // A lookup that was answered but gave a duplicate counts as no result: LookupResult is 0,
        // just as when nothing was asked.
        QCOMPARE(form->LookupResult, message.isEmpty() ? 1 : 0);
    }

    void lookupFillsTheVerification()
    {
        auto form = WizardTestBed::Adding();
        form->CityStateOption->click();
        form->CityInput->setText(QStringLiteral("Salt Lake City"));
        form->StateInput->setCurrentIndex(form->StateInput->findText("UT"));
        WizardTestBed::Press(*form, "N");
        QCOMPARE(form->CurrentFrame, 3);
        QCOMPARE(form->ZipCodeResult->text(), "84101");
        QCOMPARE(form->CityStateResult->text(), "Salt Lake City, UT");
        QCOMPARE(form->CountyResult->text(), "Salt Lake");
        QCOMPARE(form->TimeZoneResult->text(), "-7");
        // The label shows the received 40.7566 rounded to two decimals, 40.76. Further zeros are
        // not filled in, as the longitude -111.9 shows.
        QCOMPARE(form->LatitudeResult->text(), "40.76");
        QCOMPARE(form->LongitudeResult->text(), "-111.9");
        // Until the user types a title, the city and state serve as one.
        QCOMPARE(form->TitleResult->text(), "Salt Lake City, UT");
        QCOMPARE(form->LocationData[Lookup::Latitude], "40.7566"); // kept as received
        WizardTestBed::Press(*form, "N");
        // The title proposed by the lookup is already worked into the question on the next frame.
        QVERIFY(form->NWSLabel->text().contains("information for Salt Lake City, UT?* Check"));
        // Plain text keeps a label from treating anything in the server's reply as markup.
        QCOMPARE(form->ZipCodeResult->textFormat(), Qt::PlainText);

        // Back and another place: everything follows the new reply.
        WizardTestBed::Press(*form, "BB");
        form->ZipCodeOption->click();
        form->ZipCodeInput->setText(QStringLiteral("99501"));
        WizardTestBed::Press(*form, "N");
        QCOMPARE(form->CityStateResult->text(), "Anchorage, AK");
        // The proposed title is replaced too, so the first city does not stick to the second
        // place.
        QCOMPARE(form->TitleResult->text(), "Anchorage, AK");
        QCOMPARE(form->LocationData[Lookup::RadarStationCode], "PAHG");
    }

    // A place the server does not know, and a server that fails, does not answer in time or
    // cannot be reached: each its own message, the frame stays, the buttons work again and the
    // last good lookup is still shown.
    void failedLookup_data()
    {
        QTest::addColumn<QString>("zip");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown zip") << "00000" << "" << NotFound;
        QTest::newRow("empty zip") << "" << "" << NotFound;
        // A reply that cannot be read gets the same message as an unknown place, because the
        // server did answer. The three rows below never get a usable answer.
        QTest::newRow("garbled reply") << "10001" << "&body=garbled" << NotFound;
        QTest::newRow("server error") << "10001" << "&status=500" << Unreachable;
        // The reply is held back for 3000 ms while the test's time-out is 500 ms, so the request
        // gives up long before it.
        QTest::newRow("no answer in time") << "10001" << "&delay=3000" << Unreachable;
        QTest::newRow("connection refused") << "10001" << "refused" << Unreachable;
    }
    void failedLookup()
    {
        QFETCH(QString, zip);
        QFETCH(QString, fault);
        QFETCH(QString, message);
        auto form = WizardTestBed::Adding();
        // One good lookup of 60601 and a step back come first, so that there is an earlier result
        // for the failure to leave untouched.
        WizardTestBed::Press(*form, "NB");
        QCOMPARE(form->ZipCodeResult->text(), "60601");
        if (fault == "refused")
            State().Hosts.ForecastServer = ClosedPortUrl() + QStringLiteral("/skyvane/data/");
        else if (!fault.isEmpty())
            QVERIFY(m_bed.server.control("/_control/fault?path=/skyvane/data/location_setup.asp" + fault));
        HttpClients().Http->setTransferTimeout(std::chrono::milliseconds(500));
        form->ZipCodeInput->setText(zip);
        WizardTestBed::Press(*form, "N");
        QCOMPARE(m_bed.messages, QStringList{message});
        QCOMPARE(form->CurrentFrame, 2);
        // The labels below still show Chicago, but LookupResult no longer vouches for them after
        // the failed attempt.
        QCOMPARE(form->LookupResult, 0);
        QVERIFY(form->NextButton->isEnabled() && form->BackButton->isEnabled() && form->CancelButton->isEnabled());
        QVERIFY(form->Status->text().isEmpty());
        QCOMPARE(form->ZipCodeResult->text(), "60601");
        QCOMPARE(form->TitleResult->text(), "Chicago, IL");
        QCOMPARE(form->LocationData[Lookup::PostalCode], "60601");
    }

    // Cancel and the close button work while the lookup waits for a server that does not
    // answer: the request is aborted, nothing is said or stored, and a first run ends. Enter
    // and the other buttons meanwhile start nothing.
    void cancelDuringALookup_data()
    {
        CancelWays();
    }
    void cancelDuringALookup()
    {
        QFETCH(bool, firstRun);
        QFETCH(bool, useCloseButton);
        // An add needs a location in slot 0; a first run must find none.
        if (!firstRun)
            StoreLocations({{"10001", "New York", "NY", "NYC"}});
        auto form = firstRun ? WizardTestBed::FirstRun() : WizardTestBed::Adding();
        if (firstRun)
            WizardTestBed::Press(*form, "NN");
        QCOMPARE(form->CurrentFrame, 2);
        // Set only once the form stands on the location frame. The delay of 10 seconds is far
        // longer than the test takes, so no reply can arrive before the cancel.
        QVERIFY(m_bed.server.control("/_control/fault?path=/skyvane/data/location_setup.asp&delay=10000"));
        const QString lookup = "/skyvane/data/location_setup.asp?pc=60601&t=xml";
        bool cancelEnabled = false;
        bool stillWaiting = false;
        // Press below does not return until the lookup has ended, so whatever happens during the
        // wait must be scheduled beforehand. The 300 ms give the request time to reach the server
        // and its log.
        QTimer::singleShot(300, form.get(), [&] {
            QCOMPARE(form->Status->text(), "verifying location...please wait");
            // Enter, Next and Back are all tried during the wait. The single logged request and
            // the unchanged frame 2 show later that none of them did anything.
            QTest::keyClick(form->ZipCodeInput, Qt::Key_Return);
            form->NextButton->click();
            form->BackButton->click();
            // Kept for a check outside, since a failed check in here would leave only the lambda.
            // As it starts out false, it also shows that the timer ran and the status text was
            // right.
            cancelEnabled = form->CancelButton->isEnabled();
            if (useCloseButton)
                form->close();
            else
                form->CancelButton->click();
            // An aborted request has ended by the next turn of the event loop.
            QTimer::singleShot(100, form.get(), [&] { stillWaiting = HttpClients().Http->Busy() != 0; });
        });
        WizardTestBed::Press(*form, "N");
        // Longer than the 100 ms of the inner timer, so stillWaiting has been written before it is
        // read.
        QTest::qWait(200);
        QVERIFY(cancelEnabled);
        QVERIFY(!stillWaiting);
        QCOMPARE(HttpClients().Http->Busy(), 0);
        // Exactly one request in the log: it did go out, and nothing pressed meanwhile sent
        // another.
        QCOMPARE(m_bed.server.requestLog(), QStringList{lookup});
        QVERIFY2(m_bed.messages.isEmpty(), qPrintable(m_bed.messages.join('\n')));
        QCOMPARE(m_bed.services.calls, firstRun ? QStringList{"EndProgram"} : QStringList{});
        QCOMPARE(form->isVisible(), firstRun); // the program ends instead
        QCOMPARE(form->CurrentFrame, 2);
        QCOMPARE(form->LookupResult, 0);
        // LocationIndexMax holds the highest used index as text: empty with no location, "0" with
        // one.
        QCOMPARE(State().LocationIndexMax, firstRun ? "" : "0");
        QVERIFY(form->ZipCodeResult->text().isEmpty());
    }

    // Line breaks in the place's names stay out of the one-line labels, the default title and
    // what Done stores.
    void lineBreaksInTheReplyStayOnOneLine()
    {
        CannedHttpServer server;
        QVERIFY(server.listen());
        // City and area code hold a bare line feed. The county holds a carriage return and a line
        // feed as character references, which an XML parser passes on as two separate characters.
        server.setReply(200,
                        "<?xml version=\"1.0\"?><location_setup><location><postal_code>60601</postal_code>"
                        "<city>Chicago\nLoop</city><state>IL</state><county>Cook&#13;&#10;County</county>"
                        "<area_code>312\n773</area_code><gmt_offset>-6</gmt_offset><latitude>41.8858</latitude>"
                        "<longitude>-87.6181</longitude><nws_office>LOT</nws_office>"
                        "<radar_station_code>KLOT</radar_station_code><radar_station_lat>41.6045</radar_station_lat>"
                        "<radar_station_long>-88.0847</radar_station_long>"
                        "<nws_radar_server>http://127.0.0.1:8990/nexrad</nws_radar_server>"
                        "<state_long>Illinois</state_long><dst_ind>1</dst_ind></location></location_setup>");
        State().Hosts.ForecastServer = server.baseUrl() + QStringLiteral("/skyvane/data/");
        StoreLocations({{"10001", "New York", "NY", "NYC"}});
        auto form = WizardTestBed::Adding();
        WizardTestBed::Press(*form, "N");
        QCOMPARE(form->CurrentFrame, 3);
        QCOMPARE(form->CityStateResult->text(), "Chicago Loop, IL");
        // Each line break character becomes one blank, so the pair in the county gives two blanks
        // and the single one in the city gives one.
        QCOMPARE(form->CountyResult->text(), "Cook  County");
        QCOMPARE(form->AreaCodeResult->text(), "312 773");
        QCOMPARE(form->TitleResult->text(), "Chicago Loop, IL");
        // From frame 3 the presses lead to 4, 5 and 8, and the fourth is Done.
        WizardTestBed::Press(*form, "NNNN");
        QVERIFY(!form->isVisible());
        const LocationProfile &stored = State().LocationProfiles[1];
        QCOMPARE(stored[Profile::City], "Chicago Loop");
        QCOMPARE(stored[Profile::County], "Cook  County");
        QCOMPARE(stored[Profile::AreaCode], "312 773");
        QCOMPARE(stored[Profile::Title], "Chicago Loop, IL");
        // The selection list shows locations by title, so a break in the title would have shown up
        // here as well.
        QCOMPARE(State().LocationSelection.items(), (QStringList{"NYC", "Chicago Loop, IL"}));
    }

    // Each frame takes the keyboard in its first input; typing and Enter alone go from the
    // frame the wizard opens on to Done.
    void keyboardToDone_data()
    {
        // In the keys column the names in angle brackets are single key presses; anything else is
        // typed letter by letter.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("personal");
        const QString address = "user@example.com";
        // Traced by frame: Return leaves 0; address, Tab, address, Return leave 1; the zip code
        // leaves 2; Return leaves 3. On 4, 5, 6 and 7 Space checks the focused box and Return
        // moves on, then "Home" and Return finish on 8.
        QTest::newRow("first run") << 0
                                   << QStringList{"<Return>", address, "<Tab>", address, "<Return>", "60601",
                                                  "<Return>", "<Return>", "<Space>", "<Return>", "<Space>",
                                                  "<Return>", "<Space>", "<Return>", "<Space>", "<Return>", "Home",
                                                  "<Return>"}
                                   << 0 << "Home" << true;
        // No Space is pressed on frame 5, so personal alerts stay off and Return goes straight
        // from 5 to 8.
        QTest::newRow("add") << 1
                             << QStringList{"60601", "<Return>", "<Return>", "<Space>", "<Return>", "<Return>", "Work",
                                            "<Return>"}
                             << 1 << "Work" << false;
        // "Office" has to replace the stored title "NYC", not be added to it, so the title must be
        // selected when its frame takes the focus.
        QTest::newRow("edit") << 2 << QStringList{"<Space>", "<Return>", "<Return>", "Office", "<Return>"} << 0
                              << "Office" << false;
    }
    void keyboardToDone()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, keys);
        QFETCH(int, slot);
        QFETCH(QString, title);
        QFETCH(bool, personal);
        std::unique_ptr<SetupWizardForm> form = std::make_unique<SetupWizardForm>();
        // The form is opened directly here, since Adding brings a zip code along and the keys are
        // meant to supply every input.
        if (mode == 0) {
            form->AddLocation(0);
        } else {
            StoreLocations({{"10001", "New York", "NY", "NYC"}});
            if (mode == 1)
                form->AddLocation(1);
            else
                form->EditLocation(0);
        }
        for (const QString &key : keys) {
            // Asked again before each key, because Return changes the frame and Tab the input.
            // Nothing in this test sets the focus itself.
            QWidget *focused = form->focusWidget();
            QVERIFY2(focused, qPrintable(QStringLiteral("no focus before %1 on frame %2").arg(key).arg(form->CurrentFrame)));
            if (key == "<Return>")
                QTest::keyClick(focused, Qt::Key_Return);
            else if (key == "<Tab>")
                QTest::keyClick(focused, Qt::Key_Tab);
            else if (key == "<Space>")
                QTest::keyClick(focused, Qt::Key_Space);
            else
                QTest::keyClicks(focused, key);
        }
        QVERIFY2(m_bed.messages.isEmpty(), qPrintable(m_bed.messages.join('\n')));
        QVERIFY2(!form->isVisible(), qPrintable(QStringLiteral("still on frame %1").arg(form->CurrentFrame)));
        const LocationProfile &stored = State().LocationProfiles[static_cast<size_t>(slot)];
        // An edit keeps the zip code it was opened with; the other two store the one that was
        // typed.
        QCOMPARE(stored[Profile::ZipCode], mode == 2 ? "10001" : "60601");
        QCOMPARE(stored[Profile::Title], title);
        // All three rows press Space once on frame 4, and the box in focus there is the tornado
        // warning.
        QCOMPARE(stored[Profile::TornadoWarning], "1");
        // Only the first run passes frames 5 to 7 with Space, so only there are these three cells
        // "1".
        QCOMPARE(stored[Profile::SKYVPersonalAlert], personal ? "1" : "0");
        QCOMPARE(stored[Profile::MaximumTemperature], personal ? "1" : "0");
        QCOMPARE(stored[Profile::HeavyRain], personal ? "1" : "0");
        if (mode == 0)
            QCOMPARE(State().EmailAddress, "user@example.com");
    }

    // Enter on a button that has the focus presses that button, not Next.
    void enterOnAFocusedButton_data()
    {
        // All rows start on frame 5 with personal alerts off, so Next leads to 8. If Enter always
        // meant Next, the Back and Cancel rows would end on 8 too.
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("frame");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("Back") << "Back" << 4 << QStringList{};
        QTest::newRow("Next") << "Next" << 8 << QStringList{};
        QTest::newRow("Cancel") << "Cancel" << 5 << QStringList{"EndProgram"};
    }
    void enterOnAFocusedButton()
    {
        QFETCH(QString, button);
        QFETCH(int, frame);
        QFETCH(QStringList, calls);
        auto form = WizardTestBed::FirstRun();
        WizardTestBed::Press(*form, "NNNNN");
        QCOMPARE(form->CurrentFrame, 5);
        QPushButton *focused = button == "Back" ? form->BackButton : button == "Next" ? form->NextButton : form->CancelButton;
        // The focus is moved by hand, because on entering a frame it lies in the frame's first
        // input and not on a button.
        focused->setFocus();
        QTest::keyClick(focused, Qt::Key_Return);
        QCOMPARE(form->CurrentFrame, frame);
        QCOMPARE(m_bed.services.calls, calls);
    }

    void zipOptionClearsTheCity()
    {
        // Opened without a zip code, so that only the city and state are filled in when the option
        // changes.
        auto form = WizardTestBed::Adding(QString());
        form->CityStateOption->click();
        QVERIFY(!form->ZipCodeInput->isEnabled());
        form->CityInput->setText(QStringLiteral("Denver"));
        form->StateInput->setCurrentIndex(form->StateInput->findText("CO"));
        // Going back to the zip code empties the city, returns the state to its first entry and
        // disables both, so a half-entered place cannot take part in a later lookup.
        form->ZipCodeOption->click();
        QVERIFY(form->CityInput->text().isEmpty());
        QCOMPARE(form->StateInput->currentText(), "AL");
        QVERIFY(form->ZipCodeInput->isEnabled());
        QVERIFY(!form->CityInput->isEnabled() && !form->StateInput->isEnabled());
    }

    void cancelAndCloseButton_data()
    {
        CancelWays();
    }
    void cancelAndCloseButton()
    {
        QFETCH(bool, firstRun);
        QFETCH(bool, useCloseButton);
        if (!firstRun)
            StoreLocations({{"10001", "New York", "NY", "NYC"}});
        auto form = firstRun ? WizardTestBed::FirstRun() : WizardTestBed::Adding();
        WizardTestBed::Press(*form, firstRun ? "NNN" : "N"); // verified, nothing stored yet
        // A copy, not a reference, so that it keeps the cells as they were. Slot 1 is the one an
        // add after a single stored location would fill.
        const LocationProfile before = State().LocationProfiles[1];
        if (useCloseButton)
            form->close();
        else
            form->CancelButton->click();
        QCOMPARE(m_bed.services.calls, firstRun ? QStringList{"EndProgram"} : QStringList{});
        QCOMPARE(form->isVisible(), firstRun); // the program ends instead
        QVERIFY(State().LocationProfiles[1].cells == before.cells);
        QCOMPARE(State().LocationSelection.listCount(), firstRun ? 0 : 1);
        QCOMPARE(State().LocationIndexMax, firstRun ? "" : "0");
    }

    void escapeNeverClosesTheWizard()
    {
        auto form = WizardTestBed::FirstRun();
        // Escape is sent to the window and then to an input inside it, because a key that an input
        // does not use is passed on to its parents.
        QTest::keyClick(form.get(), Qt::Key_Escape);
        QTest::keyClick(form->ZipCodeInput, Qt::Key_Escape);
        QVERIFY(form->isVisible());
        QVERIFY(m_bed.services.calls.isEmpty());
    }

    // The first run from the welcome to Done: the window closes and the location is stored.
    void firstRunToDone()
    {
        auto form = WizardTestBed::FirstRun();
        // Switched off so that the "0" expected after Done can be told from an option that was
        // simply left checked.
        form->EmailOptionValue->setChecked(false);
        WizardTestBed::Press(*form, "NNNN");
        form->Box(AlertBox::TornadoWarning)->click();
        WizardTestBed::Press(*form, "NN");
        // A title of blanks counts as none: Done puts "Chicago, IL" back into the input and uses
        // it for the selection list.
        form->TitleResult->setText(QStringLiteral("   "));
        WizardTestBed::Press(*form, "N");
        QVERIFY(!form->isVisible());
        QVERIFY(m_bed.services.calls.contains("EnableUpdateTimer"));
        const WeatherState &s = State();
        QCOMPARE(s.LocationSelection.items(), QStringList{"Chicago, IL"});
        QCOMPARE(s.LocationProfiles[0][Profile::ZipCode], "60601");
        // The profile gets the latitude rounded to two decimals, unlike LocationData, which keeps
        // it as received.
        QCOMPARE(s.LocationProfiles[0][Profile::Latitude], "41.89");
        QCOMPARE(s.LocationProfiles[0][Profile::TornadoWarning], "1");
        QCOMPARE(s.LocationProfiles[0][Profile::NEXRADServer], m_bed.server.baseUrl() + "/nexrad");
        QCOMPARE(s.EmailAddress, "user@example.com");
        QCOMPARE(s.EmailOption, "0");
        QCOMPARE(form->TitleResult->text(), "Chicago, IL");
        // The closed form can be opened again, so Done must leave its button enabled.
        QVERIFY(form->NextButton->isEnabled());
    }

    // A Done that fails keeps the wizard open on its frame, ready; pressed again it finishes
    // with one location, not two.
    void doneAgainAfterAFailure()
    {
        auto form = WizardTestBed::FirstRun();
        WizardTestBed::Press(*form, "NNNNNN");
        QCOMPARE(form->NextButton->text(), "Done");
        m_bed.services.failAt = QStringLiteral("DownloadForecasts(1)");
        WizardTestBed::Press(*form, "N");
        // Shows that Done got as far as the planned failure; otherwise the wizard might still be
        // open for some other reason.
        QVERIFY(m_bed.services.calls.contains("DownloadForecasts(1)"));
        QVERIFY(form->isVisible());
        QCOMPARE(form->CurrentFrame, 8);
        QVERIFY(form->NextButton->isEnabled() && form->BackButton->isEnabled() && form->CancelButton->isEnabled());
        QVERIFY(form->Status->text().isEmpty());
        m_bed.services.failAt.clear();
        WizardTestBed::Press(*form, "N");
        QVERIFY(!form->isVisible());
        // The first attempt must leave no entry that the second adds to: one title in the list and
        // 0 as the highest index.
        QCOMPARE(State().LocationSelection.listCount(), 1);
        QCOMPARE(State().LocationIndexMax, "0");
    }

    // An add that looked a place up and was cancelled leaves nothing for a following edit.
    void editAfterACancelledAdd()
    {
        StoreLocations({{"10001", "New York", "NY", "NYC"}, {"60601", "Chicago", "IL", "Home"},
                        {"85004", "Phoenix", "AZ", "Work"}, {"30303", "Atlanta", "GA", "Family"}});
        // The lookup of 80202 succeeds, so the form holds a complete result for another place when
        // it is cancelled.
        auto form = WizardTestBed::Adding(QStringLiteral("80202"));
        WizardTestBed::Press(*form, "N");
        QCOMPARE(form->LookupResult, 1);
        form->CancelButton->click();
        form->EditLocation(3);
        // Opening an edit clears the mark of the earlier lookup, so Done does not take the
        // cancelled place for this location's data.
        QCOMPARE(form->LookupResult, 0);
        WizardTestBed::Press(*form, "NN");
        QCOMPARE(form->NextButton->text(), "Done");
        WizardTestBed::Press(*form, "N");
        QVERIFY(!form->isVisible());
        // The edit made no changes, so slot 3 must read as it was stored, and the highest index of
        // the four locations stays 3.
        const LocationProfile &edited = State().LocationProfiles[3];
        QCOMPARE(edited[Profile::ZipCode], "30303");
        QCOMPARE(edited[Profile::City], "Atlanta");
        QCOMPARE(edited[Profile::Title], "Family");
        QCOMPARE(State().LocationIndexMax, "3");
        QVERIFY(!m_bed.services.calls.contains("GetServerMeta"));
    }

    // What the menus ask while the wizard is open.
    void wizardOpenWhileShown()
    {
        StoreLocations({{"10001", "New York", "NY", "NYC"}});
        QVERIFY(!SetupWizardOpen());
        // The free functions work on the one shared form that Instance() returns, so the test
        // reaches the window they opened through it.
        AddLocation(1);
        QVERIFY(SetupWizardOpen());
        SetupWizardForm::Instance().CancelButton->click();
        QVERIFY(!SetupWizardOpen());
        EditLocation(0);
        QVERIFY(SetupWizardOpen());
        QCOMPARE(SetupWizardForm::Instance().CurrentFrame, 4);
        // The close button must count as closed just like Cancel above; otherwise SetupWizardOpen
        // would go on reporting an open wizard.
        SetupWizardForm::Instance().close();
        QVERIFY(!SetupWizardOpen());
    }
};

// Supplies main() with a QApplication, which the widgets need. The include below it brings in the
// moc output, needed here because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestSetupWizardForm)
#include "tst_setupwizardform.moc"
