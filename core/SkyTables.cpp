#include "core/SkyTables.h"

#include "core/IconPath.h"
#include "core/Numbers.h"
#include "core/RuntimeError.h"

const std::array<SkyRow, SkyRowCount> &SkyRows()
{
    return SkyRowTable;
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
        // The texts are compared in place: the period summaries search the table for every
        // hour, and building each row's strings would cost more than the rest of the work.
        const bool match = (SearchBy == SkySearchByCode && sky.Code == Code)
            || (SearchBy == SkySearchByText && Text == QLatin1String(sky.Text))
            || (SearchBy == SkySearchByFile && File == IconPath(QString::fromLatin1(sky.IconFile)));
        if (match) {
            OutCode = sky.Code;
            OutText = QString::fromLatin1(sky.Text);
            OutFile = IconPath(QString::fromLatin1(sky.IconFile));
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
    // The four mainland zones, then Alaska and Hawaii-Aleutian time, and Atlantic time, which
    // Puerto Rico keeps all year; an offset no US zone has gives the Pacific name.
    if (Dst == 1) {
        if (Offset == -4)
            return QStringLiteral("EDT");
        if (Offset == -5)
            return QStringLiteral("CDT");
        if (Offset == -6)
            return QStringLiteral("MDT");
        if (Offset == -8)
            return QStringLiteral("AKDT");
        if (Offset == -9)
            return QStringLiteral("HDT");
        return QStringLiteral("PDT");
    }
    if (Offset == -4)
        return QStringLiteral("AST");
    if (Offset == -5)
        return QStringLiteral("EST");
    if (Offset == -6)
        return QStringLiteral("CST");
    if (Offset == -7)
        return QStringLiteral("MST");
    if (Offset == -9)
        return QStringLiteral("AKST");
    if (Offset == -10)
        return QStringLiteral("HST");
    return QStringLiteral("PST");
}
