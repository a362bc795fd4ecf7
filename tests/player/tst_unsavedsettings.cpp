// Settings that cannot be saved are never lost in silence: the real start-up, setup wizard and
// services against the stand-in server, with a settings folder on a read-only disk. The first
// run's Done tells the user once that the settings could not be saved; the update timer's saves
// that fail after it say nothing more.

#include "core/ProgramHooks.h"
#include "core/ServerTable.h"
#include "core/WeatherState.h"
#include "core/AllSettings.h"
#include "platform/SettingsStore.h"
#include "platform/SingleInstance.h"
#include "player/MainForm.h"
#include "player/MainFormServices.h"
#include "player/StartUp.h"
#include "setup/SetupWizard.h"
#include "setup/SetupWizardForm.h"
#include "tests/support/LocalServer.h"
#include "tests/support/TinyDisk.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {

void Next(int times = 1)
{
    for (int i = 0; i < times; ++i)
        SetupWizardForm::Instance().NextButton->click();
}

} // namespace

class TestUnsavedSettings : public QObject
{
    Q_OBJECT

    LocalServer m_server;
    QTemporaryDir m_home;
    std::unique_ptr<TinyDisk> m_disk;
    std::unique_ptr<SingleInstance> m_instance;
    std::unique_ptr<MainFormServices> m_services;
    QStringList m_boxes;

private slots:
    void initTestCase()
    {
        m_disk = std::make_unique<TinyDisk>(256);
        if (!m_disk->mounted())
            QSKIP(qPrintable("no tiny disk: " + m_disk->failure()));
        QVERIFY(m_server.start());
        for (const char *folder : {"data", "run"})
            QDir().mkpath(m_home.filePath(QLatin1String(folder)));
        QFile::setPermissions(m_home.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_CONFIG_HOME", m_disk->path().toLocal8Bit());
        qputenv("XDG_DATA_HOME", m_home.filePath("data").toLocal8Bit());
        qputenv("XDG_RUNTIME_DIR", m_home.filePath("run").toLocal8Bit());
        QVERIFY(m_disk->setReadOnly(true));
        HostsAddress() = m_server.hostsUrl();
        State().reset();
        Hooks().MsgBox = [this](const QString &prompt, MsgBoxButtons, MsgBoxIcon) {
            m_boxes << prompt;
            return MsgBoxResult::OK;
        };
        m_instance = std::make_unique<SingleInstance>();
        m_services = std::make_unique<MainFormServices>(*m_instance);
        ProgramServices() = m_services.get();
    }

    void cleanupTestCase()
    {
        MainForm::Instance().UpdateTimer->stop();
        MainForm::Instance().Clock->stop();
        ProgramServices() = nullptr;
        Hooks().MsgBox = nullptr;
    }

    void firstRunDoneTellsTheSettingsWereNotSaved()
    {
        Form_Load(*m_services);
        MainForm::Instance().show();
        QVERIFY(SetupWizardOpen());
        QCOMPARE(m_boxes, QStringList{});

        SetupWizardForm &wizard = SetupWizardForm::Instance();
        Next();
        wizard.EmailAddress1->setText(QStringLiteral("user@example.com"));
        wizard.EmailAddress2->setText(QStringLiteral("user@example.com"));
        Next();
        wizard.ZipCodeInput->setText(QStringLiteral("60601"));
        Next(4);
        QCOMPARE(wizard.NextButton->text(), "Done");
        Next();
        QVERIFY(!SetupWizardOpen());

        // The location is there for this run, and the user knows it will not be there next time.
        QVERIFY(MainForm::Instance().isVisible());
        QCOMPARE(State().LocationIndexMax, "0");
        QVERIFY(!QFile::exists(SettingsStore::hiveFile(SettingsHive::CurrentUser)));
        // Told once Done has ended, not in the middle of it.
        QTRY_COMPARE(m_boxes, QStringList{SettingsNotSavedMessage()});
    }

    // The update timer saves at every new model run; while the folder stays read-only the user
    // is not told again.
    void laterFailedSavesSayNothingMore()
    {
        m_services->SaveAllSettings();
        m_services->SaveAllSettings();
        QCOMPARE(m_boxes, QStringList{SettingsNotSavedMessage()});
    }
};

QTEST_MAIN(TestUnsavedSettings)
#include "tst_unsavedsettings.moc"
