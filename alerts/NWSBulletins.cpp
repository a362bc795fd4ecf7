/*
 * Turns the location profiles into the query of the bulletin request, sorts the XML reply back
 * into bulletins and words the watches. One table ties each type code to a kind and a location
 * choice; the query uses it to pick the locations worth asking for, and a caller uses it to
 * classify what comes back. A bulletin finds its location again through the zip code, and that
 * profile then supplies the county and state of a watch text. Nothing is kept between calls.
 */
#include "alerts/NWSBulletins.h"

#include "core/DateText.h"
#include "core/TimeHelpers.h"
#include "core/WeatherState.h"
#include "platform/XmlDocument.h"

#include <QLocale>
#include <QUrl>
#include <array>

namespace {

// In the order the bulletins are tested against them.
const std::array<BulletinType, 6> Types{{
    {"TOR", AlertKind::Tornado, Profile::TornadoWarning, false},
    {"SVR", AlertKind::Thunderstorm, Profile::SevereThunderstormWarning, false},
    {"FFW", AlertKind::Flood, Profile::FlashFloodWarning, false},
    {"WTO", AlertKind::Tornado, Profile::TornadoWatch, true},
    {"WSV", AlertKind::Thunderstorm, Profile::SevereThunderstormWatch, true},
    {"FFA", AlertKind::Flood, Profile::FlashFloodWatch, true},
}};

// One choice set to exactly "1" is enough; an empty or any other text counts as off.
bool WantsBulletins(const LocationProfile &profile)
{
    for (const BulletinType &type : Types)
        if (profile[type.Choice] == QLatin1String("1"))
            return true;
    return false;
}

// Flood is answered by the default branch, so any kind without a case of its own would also be
// named a flood watch; pass only the kinds of the watch rows. WatchDanger follows the same rule.
const char *WatchName(AlertKind kind)
{
    switch (kind) {
    case AlertKind::Tornado:
        return "TORNADO WATCH";
    case AlertKind::Thunderstorm:
        return "SEVERE THUNDERSTORM WATCH";
    default:
        return "FLASH FLOOD WATCH";
    }
}

const char *WatchDanger(AlertKind kind)
{
    switch (kind) {
    case AlertKind::Tornado:
        return "TORNADOES";
    case AlertKind::Thunderstorm:
        return "SEVERE THUNDERSTORMS";
    default:
        return "FLASH FLOODING";
    }
}

} // namespace

// The range test admits only the ASCII digits, where QChar::isDigit would also accept digits of
// other scripts. An empty text already fails on its length.
bool IsZipCode(const QString &zip)
{
    if (zip.size() != 5)
        return false;
    for (const QChar c : zip)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

QString BulletinZipList()
{
    const WeatherState &state = State();
    QString list;
    for (int slot = 0; slot <= state.lastSlot(); ++slot) {
        const LocationProfile &profile = state.LocationProfiles[static_cast<size_t>(slot)];
        if (!WantsBulletins(profile) || !IsZipCode(profile[Profile::ZipCode]))
            continue;
        // The slot number decides the prefix: if slot 0 does not qualify and slot 2 has 62701, the
        // list is "&pc=62701".
        list += slot == 0 ? QStringLiteral("pc=") : QStringLiteral("&pc=");
        list += QString::fromLatin1(QUrl::toPercentEncoding(profile[Profile::ZipCode]));
    }
    return list;
}

const BulletinType *FindBulletinType(const QString &code)
{
    for (const BulletinType &type : Types)
        if (code == QLatin1String(type.Code))
            return &type;
    return nullptr;
}

QList<Bulletin> ReadBulletins(const XmlDocument &reply)
{
    const XmlElementList pc = reply.getElementsByTagName(QStringLiteral("pc"));
    const XmlElementList type = reply.getElementsByTagName(QStringLiteral("Type"));
    const XmlElementList et = reply.getElementsByTagName(QStringLiteral("ET"));
    const XmlElementList text = reply.getElementsByTagName(QStringLiteral("Text"));
    QList<Bulletin> bulletins;
    // The four lists are paired purely by position, so the reply must carry all four elements for
    // each bulletin to keep them aligned.
    for (int i = 0; i < text.length(); ++i)
        bulletins.append(Bulletin{pc.text(i), type.text(i), et.text(i), text.text(i)});
    return bulletins;
}

int BulletinLocation(const QString &pc)
{
    // Without this test an empty `pc` would match a slot whose zip code is empty. When two slots
    // share a zip code, the lower one gets the bulletin.
    if (!IsZipCode(pc))
        return -1;
    const WeatherState &state = State();
    for (int slot = 0; slot <= state.lastSlot(); ++slot)
        if (state.LocationProfiles[static_cast<size_t>(slot)][Profile::ZipCode] == pc)
            return slot;
    return -1;
}

QString WatchExpiry(const QString &ET)
{
    if (!ParseDateText(ET).isValid())
        return QString();
    int tzState = 0;
    // GMTtoLT gives text back, so its result is parsed a second time before it can be formatted.
    const QDateTime local = ParseDateText(GMTtoLT(tzState, ET));
    // The C locale keeps the day name and AM/PM in English, like the sentence around them,
    // whatever the PC's language.
    return local.isValid() ? QLocale::c().toString(local, QStringLiteral("h:mm AP dddd")) : QString();
}

QString WatchText(AlertKind kind, const LocationProfile &profile, const QString &ET)
{
    const QString watch = QLatin1String(WatchName(kind));
    const QString expiry = WatchExpiry(ET);
    // The blanks at the end keep watches apart, because the bulletin check appends one text to the
    // next with no separator.
    return QStringLiteral("THE NATIONAL WEATHER SERVICE HAS ISSUED A ") + watch + QStringLiteral(" WHICH INCLUDES ")
        + profile[Profile::County].toUpper() + QStringLiteral(" COUNTY, ") + profile[Profile::StateLong].toUpper()
        + (expiry.isEmpty() ? QString() : QStringLiteral(", EFFECTIVE UNTIL ") + expiry) + QStringLiteral(". A ") + watch
        + QStringLiteral(" MEANS THAT CONDITIONS ARE FAVORABLE FOR THE DEVELOPMENT OF ") + QLatin1String(WatchDanger(kind))
        + QStringLiteral(" IN AND CLOSE TO THE WATCH AREA. PLEASE STAY TUNED FOR FURTHER DEVELOPMENTS.     ");
}
