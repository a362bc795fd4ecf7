#pragma once
// The NWS bulletin request and reply: which locations are asked for, the six bulletin types
// and the kind and location choice of each, the bulletins of a reply, and the texts built for
// watches.

#include "alerts/AlertKinds.h"
#include "core/LocationProfile.h"

#include <QList>
#include <QString>

class XmlDocument;

struct Bulletin
{
    QString Pc;   // zip code of the location it is for
    QString Type;
    QString ET;   // expiry, GMT
    QString Text;
};

struct BulletinType
{
    const char *Code;
    AlertKind Kind;
    Profile::Field Choice; // the location choice that must be "1"
    bool Watch;            // a watch gets a built text, a warning keeps the server's
};

// True for a zip code of five digits, the only form used in a query or matched to a reply.
bool IsZipCode(const QString &zip);

// The zip-code list of the bulletin query: an entry for each slot from 0 to LocationIndexMax
// whose profile has one of the six kind choices on, "pc=" and the zip for slot 0, "&pc=" and
// the zip for any other slot (whatever its place in the list). "" when no slot qualifies.
QString BulletinZipList();

// The type of a Type code (exact, case included), or null for any other code.
const BulletinType *FindBulletinType(const QString &code);

// Every bulletin of a reply: the i-th pc, Type, ET and Text elements belong to bulletin i;
// there are as many bulletins as Text elements.
QList<Bulletin> ReadBulletins(const XmlDocument &reply);

// The first slot from 0 to LocationIndexMax whose zip code is `pc`, -1 when none.
int BulletinLocation(const QString &pc);

// The expiry of a watch: ET (GMT) in the PC's local time, "5:07 PM Tuesday"; "" when ET is
// empty or no date, so that one unreadable watch does not end the whole check.
QString WatchExpiry(const QString &ET);

// The built text of a tornado, thunderstorm or flood watch for the location, ending in five
// blanks. A watch whose expiry cannot be read is told without its "EFFECTIVE UNTIL".
QString WatchText(AlertKind kind, const LocationProfile &profile, const QString &ET);
