/*
 * Keeps the user identifier in the settings and reports it with the e-mail choices to the user
 * server. CreateUserID stores an identifier, which SendUserProfile later reads back; until then
 * nothing is sent. The report's address is built from the shared state at the moment of sending.
 */
#include "core/UserProfile.h"

#include "core/HttpFetch.h"
#include "core/Registry.h"
#include "core/WeatherState.h"
#include "platform/ReplyCaps.h"
#include "platform/SettingsStore.h"

#include <QUrl>
#include <QUuid>

namespace {

const QString SettingsKey = QStringLiteral("Software\\Quarrow\\Skyvane\\Settings");

// Escapes everything but letters, digits and "-._~", so that a "&" or "+" inside a value cannot
// split or alter the query: "a+b&c" becomes "a%2Bb%26c".
QString Encoded(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

} // namespace

QString UserID()
{
    QVariant id;
    ReadRegistryValue(QStringLiteral("HKCU"), SettingsKey, QStringLiteral("UserID"), QStringLiteral("S"),
                      QString(), id);
    return id.toString();
}

QString CreateUserID()
{
    // An identifier already stored is kept, so repeated calls return the same one.
    if (UserID().isEmpty()) {
        // Made in the setup wizard's Done, whose save stores it again and tells a failure: the
        // writer thread takes it to the disk, and reads meanwhile answer with it.
        SettingsBatch batch;
        WriteRegistryValue(QStringLiteral("HKCU"), SettingsKey, QStringLiteral("UserID"), QStringLiteral("S"),
                           QUuid::createUuid().toString(QUuid::WithoutBraces));
        batch.commitInBackground([](int) {});
    }
    // Reads the settings again, so new and existing identifiers are returned the same way.
    return UserID();
}

QString UserProfileAddress(const QString &id)
{
    const WeatherState &state = State();
    return state.Hosts.UserServer + QStringLiteral("id=") + Encoded(id) + QStringLiteral("&email=")
        + Encoded(state.EmailAddress) + QStringLiteral("&opt=") + Encoded(state.EmailOption)
        + QStringLiteral("&version=") + Encoded(CatalogueVariant);
}

void SendUserProfile()
{
    const QString id = UserID();
    const WeatherState &state = State();
    if (id.isEmpty() || state.EmailAddress.isEmpty() || state.EmailOption.isEmpty() || CatalogueVariant.isEmpty())
        return;
    QString reply;
    HttpGetText(UserProfileAddress(id), reply, ReplyCaps::UserProfile);
}
