/*
 * Checks that a user id is created once and kept in the saved settings, and that the profile
 * report goes out as one percent-encoded request, or not at all while the id, address or option is
 * empty. SendUserProfile() takes the id from the saved settings and the other two values from
 * State(), so a test fills these first and then reads the local server's log. init() gives each
 * test an empty settings folder and a reset state and server.
 */
#include "core/Registry.h"
#include "core/UserProfile.h"
#include "core/WeatherState.h"
#include "tests/support/LocalServer.h"

#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <memory>

namespace {
const QString ProfilePath = QStringLiteral("/skyvane/user/profile.asp");
const QString SettingsKey = QStringLiteral("Software\\Quarrow\\Skyvane\\Settings");
} // namespace

class TestUserProfile : public QObject
{
    Q_OBJECT

    LocalServer m_server;
    std::unique_ptr<QTemporaryDir> m_home;

    QStringList profileRequests()
    {
        QStringList sent;
        for (const QString &request : m_server.requestLog()) {
            if (request.startsWith(ProfilePath))
                sent << request;
        }
        return sent;
    }

private slots:
    void initTestCase() { QVERIFY(m_server.start()); }

    void init()
    {
        QVERIFY(m_server.control("/_control/reset"));
        // Replacing the pointer deletes the previous folder. The variable must then name the new
        // one, or the "no user id" row would find an id saved by an earlier test.
        m_home = std::make_unique<QTemporaryDir>();
        qputenv("XDG_CONFIG_HOME", m_home->path().toUtf8());
        State().reset();
        // The address ends in "?" because the parameters are appended to it directly.
        State().Hosts.UserServer = m_server.baseUrl() + ProfilePath + "?";
    }

    void userIdIsCreatedOnce()
    {
        QVERIFY(UserID().isEmpty());
        const QString id = CreateUserID();
        QVERIFY(!QUuid::fromString(id).isNull());
        QCOMPARE(CreateUserID(), id);
        QCOMPARE(UserID(), id);
        QVariant stored;
        ReadRegistryValue("HKCU", SettingsKey, "UserID", "S", QString(), stored);
        QCOMPARE(stored.toString(), id);
    }

    void reportIsSentPercentEncoded()
    {
        // Sent raw, the "&" would start a second parameter x, and the "+" in the address below
        // could be read back as a space.
        QCOMPARE(WriteRegistryValue("HKCU", SettingsKey, "UserID", "S", "id 7&x=1"), 0);
        State().EmailAddress = "jo doe+wx@example.com";
        State().EmailOption = "1";
        SendUserProfile();
        QCOMPARE(profileRequests(),
                 QStringList{ProfilePath + "?id=id%207%26x%3D1&email=jo%20doe%2Bwx%40example.com&opt=1&version=4"});
    }

    void reportWithCreatedId()
    {
        // The expected request holds the id unencoded, so it must not contain braces, which would
        // arrive as %7B and %7D.
        const QString id = CreateUserID();
        State().EmailAddress = "user@example.com";
        // "0" is a value, not an empty option, so the report is still sent.
        State().EmailOption = "0";
        SendUserProfile();
        QCOMPARE(profileRequests(),
                 QStringList{ProfilePath + "?id=" + id + "&email=user%40example.com&opt=0&version=4"});
    }

    void nothingSentWhileAValueIsEmpty_data()
    {
        QTest::addColumn<bool>("withId");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("option");
        QTest::newRow("no user id") << false << "user@example.com" << "1";
        QTest::newRow("no address") << true << "" << "1";
        QTest::newRow("no option") << true << "user@example.com" << "";
    }
    void nothingSentWhileAValueIsEmpty()
    {
        QFETCH(bool, withId);
        QFETCH(QString, email);
        QFETCH(QString, option);
        if (withId)
            CreateUserID();
        State().EmailAddress = email;
        State().EmailOption = option;
        SendUserProfile();
        QVERIFY(profileRequests().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestUserProfile)
#include "tst_userprofile.moc"
