/*
 * Holds the fixed tables of menus, products and map sectors, and writes them as the two XML files
 * a client reads. The tables are built on first use and never change, so the pointers the lookup
 * functions return into them stay valid. The run functions round a time down to a model run and
 * turn runs into names and back; ProductsFile uses them to state the runs beside the product list.
 */
#include "server/Catalogue.h"

#include "server/MapPlane.h"

#include <QDateTime>
#include <QXmlStreamWriter>
#include <cmath>

namespace standin {

// A product's category is a position in this list, counted from 0: category 2 is "NEXRAD Radar".
// Inserting or moving a menu means renumbering the products.
const std::vector<QString> &CatalogueMenus()
{
    static const std::vector<QString> menus = {
        QStringLiteral("Weather Planners"),   QStringLiteral("Forecast Maps"),
        QStringLiteral("NEXRAD Radar"),       QStringLiteral("Current Weather"),
        QStringLiteral("Technical Support"),  QStringLiteral("Share Skyvane"),
        QStringLiteral("Monthly Newsletter"),
    };
    return menus;
}

// The order here is the order of the entries in ProductsFile. Rows with code "url" carry a path
// below the server's base address in place of a file name.
const std::vector<CatalogueProduct> &CatalogueProducts()
{
    using F = MapField;
    static const std::vector<CatalogueProduct> products = {
        // Served by name in the program; their frames are never asked for.
        {"Hourly Planner", 0, "2", 60, "hplanner", "m", "htm", F::None, 0},
        {"Weekly Planner", 0, "9", 1, "wplanner", "m", "htm", F::None, 0},
        {"Historical Conditions", 0, "0", 1, "history", "m", "htm", F::None, 0},
        // Forecast maps: the map-point forecast works on this category.
        {"Forecast Radar", 1, "3", 60, "fcstradar", "m", "gif", F::Reflectivity, 0},
        {"Temperature", 1, "3", 60, "fcsttemp", "m", "gif", F::Temperature, 0},
        {"Feels Like", 1, "3", 60, "fcstfeels", "m", "gif", F::FeelsLike, 0},
        {"Dew Point", 1, "3", 60, "fcstdewpt", "m", "gif", F::DewPoint, 0},
        {"Wind Speed", 1, "3", 60, "fcstwind", "m", "gif", F::WindSpeed, 0},
        {"Sky Cover", 1, "2", 48, "fcstsky", "m", "gif", F::CloudCover, 0},
        {"Model Analysis", 1, "1", 1, "fcstanal", "m", "gif", F::Temperature, 0},
        {"12-Hour Temperatures", 1, "4", 10, "temp12hr", "m", "gif", F::Temperature, 0},
        {"60-Hour Precipitation", 1, "9", 1, "precip60", "m", "gif", F::Precipitation, 60},
        {"Daily Precipitation", 1, "5", 7, "precipday", "m", "gif", F::Precipitation, 24},
        {"Daily Highs", 1, "6", 7, "highs", "m", "gif", F::Temperature, 0},
        {"Daily Lows", 1, "7", 6, "lows", "m", "gif", F::Temperature, 0},
        {"Daily Wind", 1, "8", 6, "winds", "m", "gif", F::WindSpeed, 0},
        // Radar products, served by name from the radar servers.
        {"Reflectivity", 2, "0", 1, "nexrad", "m", "png", F::None, 0},
        {"1-Hour Precipitation", 2, "0", 1, "nexrad1hr", "m", "png", F::None, 0},
        {"Total Precipitation", 2, "0", 1, "nexradtot", "m", "png", F::None, 0},
        // Current weather.
        {"Current Temperatures", 3, "0", 1, "curtemp", "m", "gif", F::Temperature, 0},
        {"Current Dew Points", 3, "0", 1, "curdewpt", "m", "gif", F::DewPoint, 0},
        {"Satellite", 3, "10", 1, "satellite", "s", "png", F::CloudCover, 0},
        // Web pages.
        {"Help Topics", 4, "url", 1, "/skyvane/help/index.htm", "m", "htm", F::None, 0},
        {"Contact Support", 4, "url", 1, "/skyvane/support/index.htm", "m", "htm", F::None, 0},
        {"Tell a Friend", 5, "url", 1, "/skyvane/share/index.htm", "m", "htm", F::None, 0},
        {"This Month", 6, "url", 1, "/skyvane/news/index.htm", "m", "htm", F::None, 0},
    };
    return products;
}

// Products without a map field are passed over, so "nexrad" and "hplanner" give nullptr although
// they are in the table, while "satellite" is found. The caller must check for nullptr.
const CatalogueProduct *MapProductByFile(const QString &file)
{
    for (const CatalogueProduct &p : CatalogueProducts())
        if (p.field != MapField::None && p.file == file)
            return &p;
    return nullptr;
}

namespace {
// Makes a sector from its centre in degrees and its width in metres on the map.
Sector Box(const char *id, const char *name, double longitude, double latitude, double width)
{
    const MapPoint c = ProjectToMap(longitude, latitude);
    // Gives the box the proportions of the map picture, so that a sector fills it without
    // stretching. `width` is a double, so the division keeps its fraction.
    const double height = width * MapHeight / MapWidth;
    // Whole metres keep the sector list free of long fractions.
    return {QString::fromLatin1(id), QString::fromLatin1(name), std::round(c.x - width / 2), std::round(c.x + width / 2),
            std::round(c.y - height / 2), std::round(c.y + height / 2)};
}
} // namespace

const std::vector<Sector> &Sectors()
{
    // s03 and s04 cover the same ground as m10 and m11 under ids of their own; a change to Alaska
    // or Hawaii has to be made in both.
    static const std::vector<Sector> sectors = {
        Box("200", "United States", -97.0, 38.5, 5600000),
        Box("m01", "Northwest", -117.0, 45.0, 2200000),
        Box("m02", "North Central", -98.0, 45.5, 2200000),
        Box("m03", "Northeast", -78.0, 43.5, 2200000),
        Box("m04", "West", -116.0, 38.5, 2200000),
        Box("m05", "Central", -97.0, 38.5, 2200000),
        Box("m06", "East", -80.0, 37.5, 2200000),
        Box("m07", "Southwest", -110.0, 32.5, 2200000),
        Box("m08", "South Central", -95.0, 31.0, 2200000),
        Box("m09", "Southeast", -83.0, 30.0, 2200000),
        Box("m10", "Alaska", -150.0, 61.0, 2800000),
        Box("m11", "Hawaii", -157.5, 20.7, 900000),
        Box("s01", "Western States", -113.0, 40.0, 3600000),
        Box("s02", "Eastern States", -85.0, 35.0, 3600000),
        Box("s03", "Alaska", -150.0, 61.0, 2800000),
        Box("s04", "Hawaii", -157.5, 20.7, 900000),
    };
    return sectors;
}

// Compares the whole id, case included, and gives nullptr for an unknown one. The pointer is into
// the static table, so the caller must not delete it.
const Sector *SectorById(const QString &id)
{
    for (const Sector &s : Sectors())
        if (s.id == id)
            return &s;
    return nullptr;
}

// The latest six-hour mark: 14:20 UTC gives 12:00. Days since the epoch start at 00:00 UTC, so the
// marks fall on 00, 06, 12 and 18 UTC.
Seconds CurrentRun(Seconds now) { return FloorTo(now, 6 * Hour); }
// Twelve-hour marks, so 20:00 UTC gives 12:00 here but 18:00 from CurrentRun.
Seconds RouteRun(Seconds now) { return FloorTo(now, 12 * Hour); }
// Takes a run, not the present time: 18z gives 12z and 06z gives 00z, while 00z and 12z stay as
// they are.
Seconds LongRangeRun(Seconds run) { return FloorTo(run, 12 * Hour); }

// The UTC hour in two digits and a "z", as "06z". The date is not part of the name, so runs a
// whole day apart share it.
QString RunName(Seconds run)
{
    const int hour = QDateTime::fromSecsSinceEpoch(run, Qt::UTC).time().hour();
    return QStringLiteral("%1z").arg(hour, 2, 10, QLatin1Char('0'));
}

// Finds the latest run of that name that is not after `now`. At 14:20 UTC, "12z" is today's run,
// while "18z" goes back over 06z and 00z to yesterday's 18:00.
std::optional<Seconds> RunByName(const QString &name, Seconds now)
{
    static const QStringList names = {QStringLiteral("00z"), QStringLiteral("06z"), QStringLiteral("12z"), QStringLiteral("18z")};
    // This test must come before the loop: a name that RunName never yields would keep it stepping
    // back without end.
    if (!names.contains(name))
        return std::nullopt;
    Seconds run = CurrentRun(now);
    // The four names repeat every 24 hours, so at most three steps are needed.
    while (RunName(run) != name)
        run -= 6 * Hour;
    return run;
}

// Writes the runs, the map size, the menus and the products as one XML document. The writer
// escapes the texts itself, so names and addresses are passed as they are.
QByteArray ProductsFile(Seconds run, const QString &baseUrl)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("catalogue"));
    xml.writeTextElement(QStringLiteral("model"), RunName(run));
    // The twelve-hour run that goes with `run`: for 18z, "model" says 18z and "modelx" says 12z.
    xml.writeTextElement(QStringLiteral("modelx"), RunName(LongRangeRun(run)));
    xml.writeTextElement(QStringLiteral("height"), QString::number(MapHeight));
    xml.writeTextElement(QStringLiteral("width"), QString::number(MapWidth));
    xml.writeStartElement(QStringLiteral("menus"));
    for (const QString &menu : CatalogueMenus())
        xml.writeTextElement(QStringLiteral("menu"), menu);
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("entries"));
    for (const CatalogueProduct &p : CatalogueProducts()) {
        xml.writeStartElement(QStringLiteral("entry"));
        xml.writeTextElement(QStringLiteral("product"), p.name);
        xml.writeTextElement(QStringLiteral("category"), QString::number(p.category));
        xml.writeTextElement(QStringLiteral("code"), p.code);
        xml.writeTextElement(QStringLiteral("period"), QString::number(p.period));
        // Web pages get a full address: `baseUrl` followed by a path that starts with a slash, so
        // `baseUrl` should not end in one. Other products keep the bare file name.
        xml.writeTextElement(QStringLiteral("file"), p.code == QLatin1String("url") ? baseUrl + p.file : p.file);
        xml.writeTextElement(QStringLiteral("id"), p.id);
        xml.writeTextElement(QStringLiteral("type"), p.type);
        xml.writeEndElement();
    }
    // Closes "entries"; the next call closes "catalogue". Start and end calls must stay paired, as
    // the end call names no element.
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

// Writes the id and the four edges of each sector; the sector's name is left out.
QByteArray SectorsFile()
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("sectors"));
    for (const Sector &s : Sectors()) {
        xml.writeStartElement(QStringLiteral("area"));
        xml.writeTextElement(QStringLiteral("sector"), s.id);
        // Format 'f' with no decimals writes all digits of the whole metres. The default format
        // keeps six significant digits and would turn 2800000 into "2.8e+06".
        xml.writeTextElement(QStringLiteral("xmin"), QString::number(s.xmin, 'f', 0));
        xml.writeTextElement(QStringLiteral("xmax"), QString::number(s.xmax, 'f', 0));
        xml.writeTextElement(QStringLiteral("ymin"), QString::number(s.ymin, 'f', 0));
        xml.writeTextElement(QStringLiteral("ymax"), QString::number(s.ymax, 'f', 0));
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

} // namespace standin
