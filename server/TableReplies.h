#pragma once
// The small replies: the server table "hosts.xml", the user profile report, the location
// lookup, the NWS bulletins and the server messages.

#include "server/Places.h"
#include "server/WireFormat.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace standin {

constexpr const char *DefaultVersion = "1.20.00";
constexpr int MessageIntervalSeconds = 900;

// Every server role points back at `baseUrl` (no trailing "/"); the version element is
// left out when `version` is empty.
QByteArray HostsReply(const QString &baseUrl, const std::optional<QString> &version, const QString &signature);

QByteArray UserProfileReply();

// The place found, or the reply without "postal_code" that means "not found".
QByteArray LookupReply(const Place *place, const QString &baseUrl);
// Base address of the radar images of every place, without a trailing "/".
QString RadarServer(const QString &baseUrl);

struct Bulletin
{
    QString zip;
    QString type;       // TOR, SVR, FFW, WTO, WSV, FFA
    QString text;
    Seconds issued;
    Seconds expires;
};

bool IsBulletinType(const QString &type);
// What the National Weather Service would say, for a place the server knows (or any zip).
QString BulletinText(const QString &zip, const QString &type, Seconds expires);
QByteArray BulletinsReply(const std::vector<Bulletin> &bulletins);

// The messages of every slot: sponsor banners (their pictures on `baseUrl`'s message
// server), the message band and the ticker's messages, current from a day before `now` to
// thirty days after it.
QByteArray MessagesReply(Seconds now, const QString &baseUrl);

} // namespace standin
