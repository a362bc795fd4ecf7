/*
 * Builds the XML tables for server addresses, the user profile, place lookup, bulletins and banner
 * messages, and words the bulletins. The reply functions keep no state: each opens an XmlReply
 * with its root name, adds elements in sending order and returns finish(). Addresses are made from
 * the caller's base URL, which leads the client back to the server it reached, and times go out
 * through WireDate. BulletinText works earlier than the rest: its wording is stored in a Bulletin
 * when one is raised, and BulletinsReply later sends it unchanged.
 */
#include "server/TableReplies.h"

#include "server/BannerPictures.h"
#include "server/XmlReply.h"

#include <QDateTime>

namespace standin {

namespace {

// Daylight time is found by comparing the offset in force at that moment with the place's standard
// one. For gmtOffset -5, an offset of -4 hours in summer differs and gives EDT; -5 hours in winter
// is equal and gives EST. The time must be real UTC, not already shifted to local.
QString ZoneName(const Place &place, Seconds utc)
{
    const bool daylight = LocalOffset(place, utc) != place.gmtOffset * Hour;
    switch (place.gmtOffset) {
    case -5: return daylight ? QStringLiteral("EDT") : QStringLiteral("EST");
    case -6: return daylight ? QStringLiteral("CDT") : QStringLiteral("CST");
    case -7: return daylight ? QStringLiteral("MDT") : QStringLiteral("MST");
    case -8: return daylight ? QStringLiteral("PDT") : QStringLiteral("PST");
    case -9: return daylight ? QStringLiteral("AKDT") : QStringLiteral("AKST");
    case -10: return QStringLiteral("HST");
    default: return QStringLiteral("GMT");
    }
}

// Formats the value as UTC and applies no zone, so a caller that wants local time has to shift it
// first. The hour has no leading zero: 0 gives "12:00 AM".
QString ClockText(Seconds time)
{
    return QDateTime::fromSecsSinceEpoch(time, Qt::UTC).toString(QStringLiteral("h:mm AP"));
}

// One entry of the table below, sent as it stands except for the picture folder in its text. The
// priority is text because it holds either a number or a letter such as "T".
struct Message
{
    int type;
    int interval;
    const char *priority;
    const char *text;
};

// Pages for the banners and the ticker; plain texts for the message band (slot 2). The
// banners name their pictures on the message server: "{pictures}" stands for its folder.
const Message Messages[] = {
    {0, 60, "1",
     "<html><body bgcolor='#003399' topmargin='0' leftmargin='0'><img src='{pictures}sky468.gif' width='468' "
     "height='60' border='0'></body></html>"},
    {0, 60, "1",
     "<html><body bgcolor='#000000' topmargin='0' leftmargin='0'><table width='468' height='60' cellspacing='0' "
     "cellpadding='0'><tr><td width='64' align='center'><img src='{pictures}planner60.gif' width='60' height='60' "
     "border='0'></td><td align='center'><font face='Tahoma' size='3' color='#FFFFFF'>Plan the week ahead with the "
     "<b>Weekly Planner</b></font></td></tr></table></body></html>"},
    {1, 90, "1",
     "<html><body bgcolor='#003399' topmargin='0' leftmargin='0'><table width='150' height='150' cellspacing='0' "
     "cellpadding='0'><tr><td align='center'><img src='{pictures}radar150.gif' width='150' height='90' "
     "border='0'></td></tr><tr><td align='center'><font face='Tahoma' size='2' color='#FFFFFF'>Radar loops for every "
     "place you follow</font></td></tr></table></body></html>"},
    {1, 90, "1",
     "<html><body bgcolor='#000000' topmargin='0' leftmargin='0'><table width='150' height='150' cellspacing='0' "
     "cellpadding='0'><tr><td align='center'><img src='{pictures}alerts150.gif' width='150' height='90' "
     "border='0'></td></tr><tr><td align='center'><font face='Tahoma' size='2' color='#FFFF00'>Set personal alerts "
     "for heat, cold, wind, rain and snow</font></td></tr></table></body></html>"},
    {2, 300, "1", "Welcome to Skyvane. Click a forecast map to see the forecast for that point."},
    {2, 300, "1", "Tip: the ticker can sit at the top or the bottom of the screen."},
    {2, 0, "T", "When a tornado warning is issued, move to an interior room on the lowest floor."},
    {2, 0, "S", "Severe thunderstorms bring hail and damaging winds: stay indoors until they pass."},
    {2, 0, "F", "Never drive through flooded roads: turn around, don't drown."},
    {3, 30, "1",
     "<html><body bgcolor='#000000' topmargin='0' leftmargin='0'><font face='Tahoma' size='2' "
     "color='#FFFFFF'>Skyvane news: the monthly newsletter is out.</font></body></html>"},
    {4, 120, "1",
     "<html><body bgcolor='#000000' topmargin='0' leftmargin='0'><table width='90' height='35' cellspacing='0' "
     "cellpadding='0'><tr><td width='32' align='center'><img src='{pictures}sun30.gif' width='30' height='30' "
     "border='0'></td><td valign='middle'><font face='Tahoma' size='2' color='#FFFF00'>Skyvane</font></td></tr></table>"
     "</body></html>"},
};

} // namespace

QByteArray HostsReply(const QString &baseUrl, const std::optional<QString> &version, const QString &signature)
{
    const QString b = baseUrl;
    XmlReply r(QStringLiteral("hosts"));
    // No version and an empty version are treated alike: the element is missing, not empty.
    if (version && !version->isEmpty())
        r.text(QStringLiteral("version"), *version);
    r.text(QStringLiteral("signature"), signature);
    r.text(QStringLiteral("fileserver"), b + QStringLiteral("/skyvane/files/"));
    r.text(QStringLiteral("productserver"), b + QStringLiteral("/skyvane/products/"));
    // Ends in "?" so that parameters can be appended directly.
    r.text(QStringLiteral("userserver"), b + QStringLiteral("/skyvane/user/profile.asp?"));
    // Stops short of the ending in the server's route, which is /skyvane/messages/messages.4.
    r.text(QStringLiteral("messageserver"), b + QStringLiteral("/skyvane/messages/messages"));
    r.text(QStringLiteral("messageinterval"), QString::number(MessageIntervalSeconds));
    r.text(QStringLiteral("forecastserver"), b + QStringLiteral("/skyvane/data/"));
    r.text(QStringLiteral("imageserver"), b + QStringLiteral("/skyvane/images/"));
    r.text(QStringLiteral("updateserver"), b + QStringLiteral("/skyvane/update/skyvupdate.exe"));
    r.text(QStringLiteral("helpserver"), b + QStringLiteral("/skyvane/help/"));
    r.text(QStringLiteral("supportserver"), b + QStringLiteral("/skyvane/support/"));
    r.text(QStringLiteral("shareserver"), b + QStringLiteral("/skyvane/share/"));
    return r.finish();
}

// A fixed answer; nothing from the request is looked at.
QByteArray UserProfileReply()
{
    XmlReply r(QStringLiteral("profile"));
    r.text(QStringLiteral("result"), QStringLiteral("OK"));
    return r.finish();
}

// Has no slash at the end, unlike the folders in HostsReply; the radar route goes on with
// /radar/images/.
QString RadarServer(const QString &baseUrl) { return baseUrl + QStringLiteral("/nexrad"); }

// A null place is an expected input and gives a reply holding only a status element. The place is
// only read here, never kept or freed.
QByteArray LookupReply(const Place *place, const QString &baseUrl)
{
    XmlReply r(QStringLiteral("location_setup"));
    if (!place) {
        r.text(QStringLiteral("status"), QStringLiteral("not found"));
        return r.finish();
    }
    r.start(QStringLiteral("location"));
    r.text(QStringLiteral("postal_code"), place->zip);
    r.text(QStringLiteral("city"), place->city);
    r.text(QStringLiteral("state"), place->state);
    r.text(QStringLiteral("county"), place->county);
    r.text(QStringLiteral("area_code"), place->areaCode);
    r.text(QStringLiteral("gmt_offset"), QString::number(place->gmtOffset));
    // Fixed notation with four decimals, and always a point whatever the system's locale: 40.75 is
    // sent as "40.7500".
    r.text(QStringLiteral("latitude"), QString::number(place->latitude, 'f', 4));
    r.text(QStringLiteral("longitude"), QString::number(place->longitude, 'f', 4));
    r.text(QStringLiteral("nws_office"), place->nwsOffice);
    r.text(QStringLiteral("radar_station_code"), place->radarSite);
    r.text(QStringLiteral("radar_station_lat"), QString::number(place->radarLatitude, 'f', 4));
    r.text(QStringLiteral("radar_station_long"), QString::number(place->radarLongitude, 'f', 4));
    r.text(QStringLiteral("nws_radar_server"), RadarServer(baseUrl));
    r.text(QStringLiteral("state_long"), place->stateLong);
    r.text(QStringLiteral("dst_ind"), place->dst ? QStringLiteral("1") : QStringLiteral("0"));
    r.end();
    return r.finish();
}

// The match is exact and case-sensitive, so "tor" is refused. BulletinText must know the same
// codes: its last branch takes whatever is left, so a code added only here would be worded as a
// flash flood watch.
bool IsBulletinType(const QString &type)
{
    static const QStringList types = {QStringLiteral("TOR"), QStringLiteral("SVR"), QStringLiteral("FFW"),
                                      QStringLiteral("WTO"), QStringLiteral("WSV"), QStringLiteral("FFA")};
    return types.contains(type);
}

// Works without a known place, falling back to the zip and GMT. For a zip that is not found, type
// TOR and an expiry at 18:30 UTC, it reads "... HAS ISSUED A TORNADO WARNING FOR THE AREA OF ZIP
// CODE ... UNTIL 6:30 PM GMT. TAKE COVER NOW."
QString BulletinText(const QString &zip, const QString &type, Seconds expires)
{
    const Place *place = PlaceByZip(zip);
    const QString where = place ? QStringLiteral("%1 COUNTY IN %2").arg(place->county.toUpper(), place->stateLong.toUpper())
                                : QStringLiteral("THE AREA OF ZIP CODE %1").arg(zip);
    const QString office = place ? place->nwsOffice : QStringLiteral("YOUR AREA");
    // The clock text needs the shifted local time, while ZoneName needs the unshifted one to work
    // out whether daylight time applies.
    const QString until = place ? ClockText(LocalTime(*place, expires)) + QLatin1Char(' ') + ZoneName(*place, expires)
                                : ClockText(expires) + QStringLiteral(" GMT");
    QString what;
    // Stays empty for the three watches, so only warnings get a closing sentence.
    QString advice;
    if (type == QLatin1String("TOR")) {
        what = QStringLiteral("TORNADO WARNING");
        advice = QStringLiteral("TAKE COVER NOW.");
    } else if (type == QLatin1String("SVR")) {
        what = QStringLiteral("SEVERE THUNDERSTORM WARNING");
        advice = QStringLiteral("DAMAGING WINDS AND LARGE HAIL ARE POSSIBLE.");
    } else if (type == QLatin1String("FFW")) {
        what = QStringLiteral("FLASH FLOOD WARNING");
        advice = QStringLiteral("MOVE TO HIGHER GROUND.");
    } else if (type == QLatin1String("WTO")) {
        what = QStringLiteral("TORNADO WATCH");
    } else if (type == QLatin1String("WSV")) {
        what = QStringLiteral("SEVERE THUNDERSTORM WATCH");
    } else {
        what = QStringLiteral("FLASH FLOOD WATCH");
    }
    // One arg call with all four texts fills the places in a single pass, so a "%1" inside an
    // inserted text is not replaced again.
    QString text = QStringLiteral("THE NATIONAL WEATHER SERVICE OFFICE %1 HAS ISSUED A %2 FOR %3 UNTIL %4.")
                       .arg(office, what, where, until);
    if (!advice.isEmpty())
        text += QLatin1Char(' ') + advice;
    return text + QStringLiteral("     ");
}

// Sends the list in the order given and filters nothing; the caller has already chosen by zip and
// expiry. An empty list gives a reply with no bulletin elements.
QByteArray BulletinsReply(const std::vector<Bulletin> &bulletins)
{
    XmlReply r(QStringLiteral("bulletins"));
    for (const Bulletin &b : bulletins) {
        r.start(QStringLiteral("bulletin"));
        r.text(QStringLiteral("pc"), b.zip);
        r.text(QStringLiteral("Type"), b.type);
        r.text(QStringLiteral("IT"), WireDate(b.issued));
        r.text(QStringLiteral("ET"), WireDate(b.expires));
        r.text(QStringLiteral("Text"), b.text);
        r.end();
    }
    return r.finish();
}

QByteArray MessagesReply(Seconds now, const QString &baseUrl)
{
    const QString pictures = baseUrl + QLatin1String(BannerPicturePath);
    // The window is cut to whole UTC days, from the start of yesterday to 30 days after the start
    // of today. At noon on 15 January it runs from 14 January 00:00 to 14 February 00:00, and it
    // stays the same until the next midnight.
    const Seconds start = FloorTo(now, Day) - Day;
    const Seconds end = FloorTo(now, Day) + 30 * Day;
    XmlReply r(QStringLiteral("messages"));
    for (const Message &m : Messages) {
        r.start(QStringLiteral("message"));
        r.text(QStringLiteral("type"), QString::number(m.type));
        r.text(QStringLiteral("starttime"), WireDate(start));
        r.text(QStringLiteral("endtime"), WireDate(end));
        r.text(QStringLiteral("interval"), QString::number(m.interval));
        // The placeholder stands directly before the file name, as in "{pictures}sky468.gif", so
        // the folder must end in a slash. Texts without the placeholder pass through unchanged.
        r.text(QStringLiteral("messagetext"), QString::fromUtf8(m.text).replace(QStringLiteral("{pictures}"), pictures));
        r.text(QStringLiteral("priority"), QString::fromLatin1(m.priority));
        r.end();
    }
    return r.finish();
}

} // namespace standin
