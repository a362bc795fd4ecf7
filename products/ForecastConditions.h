#pragma once
// The forecast-conditions panel: the forecast of one hour (a chosen forecast-map time or a
// clicked map point) in the 150-pixel panel beside the display.

#include <QString>

// The whole page of the panel for these values: place, time, icon file path, sky text,
// temperature, dew point and feels-like temperature (F), humidity (%), wind direction and
// wind speed (mph). Not built yet: a plain page that lists the values, each HTML-escaped.
QString ForecastConditionsHTML(const QString &Place, const QString &Time, const QString &Icon,
                               const QString &Sky, const QString &Temperature,
                               const QString &DewPoint, const QString &FeelsLike,
                               const QString &Humidity, const QString &WindDirection,
                               const QString &WindSpeed);
