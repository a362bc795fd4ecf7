#pragma once
// The product catalogue and the sector list the product server hands out per model run, and
// the model-run clock they follow: a forecast run every 6 hours (00, 06, 12, 18 UTC) and a
// long-range run every 12 hours that carries the frames beyond hour 66.

#include "server/WireFormat.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace standin {

constexpr int MapWidth = 554;
constexpr int MapHeight = 385;

// What a map product draws.
enum class MapField { None, Temperature, FeelsLike, DewPoint, WindSpeed, Reflectivity, CloudCover, Precipitation };

struct CatalogueProduct
{
    QString name;
    int category;
    QString code;       // "url" or 0 to 10
    int period;
    QString file;       // frame stem; for "url" the path of the page under the server's address
    QString id;         // first letter of the sectors the product is drawn for
    QString type;       // frame extension
    MapField field;
    int accumulateHours; // precipitation totals: hours summed up to the frame's time
};

const std::vector<QString> &CatalogueMenus();
const std::vector<CatalogueProduct> &CatalogueProducts();

// A product drawn as map frames (a numeric code and a field), by its file stem.
const CatalogueProduct *MapProductByFile(const QString &file);

struct Sector
{
    QString id;
    QString name;
    double xmin;
    double xmax;
    double ymin;
    double ymax;
};

// Entry 0 is the national map, id "200"; the others belong to the product id of their first
// letter. Every box has the map pictures' aspect ratio.
const std::vector<Sector> &Sectors();
const Sector *SectorById(const QString &id);

// Model runs.
Seconds CurrentRun(Seconds now);            // latest 6-hourly run at or before now
Seconds RouteRun(Seconds now);              // latest 12-hourly route run
Seconds LongRangeRun(Seconds run);          // the 12-hourly run at or before a run
QString RunName(Seconds run);               // "06z"
// The latest run at or before `now` whose name is "00z", "06z", "12z" or "18z".
std::optional<Seconds> RunByName(const QString &name, Seconds now);

// "products.<hh>z.sys.4" for the run, urls under `baseUrl` (no trailing "/").
QByteArray ProductsFile(Seconds run, const QString &baseUrl);
// "sectors.<hh>z.sys"
QByteArray SectorsFile();

} // namespace standin
