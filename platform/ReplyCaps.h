#pragma once
// The largest reply the program reads for each kind of text download, in bytes. A longer
// reply is a failure like any other: the text it was fetched for keeps its old value. Each cap
// is the largest reply of its kind that the stand-in server gives (five locations where a
// request names locations, the forecast tables full; every bulletin type raised for each of
// them), with a wide margin for a real server's longer texts, and small enough that a reply at
// the cap, whatever its shape, is read well within the quarter second the window may be held
// (bench/bench_xml_memory). Pictures and other files keep HttpClient::SizeLimit and their own
// bounds.

#include <QtGlobal>

namespace ReplyCaps {
constexpr qint64 KiB = 1024;

constexpr qint64 ServerTable = 64 * KiB;   // hosts.xml: 1.0 KB
constexpr qint64 UserProfile = 16 * KiB;   // the profile report: 84 B
constexpr qint64 Meta = 64 * KiB;          // d=meta, five locations: 0.7 KB
constexpr qint64 Current = 64 * KiB;       // d=current, five locations: 3.0 KB
constexpr qint64 Historical = 512 * KiB;   // d=currenthistorical, five locations: 86 KB
constexpr qint64 Hourly = 512 * KiB;       // the hourly forecast, five locations of 67 hours: 130 KB, the largest
constexpr qint64 Extended = 256 * KiB;     // the extended forecast, five locations of 25 periods: 38 KB
constexpr qint64 MapPoint = 64 * KiB;      // a map point's forecast: 0.4 KB
constexpr qint64 Catalogue = 256 * KiB;    // products.HHz.sys.4: 7.3 KB
constexpr qint64 Sectors = 64 * KiB;       // sectors.HHz.sys: 2.8 KB
constexpr qint64 Messages = 256 * KiB;     // messages.4: 5.6 KB; room for three message pages at their 64 KiB
constexpr qint64 Bulletins = 512 * KiB;    // all six bulletin types for five locations: 9.9 KB
constexpr qint64 LocationLookup = 64 * KiB; // location_setup.asp: 0.7 KB
constexpr qint64 WebPage = 64 * KiB;       // a product's web page: 0.3 KB; pages are laid out only under 64 KiB
} // namespace ReplyCaps
