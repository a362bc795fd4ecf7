/*
 * Passes each request through Ready, which turns away a busy client, dials and sets the address
 * before Get runs. The public wrappers differ only in the client and target they hand to Fetch.
 * GetXML also refreshes State().AutoConnect, which AutodialFlag reads at every dial.
 */
#include "core/HttpFetch.h"

#include "core/HttpClients.h"
#include "core/Registry.h"
#include "core/WeatherState.h"
#include "platform/InternetAutodial.h"
#include "platform/ReplyCaps.h"

namespace {

// Dials and sets the address; false, and nothing is asked, while the client is busy.
bool Ready(HttpClient &client, const QString &url)
{
    // Tested first, so a refused request neither dials nor changes the address on a client in use.
    if (client.Busy() != 0)
        return false;
    InternetAutodial(AutodialFlag());
    client.setURL(url);
    return true;
}

void Fetch(HttpClient &client, const QString &url, QString &target, qint64 cap)
{
    if (Ready(client, url))
        client.Get(target, cap);
}

void Fetch(HttpClient &client, const QString &url, const FileTarget &target)
{
    if (Ready(client, url))
        client.Get(target);
}

} // namespace

int AutodialFlag()
{
    bool isNumber = false;
    const double value = State().AutoConnect.trimmed().toDouble(&isNumber);
    // " 1 " and "1.0" count as 1; an empty or non-numeric text gives ForceOnline.
    return isNumber && value == 1 ? Autodial::ForceUnattended : Autodial::ForceOnline;
}

void HttpGetText(const QString &Url, QString &Target, qint64 Cap) { Fetch(*HttpClients().Http, Url, Target, Cap); }
void HttpGetText(const QString &Url, const FileTarget &Target) { Fetch(*HttpClients().Http, Url, Target); }
void HttpDataGet(const QString &Url, QString &Target, qint64 Cap) { Fetch(*HttpClients().HttpData, Url, Target, Cap); }
void HttpDataGet(const QString &Url, const FileTarget &Target) { Fetch(*HttpClients().HttpData, Url, Target); }
void HttpRadarGet(const QString &Url, QString &Target, qint64 Cap) { Fetch(*HttpClients().HttpRadar, Url, Target, Cap); }
void HttpRadarGet(const QString &Url, const FileTarget &Target) { Fetch(*HttpClients().HttpRadar, Url, Target); }

void GetXML(const QString &URL, QString &Data)
{
    HttpClient &client = *HttpClients().Http;
    // Tested before the option is read, so a skipped request leaves AutoConnect unchanged.
    if (client.Busy() != 0)
        return;
    QVariant stored;
    ReadRegistryValue(QStringLiteral("HKCU"), QStringLiteral("Software\\Quarrow\\Skyvane\\Options"),
                      QStringLiteral("AutoConnect"), QStringLiteral("S"), QStringLiteral("1"), stored);
    // Has to precede Fetch, whose dial already uses the new value.
    State().AutoConnect = stored.toString();
    Fetch(client, URL, Data, ReplyCaps::ServerTable);
}
