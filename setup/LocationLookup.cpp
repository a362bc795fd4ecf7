/*
 * Looks up a place on the forecast server and turns the XML reply into fields the rest of the
 * program can build on. LookUpLocation builds the address with LocationLookupQuery, fetches it
 * through the shared text client and hands the reply to ReadLocationReply, which returns either a
 * whole checked record or nothing. The checks run before the clean-up of the texts meant for
 * display. AbortLocationLookup acts on the same client and is meant for the time in which a lookup
 * is still waiting in Get.
 */
#include "setup/LocationLookup.h"

#include "core/HttpClients.h"
#include "core/HttpFetch.h"
#include "core/Numbers.h"
#include "core/WeatherState.h"
#include "core/XmlReaders.h"
#include "platform/HttpClient.h"
#include "platform/InternetAutodial.h"
#include "platform/ReplyCaps.h"
#include "platform/XmlDocument.h"

#include <QRegularExpression>
#include <QUrl>
#include <cmath>

namespace {

QString Encoded(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

// A reply text shown on one line: line breaks and other control characters become blanks.
QString OneLine(QString text)
{
    for (QChar &c : text) {
        const QChar::Category kind = c.category();
        if (kind == QChar::Other_Control || kind == QChar::Separator_Line || kind == QChar::Separator_Paragraph)
            c = QLatin1Char(' ');
    }
    return text;
}

// A pattern is searched for anywhere in the text, so each caller anchors its own with ^ and $.
bool Matches(const char *pattern, const QString &text)
{
    return QRegularExpression(QLatin1String(pattern)).match(text).hasMatch();
}

bool NumberWithin(const QString &text, double lowest, double highest)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && std::isfinite(value) && value >= lowest && value <= highest;
}

// The values the program builds paths, times and addresses on.
bool PassesChecks(const LookupFields &f)
{
    using Lookup::PostalCode, Lookup::State, Lookup::GmtOffset, Lookup::DstInd, Lookup::Latitude,
        Lookup::Longitude, Lookup::RadarStationCode, Lookup::NWSRadarServer;
    if (!Matches("^[0-9]{5}$", f[PostalCode]) || !Matches("^[A-Z]{2}$", f[State]))
        return false;
    if (!Matches("^[+-]?[0-9]{1,2}$", f[GmtOffset]))
        return false;
    // The pattern has already limited the text to two digits, so toInt cannot overflow; "15"
    // passes the pattern and is refused by the range.
    const int offset = f[GmtOffset].toInt();
    if (offset < -12 || offset > 14)
        return false;
    if (f[DstInd] != QLatin1String("0") && f[DstInd] != QLatin1String("1"))
        return false;
    if (!NumberWithin(f[Latitude], -90, 90) || !NumberWithin(f[Longitude], -180, 180))
        return false;
    if (!Matches("^[A-Za-z0-9]{4}$", f[RadarStationCode]))
        return false;
    return HttpClient::IsWebAddress(f[NWSRadarServer]);
}

} // namespace

const std::array<const char *, LookupFieldCount> &LookupTags()
{
    // The position is the Lookup::Field number: ReadLocationReply stores the text of tag i in
    // element i, so a reordered tag would silently fill the wrong field.
    static const std::array<const char *, LookupFieldCount> tags = {
        "postal_code", "city",      "state",              "county",            "area_code",
        "gmt_offset",  "latitude",  "longitude",          "nws_office",        "radar_station_code",
        "radar_station_lat", "radar_station_long", "nws_radar_server", "state_long", "dst_ind",
    };
    return tags;
}

QString LocationLookupQuery(const LookupInput &input)
{
    // ByZipCode alone picks the form, and the unused inputs are ignored. City "St. Louis" with
    // state "MO" gives "city=St.%20Louis&state=MO&t=xml"; an "&" inside a value becomes %26 and
    // cannot start another parameter.
    const QString place = input.ByZipCode
        ? QStringLiteral("pc=") + Encoded(input.ZipCode)
        : QStringLiteral("city=") + Encoded(input.City) + QStringLiteral("&state=") + Encoded(input.State);
    return place + QStringLiteral("&t=xml");
}

std::optional<LookupFields> ReadLocationReply(const QString &reply)
{
    const XmlDocument document(reply);
    // Every lookup starts from nothing, so no value of an earlier place can stay behind.
    LookupFields fields;
    // Still negative after the first read means that the reply has no postal_code, and the other
    // tags are not read.
    int last = -1;
    GetXmlText(document, QLatin1String(LookupTags()[Lookup::PostalCode]), fields[Lookup::PostalCode], last);
    if (last < 0)
        return std::nullopt;
    // The result in last is not looked at again: a missing county is accepted as empty, while a
    // missing latitude is refused by PassesChecks.
    for (int i = 1; i < LookupFieldCount; ++i)
        GetXmlText(document, QLatin1String(LookupTags()[static_cast<size_t>(i)]), fields[static_cast<size_t>(i)], last);
    if (!PassesChecks(fields))
        return std::nullopt;
    for (const Lookup::Field shown : {Lookup::City, Lookup::County, Lookup::AreaCode})
        fields[shown] = OneLine(fields[shown]);
    return fields;
}

LookupAnswer LookUpLocation(const LookupInput &input)
{
    HttpClient &client = *HttpClients().Http;
    // Another part of the program's transfer is under way: nothing is asked.
    if (client.Busy() != 0)
        return {};
    InternetAutodial(AutodialFlag());
    client.setURL(State().Hosts.ForecastServer + QStringLiteral("location_setup.asp?") + LocationLookupQuery(input));
    QString reply;
    if (!client.Get(reply, ReplyCaps::LocationLookup))
        return {LookupOutcome::Unreachable, {}};
    // A reply that arrived but failed its checks returns the default answer, NotFound, just as a
    // busy client does; only a failed Get counts as Unreachable.
    const std::optional<LookupFields> fields = ReadLocationReply(reply);
    if (!fields)
        return {};
    return {LookupOutcome::Found, *fields};
}

void AbortLocationLookup()
{
    // This ends whatever the shared client is transferring, so call it only while a lookup runs,
    // as the wizard does by testing m_lookupRunning.
    HttpClients().Http->Abort();
}

QString RoundedCoordinate(const QString &text)
{
    // Used for both the verification frame and the stored profile, so the user confirms the same
    // figures that are saved.
    return NumberText(RoundHalfEven(NumericValue(text), 2));
}

VerificationTexts VerificationTextsFor(const LookupFields &f)
{
    // Filled by position, and every member is a QString: a changed order in VerificationTexts
    // would still compile but show values under the wrong labels.
    return VerificationTexts{
        f[Lookup::PostalCode],
        f[Lookup::City] + QStringLiteral(", ") + f[Lookup::State],
        f[Lookup::County],
        f[Lookup::AreaCode],
        f[Lookup::GmtOffset],
        RoundedCoordinate(f[Lookup::Latitude]),
        RoundedCoordinate(f[Lookup::Longitude]),
    };
}
