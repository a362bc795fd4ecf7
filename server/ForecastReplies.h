#pragma once
// Replies of the forecast page "forecast.asp?": the freshness stamps (meta), current and
// recent conditions, the hourly and extended forecasts and the forecast of a map point. Each
// reply lists the requested places in request order; a zip the server does not know is left
// out.

#include "server/WireFormat.h"

#include <QByteArray>
#include <QStringList>
#include <optional>

namespace standin {

constexpr int HourlyPeriods = 67;
constexpr int ExtendedPeriods = 25;
constexpr int HistoricalHours = 48;

// The first hourly period is the hour after the model run: 01, 07, 13 or 19 UTC.
Seconds FirstForecastHour(Seconds run);
// End of the first extended (12-hour) period: the end of the period after the planners' last.
Seconds FirstExtendedEnd(Seconds run);

QByteArray MetaReply(const QStringList &zips, Seconds now);
QByteArray CurrentReply(const QStringList &zips, Seconds now);
QByteArray HistoricalReply(const QStringList &zips, Seconds now);
// Hourly periods whose UTC time lies within [start, end] where given.
QByteArray HourlyReply(const QStringList &zips, Seconds now, std::optional<Seconds> start, std::optional<Seconds> end);
QByteArray ExtendedReply(const QStringList &zips, Seconds now);
// `localHour` is the hour asked for, on the clock of the point's nearest place; the present
// hour when not given.
QByteArray PointReply(double latitude, double longitude, std::optional<Seconds> localHour, Seconds now);

} // namespace standin
