#include "core/HttpFetch.h"

#include "core/HttpClients.h"
#include "core/Registry.h"
#include "core/WeatherState.h"
#include "platform/InternetAutodial.h"

namespace {

template <typename Target>
void Fetch(HttpClient &client, const QString &url, Target &&target)
{
    if (client.Busy() != 0)
        return;
    InternetAutodial(AutodialFlag());
    client.setURL(url);
    client.Get(target);
}

} // namespace

int AutodialFlag()
{
    bool isNumber = false;
    const double value = State().AutoConnect.trimmed().toDouble(&isNumber);
    return isNumber && value == 1 ? Autodial::ForceUnattended : Autodial::ForceOnline;
}

void HttpGetText(const QString &Url, QString &Target) { Fetch(*HttpClients().Http, Url, Target); }
void HttpGetText(const QString &Url, const FileTarget &Target) { Fetch(*HttpClients().Http, Url, Target); }
void HttpDataGet(const QString &Url, QString &Target) { Fetch(*HttpClients().HttpData, Url, Target); }
void HttpDataGet(const QString &Url, const FileTarget &Target) { Fetch(*HttpClients().HttpData, Url, Target); }
void HttpRadarGet(const QString &Url, QString &Target) { Fetch(*HttpClients().HttpRadar, Url, Target); }
void HttpRadarGet(const QString &Url, const FileTarget &Target) { Fetch(*HttpClients().HttpRadar, Url, Target); }

void GetXML(const QString &URL, QString &Data)
{
    HttpClient &client = *HttpClients().Http;
    if (client.Busy() != 0)
        return;
    QVariant stored;
    ReadRegistryValue(QStringLiteral("HKCU"), QStringLiteral("Software\\Quarrow\\Skyvane\\Options"),
                      QStringLiteral("AutoConnect"), QStringLiteral("S"), QStringLiteral("1"), stored);
    State().AutoConnect = stored.toString();
    Fetch(client, URL, Data);
}
