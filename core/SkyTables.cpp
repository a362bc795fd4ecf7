#include "core/SkyTables.h"

#include "core/IconPath.h"
#include "core/Numbers.h"
#include "core/RuntimeError.h"

const std::array<SkyRow, SkyRowCount> &SkyRows()
{
    static const std::array<SkyRow, SkyRowCount> rows = {{
        {0, "na", "ssunny.gif"},
        {1, "sunny", "ssunny.gif"},
        {2, "mostly sunny", "smostsun.gif"},
        {3, "partly cloudy", "sprtcloud.gif"},
        {4, "partly sunny", "spartsun.gif"},
        {5, "mostly cloudy", "smstcloud.gif"},
        {6, "cloudy", "scloudy.gif"},
        {7, "fog", "sfoggy.gif"},
        {8, "light rain", "sliterain.gif"},
        {9, "rain", "smodrain.gif"},
        {10, "heavy rain", "shevyrain.gif"},
        {11, "Tstorm", "ststorms.gif"},
        {12, "frzng rain", "sfrezrain.gif"},
        {13, "frzng rain / snow", "sfrzrnsno.gif"},
        {14, "rain / snow", "srainsnow.gif"},
        {15, "light snow", "slitesnow.gif"},
        {16, "snow", "smodsnow.gif"},
        {17, "heavy snow", "shevysnow.gif"},
        {18, "Tstorm?", "ststorms.gif"},
        {19, "shower", "schcshower.gif"},
        {20, "snow shower", "schcsnowshower.gif"},
        {21, "clear", "snclear.gif"},
        {22, "mostly clear", "snmstclr.gif"},
        {23, "partly cloudy", "snpartcld.gif"},
        {24, "partly cloudy", "snpartcld.gif"},
        {25, "mostly cloudy", "snmostcld.gif"},
        {26, "cloudy", "sncloudy.gif"},
        {27, "fog", "snfoggy.gif"},
        {28, "light rain", "snlitrain.gif"},
        {29, "rain", "snmodrain.gif"},
        {30, "heavy rain", "snhvyrain.gif"},
        {31, "Tstorm", "sntstorm.gif"},
        {32, "frzng rain", "snfrzrain.gif"},
        {33, "frzng rain / snow", "snfrzrnsn.gif"},
        {34, "rain / snow", "snrainsno.gif"},
        {35, "light snow", "snlitesno.gif"},
        {36, "snow", "snmodsno.gif"},
        {37, "heavy snow", "snhvysnow.gif"},
        {38, "Tstorm?", "sntstorm.gif"},
        {39, "shower", "snchcshower.gif"},
        {40, "snow shower", "snchcsnowshower.gif"},
    }};
    return rows;
}

void SkyCondition(int SearchBy, int FromRow, int ToRow, double Code, const QString &Text,
                  const QString &File, int &OutCode, QString &OutText, QString &OutFile, int &Found)
{
    Found = 0;
    if (SearchBy != SkySearchByCode && SearchBy != SkySearchByText && SearchBy != SkySearchByFile)
        return;
    for (int row = FromRow; row <= ToRow; ++row) {
        CheckIndex(row, SkyRowCount, "sky table");
        const SkyRow &sky = SkyRows()[row];
        const QString text = QString::fromLatin1(sky.Text);
        const QString file = IconPath(QString::fromLatin1(sky.IconFile));
        const bool match = (SearchBy == SkySearchByCode && sky.Code == Code)
            || (SearchBy == SkySearchByText && text == Text)
            || (SearchBy == SkySearchByFile && file == File);
        if (match) {
            OutCode = sky.Code;
            OutText = text;
            OutFile = file;
            Found = 1;
            return;
        }
    }
}

namespace {

struct CompassSector
{
    double UpperBound; // included; the lower bound is the previous sector's, excluded
    const char *Text;
};

// North wraps through 360: it owns (348.75, 360] and (0, 11.25].
constexpr CompassSector CompassSectors[] = {
    {11.25, "  N"},  {33.75, "NNE"},  {56.25, " NE"},  {78.75, "ENE"},
    {101.25, "  E"}, {123.75, "ESE"}, {146.25, " SE"}, {168.75, "SSE"},
    {191.25, "  S"}, {213.75, "SSW"}, {236.25, " SW"}, {258.75, "WSW"},
    {281.25, "  W"}, {303.75, "WNW"}, {326.25, " NW"}, {348.75, "NNW"},
    {360.0, "  N"},
};

} // namespace

QString GetWindDirection(double Degrees)
{
    // Written so that NaN fails every comparison and lands on "VAR".
    if (!(Degrees > 0.0 && Degrees <= 360.0))
        return QStringLiteral("VAR");
    for (const CompassSector &sector : CompassSectors) {
        if (Degrees <= sector.UpperBound)
            return QString::fromLatin1(sector.Text);
    }
    return QStringLiteral("VAR");
}

QString GetWindDirection(const QString &Degrees)
{
    if (Degrees.trimmed().isEmpty())
        return GetWindDirection(0.0);
    return GetWindDirection(ToNumber(Degrees));
}

QString GetTimeZone(double Offset, double Dst)
{
    if (Dst == 1) {
        if (Offset == -4)
            return QStringLiteral("EDT");
        if (Offset == -5)
            return QStringLiteral("CDT");
        if (Offset == -6)
            return QStringLiteral("MDT");
        return QStringLiteral("PDT");
    }
    if (Offset == -5)
        return QStringLiteral("EST");
    if (Offset == -6)
        return QStringLiteral("CST");
    if (Offset == -7)
        return QStringLiteral("MST");
    return QStringLiteral("PST");
}
