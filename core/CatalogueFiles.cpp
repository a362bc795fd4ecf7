/*
 * Keeps the sector list and product catalogue texts in State() matched to the forecast run that
 * ModelServer names. Each getter turns that stamp into the hour in the file name, returns without
 * a request when the stamp is no date, and otherwise downloads into a temporary text. The held
 * text is replaced only after a parse finds the elements required of that kind of file, so
 * ModelServer has to be filled in before either getter can do anything.
 */
#include "core/CatalogueFiles.h"

#include "core/DateText.h"
#include "core/HttpFetch.h"
#include "core/WeatherState.h"
#include "platform/ReplyCaps.h"
#include "platform/XmlDocument.h"

#include <initializer_list>

QString CatalogueHour(const QString &modelServer)
{
    const QDateTime stamp = ParseDateText(modelServer);
    if (!stamp.isValid())
        return {};
    const int hour = stamp.time().hour();
    // A stamp of 6:00:00 AM gives "06" and noon stays "12", while 1 PM (13) and everything later
    // give "18".
    return hour > 12 ? QStringLiteral("18") : QStringLiteral("%1").arg(hour, 2, 10, QLatin1Char('0'));
}

namespace {

bool HoldsElements(const QString &text, std::initializer_list<const char *> tags)
{
    const XmlDocument document(text);
    // One absent tag is enough to refuse the text; how the elements are nested is not looked at.
    for (const char *tag : tags) {
        if (document.getElementsByTagName(QLatin1String(tag)).length() == 0)
            return false;
    }
    return true;
}

// Fetches into a text of its own and keeps it only when it reads as the file asked for.
void FetchInto(const QString &url, qint64 cap, QString &held, bool (*readsAsFile)(const QString &))
{
    QString received;
    HttpGetText(url, received, cap);
    if (!received.isEmpty() && readsAsFile(received))
        held = received;
}

} // namespace

bool ReadsAsProductCatalogue(const QString &text)
{
    return HoldsElements(text, {"menu", "product"});
}

bool ReadsAsSectorList(const QString &text)
{
    return HoldsElements(text, {"sector"});
}

void GetSectorList()
{
    WeatherState &state = State();
    const QString hh = CatalogueHour(state.ModelServer);
    if (hh.isEmpty())
        return;
    FetchInto(state.Hosts.ProductServer + QStringLiteral("sectors.") + hh + QStringLiteral("z.sys"), ReplyCaps::Sectors,
              state.SectorListText, ReadsAsSectorList);
}

void GetProductList()
{
    WeatherState &state = State();
    const QString hh = CatalogueHour(state.ModelServer);
    if (hh.isEmpty())
        return;
    FetchInto(state.Hosts.ProductServer + QStringLiteral("products.") + hh + QStringLiteral("z.sys.")
                  + CatalogueVariant,
              ReplyCaps::Catalogue, state.ProductCatalogueText, ReadsAsProductCatalogue);
}
