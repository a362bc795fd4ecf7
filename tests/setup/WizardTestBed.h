#pragma once
// What the setup wizard's window tests share: a stand-in server for the lookups, an install
// folder with the icons, recording services, the messages shown, places stored as a finished
// setup leaves them, and the wizard opened and driven as the user does it.

#include "core/HttpClients.h"
#include "core/ProgramHooks.h"
#include "core/WeatherState.h"
#include "platform/HttpClient.h"
#include "setup/SetupWizardForm.h"
#include "setup/WizardIcon.h"
#include "tests/player/RecordingServices.h"
#include "tests/support/LocalServer.h"
#include "tests/support/TinyGif.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>

namespace wizardtest {

const QString NotFound = QStringLiteral("ERROR: The location you requested was not found in the Skyvane database.");
const QString Unreachable = QStringLiteral(
    "ERROR: The Skyvane location service could not be reached. Please check your internet connection and try again.");
const QString DuplicateZip = QStringLiteral("ERROR: Duplicate zip code detected. This zip code already used as a location.");
const QString DuplicateCity = QStringLiteral("ERROR: Duplicate city detected. This city already used as a location.");
const QString Missing = QStringLiteral("ERROR: Missing email address detected. Please verify each address.");
const QString Invalid = QStringLiteral("ERROR: Invalid email address detected. Please verify each address.");

struct Stored
{
    const char *zip, *city, *state, *title;
};

// Stores slots 0.. with the given places, as a finished setup leaves them.
inline void StoreLocations(const QList<Stored> &places)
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

inline int VisibleFrame(const SetupWizardForm &form)
{
    int visible = -1;
    for (int i = 0; i < SetupWizardForm::FrameCount; ++i)
        if (form.SetupFrame[static_cast<size_t>(i)]->isVisibleTo(&form))
            visible = visible == -1 ? i : -2;
    return visible;
}

inline QString PictureOf(const WizardIcon *icon)
{
    return QFileInfo(icon->PicturePath()).fileName();
}

class WizardTestBed
{
public:
    LocalServer server;
    std::unique_ptr<QTemporaryDir> config;
    std::unique_ptr<QTemporaryDir> app;
    RecordingServices services;
    QStringList messages;

    // Before each test: settings and install folder of its own, the server's log and faults
    // cleared, the services and the message boxes recorded.
    bool setUp()
    {
        config = std::make_unique<QTemporaryDir>();
        qputenv("XDG_CONFIG_HOME", config->path().toLocal8Bit());
        State().reset();
        app = std::make_unique<QTemporaryDir>();
        State().AppPath = app->path();
        QDir().mkpath(app->filePath("icons"));
        if (!WriteButtonPictures(app->filePath("icons"), {"s", "d"}))
            return false;
        State().Hosts.ForecastServer = server.baseUrl() + QStringLiteral("/skyvane/data/");
        HttpClients().Http->setTransferTimeout(HttpClient::DefaultTransferTimeout);
        services = RecordingServices();
        ProgramServices() = &services;
        messages.clear();
        Hooks().MsgBox = [this](const QString &prompt, MsgBoxButtons buttons, MsgBoxIcon icon) {
            const bool plain = buttons == MsgBoxButtons::OKOnly && icon == MsgBoxIcon::Critical;
            messages << prompt + (plain ? "" : " (not a critical OK box)");
            return MsgBoxResult::OK;
        };
        return server.control("/_control/reset");
    }

    void tearDown()
    {
        ProgramServices() = nullptr;
        Hooks().MsgBox = nullptr;
    }

    // Presses the buttons: N for Next, B for Back. A disabled button takes no press.
    static void Press(SetupWizardForm &form, const QString &keys)
    {
        for (QChar key : keys)
            (key == QLatin1Char('N') ? form.NextButton : form.BackButton)->click();
    }

    // The first-run wizard with the e-mail address and the zip code typed.
    static std::unique_ptr<SetupWizardForm> FirstRun()
    {
        auto form = std::make_unique<SetupWizardForm>();
        form->AddLocation(0);
        form->EmailAddress1->setText(QStringLiteral("user@example.com"));
        form->EmailAddress2->setText(QStringLiteral("user@example.com"));
        form->ZipCodeInput->setText(QStringLiteral("60601"));
        return form;
    }

    // The wizard adding a location after those stored, with a zip code typed.
    static std::unique_ptr<SetupWizardForm> Adding(const QString &zip = QStringLiteral("60601"))
    {
        auto form = std::make_unique<SetupWizardForm>();
        form->AddLocation(std::max(1, State().lastSlot() + 1));
        form->ZipCodeInput->setText(zip);
        return form;
    }
};

} // namespace wizardtest
