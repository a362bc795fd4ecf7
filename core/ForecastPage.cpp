/*
 * Builds request addresses from the host held in State() and reports whether Http is transferring.
 */
#include "core/ForecastPage.h"

#include "core/HttpClients.h"
#include "core/WeatherState.h"

QString ForecastPageUrl(const QString &query)
{
    return State().Hosts.ForecastServer + QStringLiteral("forecast.asp?") + query;
}

bool TextClientBusy()
{
    return HttpClients().Http->Busy() != 0;
}
