#include "core/CatalogueFiles.h"

#include "core/DateText.h"
#include "core/HttpFetch.h"
#include "core/WeatherState.h"

QString CatalogueHour(const QString &modelServer)
{
    const QDateTime stamp = ParseDateText(modelServer);
    if (!stamp.isValid())
        return {};
    const int hour = stamp.time().hour();
    return hour > 12 ? QStringLiteral("18") : QStringLiteral("%1").arg(hour, 2, 10, QLatin1Char('0'));
}

void GetSectorList()
{
    WeatherState &state = State();
    const QString hh = CatalogueHour(state.ModelServer);
    if (hh.isEmpty())
        return;
    HttpGetText(state.Hosts.ProductServer + QStringLiteral("sectors.") + hh + QStringLiteral("z.sys"),
                state.SectorListText);
}

void GetProductList()
{
    WeatherState &state = State();
    const QString hh = CatalogueHour(state.ModelServer);
    if (hh.isEmpty())
        return;
    HttpGetText(state.Hosts.ProductServer + QStringLiteral("products.") + hh + QStringLiteral("z.sys.")
                    + CatalogueVariant,
                state.ProductCatalogueText);
}
