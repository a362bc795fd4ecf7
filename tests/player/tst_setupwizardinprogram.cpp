// The setup wizard inside the program: the real start-up, main window and services against
// the stand-in server. A first start opens the wizard, driven by keyboard; its Done shows the
// location in the main window; a second location is added and the first one edited the way
// the Options menu opens the wizard, and everything is back after the settings are loaded anew.

#include "core/AllSettings.h"
#include "core/ServerTable.h"
#include "core/SettingsKeys.h"
#include "core/WeatherState.h"
#include "platform/SettingsStore.h"
#include "platform/SingleInstance.h"
#include "platform/widgets/DropDownList.h"
#include "player/MainForm.h"
#include "player/MainFormServices.h"
#include "player/StartUp.h"
#include "setup/SetupWizard.h"
#include "setup/SetupWizardForm.h"
#include "tests/support/LocalServer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {

SetupWizardForm &Wizard()
{
    return SetupWizardForm::Instance();
}

void Next(int times = 1)
{
    for (int i = 0; i < times; ++i)
        Wizard().NextButton->click();
}

// Keys as the user types them: into whatever control of the wizard has the focus.
void Press(Qt::Key key)
{
    if (QWidget *focused = Wizard().focusWidget())
        QTest::keyClick(focused, key);
}

void Type(const QString &text)
{
    if (QWidget *focused = Wizard().focusWidget())
        QTest::keyClicks(focused, text);
}

QString StoredValue(int slot, const char *name)
{
    QString text;
    SettingsStore::read(SettingsHive::CurrentUser, SkyvaneKeyPath + QStringLiteral("Location%1").arg(slot),
                        QLatin1String(name), text);
    return text;
}

QStringList Matching(const QStringList &log, const QString &pattern)
{
    return log.filter(QRegularExpression(pattern));
}

} // namespace

class TestSetupWizardInProgram : public QObject
{
    Q_OBJECT

    LocalServer m_server;
    QTemporaryDir m_home;
    std::unique_ptr<SingleInstance> m_instance;
    std::unique_ptr<MainFormServices> m_services;

private slots:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        for (const char *folder : {"config", "data", "run"})
            QDir().mkpath(m_home.filePath(QLatin1String(folder)));
        QFile::setPermissions(m_home.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_CONFIG_HOME", m_home.filePath("config").toLocal8Bit());
        qputenv("XDG_DATA_HOME", m_home.filePath("data").toLocal8Bit());
        qputenv("XDG_RUNTIME_DIR", m_home.filePath("run").toLocal8Bit());
        HostsAddress() = m_server.hostsUrl();
        State().reset();
        m_instance = std::make_unique<SingleInstance>();
        m_services = std::make_unique<MainFormServices>(*m_instance);
        ProgramServices() = m_services.get();
    }

    void cleanupTestCase()
    {
        MainForm::Instance().UpdateTimer->stop();
        MainForm::Instance().Clock->stop();
        ProgramServices() = nullptr;
    }

    void firstStartOpensTheWizard()
    {
        Form_Load(*m_services);
        MainForm::Instance().show();
        QVERIFY(SetupWizardOpen());
        QCOMPARE(Wizard().CurrentFrame, 0);
        QCOMPARE(m_server.requestLog(), QStringList{"/skyvane/config/hosts.xml"});

        // By keyboard: each page has the cursor where the typing goes, and Enter goes on.
        Press(Qt::Key_Return);
        Type(QStringLiteral("user@example.com"));
        Press(Qt::Key_Tab);
        Type(QStringLiteral("user@example.com"));
        Press(Qt::Key_Return);
        Type(QStringLiteral("60601"));
        for (int i = 0; i < 4; ++i) // looked up, verified, NWS choices, no personal alerts
            Press(Qt::Key_Return);
        QCOMPARE(Wizard().NextButton->text(), "Done");
        Press(Qt::Key_Return);
        QVERIFY(!SetupWizardOpen());

        MainForm &form = MainForm::Instance();
        QVERIFY(form.isVisible());
        QCOMPARE(form.LocationSelection->ListCount(), 1);
        QCOMPARE(form.LocationSelection->Text(), "Chicago, IL");
        QVERIFY(form.Clock->isActive() && form.UpdateTimer->isActive());
        QVERIFY(form.CategorySelection->ListCount() > 0);
        QCOMPARE(StoredValue(0, "ZipCode"), "60601");
        QVERIFY(!QDir(State().AppPath + "/temp").entryList({"nexr.klot.*.png"}).isEmpty());
    }

    // Add Location in the menu opens the wizard for the next slot: a city and state this time.
    void secondLocationIsAdded()
    {
        m_server.clearLog();
        AddLocation(State().lastSlot() + 1);
        QVERIFY(SetupWizardOpen());
        QCOMPARE(Wizard().CurrentFrame, 2);
        Wizard().CityStateOption->click();
        Wizard().CityInput->setText(QStringLiteral("Phoenix"));
        Wizard().StateInput->setCurrentIndex(Wizard().StateInput->findText(QStringLiteral("AZ")));
        Next(3);
        Wizard().Box(AlertBox::SKYVPersonalAlert)->click();
        Next();
        Wizard().Box(AlertBox::MaximumTemperature)->click();
        Wizard().List(ThresholdList::MaximumTemperatureValue)->setCurrentIndex(190); // 110 F
        Next(2);
        Wizard().TitleResult->setText(QStringLiteral("Work"));
        Next();
        QVERIFY(!SetupWizardOpen());

        MainForm &form = MainForm::Instance();
        QCOMPARE(form.LocationSelection->ListCount(), 2);
        QCOMPARE(form.LocationSelection->ListIndex(), 1);
        QCOMPARE(form.LocationSelection->Text(), "Work");
        QCOMPARE(State().LocationIndex, 1);
        QCOMPARE(StoredValue(1, "ZipCode"), "85004");
        QCOMPARE(StoredValue(1, "MaximumTemperatureThreshold"), " 110 ");
        QCOMPARE(StoredValue(0, "ZipCode"), "60601");

        const QStringList log = m_server.requestLog();
        QCOMPARE(Matching(log, "location_setup"),
                 QStringList{"/skyvane/data/location_setup.asp?city=Phoenix&state=AZ&t=xml"});
        QCOMPARE(Matching(log, "d=meta$").size(), 1);
        QVERIFY(!Matching(log, R"(^/skyvane/data/forecast\.asp\?pc=60601&pc=85004&t=xml&d=meta$)").isEmpty());
        // Without a new model run only the new location's forecasts come.
        QVERIFY(Matching(log, R"(^/skyvane/data/forecast\.asp\?pc=60601.*&t=xml$)").isEmpty());
        QCOMPARE(Matching(log, R"(^/skyvane/data/forecast\.asp\?pc=85004&st=.*&t=xml$)").size(), 1);
        QVERIFY(!QDir(State().AppPath + "/temp").entryList({"nexr.kiwa.*.png"}).isEmpty());
    }

    // Edit Location opens the wizard on the stored choices; Done changes only them and the
    // title, and the current location stays current.
    void firstLocationIsEdited()
    {
        m_server.clearLog();
        EditLocation(0);
        QVERIFY(SetupWizardOpen());
        QCOMPARE(Wizard().CurrentFrame, 4);
        QVERIFY(!Wizard().Box(AlertBox::TornadoWatch)->isChecked());
        Wizard().Box(AlertBox::TornadoWatch)->click();
        Next(2);
        QCOMPARE(Wizard().TitleResult->text(), "Chicago, IL");
        Wizard().TitleResult->setText(QStringLiteral("Home"));
        Next();
        QVERIFY(!SetupWizardOpen());

        MainForm &form = MainForm::Instance();
        QCOMPARE(form.LocationSelection->ListCount(), 2);
        QCOMPARE(form.LocationSelection->List(0), "Home");
        QCOMPARE(form.LocationSelection->ListIndex(), 1);
        QCOMPARE(StoredValue(0, "Title"), "Home");
        QCOMPARE(StoredValue(0, "TornadoWatch"), "1");
        QCOMPARE(StoredValue(0, "ZipCode"), "60601");
        QCOMPARE(StoredValue(0, "Latitude"), "41.89");
        const QStringList log = m_server.requestLog();
        QVERIFY2(Matching(log, "forecast\\.asp|products|sectors|nexrad|location_setup").isEmpty(),
                 qPrintable(log.join('\n')));
    }

    void locationsAreBackAfterLoading()
    {
        State().reset();
        LoadAllSettings();
        QCOMPARE(State().LocationIndexMax, "1");
        QCOMPARE(State().LocationSelection.items(), (QStringList{"Home", "Work"}));
        QCOMPARE(State().EmailAddress, "user@example.com");
        QCOMPARE(State().LocationProfiles[1][Profile::NEXRADLocation], "kiwa");
    }
};

QTEST_MAIN(TestSetupWizardInProgram)
#include "tst_setupwizardinprogram.moc"
