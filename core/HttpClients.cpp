#include "core/HttpClients.h"

#include <QCoreApplication>

namespace {

void FillIfMissing(QPointer<HttpClient> &client)
{
    // Owned by the application object, so it goes before the network stack does.
    if (!client)
        client = new HttpClient(QCoreApplication::instance());
}

} // namespace

HttpClientSet &HttpClients()
{
    static HttpClientSet clients;
    FillIfMissing(clients.Http);
    FillIfMissing(clients.HttpData);
    FillIfMissing(clients.HttpRadar);
    FillIfMissing(clients.UpdateHttp);
    return clients;
}
