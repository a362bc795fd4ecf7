#pragma once
// The location lookup: a zip code, or a city and state, sent to the forecast server's
// location_setup page, and its reply read into the wizard's lookup record. A reply is taken
// only when it names the place and every value the program builds on has the form it must
// have; anything else counts as "not found".

#include <QString>
#include <array>
#include <optional>

// The wizard's LocationData: elements 0 to 14 hold the last lookup's reply in the order of
// LookupTags, element 19 the title taken at Done; 15 to 18 are not used.
using LocationRecord = std::array<QString, 20>;
constexpr int LookupFieldCount = 15;
constexpr int RecordTitle = 19;
using LookupFields = std::array<QString, LookupFieldCount>;

// Element numbers of the reply's fields.
namespace Lookup {
enum Field : int {
    PostalCode = 0, City = 1, State = 2, County = 3, AreaCode = 4, GmtOffset = 5, Latitude = 6,
    Longitude = 7, NWSOffice = 8, RadarStationCode = 9, RadarStationLat = 10,
    RadarStationLong = 11, NWSRadarServer = 12, StateLong = 13, DstInd = 14,
};
}

// The reply's tag of each element.
const std::array<const char *, LookupFieldCount> &LookupTags();

// What frame 2 asks for: a zip code, or a city with a state abbreviation.
struct LookupInput
{
    bool ByZipCode = true;
    QString ZipCode;
    QString City;
    QString State;
};

// "pc=<zip>&t=xml" or "city=<city>&state=<state>&t=xml", every value percent-encoded (UTF-8,
// all but letters, digits and "-._~").
QString LocationLookupQuery(const LookupInput &input);

// The server's fields, each the text of the first element of its tag; none when the reply
// does not name a place or a value fails its check: postal_code five digits, state two capital
// letters, gmt_offset a whole number of hours from -12 to 14, dst_ind 0 or 1, latitude and
// longitude numbers within their ranges, radar_station_code four letters or digits,
// nws_radar_server an http(s) address. A field the reply lacks and that needs no check is
// empty. city, county and area_code are shown on one-line labels and become the title: their
// line breaks and control characters become blanks.
std::optional<LookupFields> ReadLocationReply(const QString &reply);

// How a lookup ended. NotFound: the reply names no usable place, or the text client was busy
// with another transfer and nothing was sent. Unreachable: no whole reply came (time limit,
// network error, a status other than 2xx, an empty or cut-short body, or the lookup aborted).
enum class LookupOutcome { Found, NotFound, Unreachable };

struct LookupAnswer
{
    LookupOutcome Outcome = LookupOutcome::NotFound;
    LookupFields Fields;   // filled when Found
};

// Asks the forecast server through the main window's text client (nothing when it is busy;
// the client's time limit ends a server that does not answer) and reads the reply.
LookupAnswer LookUpLocation(const LookupInput &input);

// Ends a lookup that is waiting for its reply (the user cancelled): it ends as Unreachable.
void AbortLocationLookup();

// A coordinate as the program keeps it: rounded to 2 decimals, halves to even, shortest text
// (40.7128 gives "40.71", -87.625 gives "-87.62", 41.5 stays "41.5").
QString RoundedCoordinate(const QString &text);

// The verification frame's values for a record, and the default title "City, ST".
struct VerificationTexts
{
    QString ZipCode;
    QString CityState;
    QString County;
    QString AreaCode;
    QString TimeZone;
    QString Latitude;
    QString Longitude;
};
VerificationTexts VerificationTextsFor(const LookupFields &fields);
