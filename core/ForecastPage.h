#pragma once
// The forecast server's query page, which answers the meta, current, historical, hourly and
// extended requests, all on the text client Http.

#include <QString>

// ForecastServer + "forecast.asp?" + query.
QString ForecastPageUrl(const QString &query);

// True while the text client Http is running a transfer.
bool TextClientBusy();
