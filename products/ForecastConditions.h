#pragma once
// The forecast-conditions panel: the forecast of one hour (a chosen forecast-map time or a
// clicked map point) in the 150-pixel panel beside the display.

#include <QString>

// The whole page of the panel for these texts, each shown as given (HTML-escaped): place and
// time under the "Forecast Conditions" header, the picture of the icon file path, the sky
// text, temperature, dew point and feels-like temperature (F), humidity (%), and the wind's
// direction and speed (mph). Reads no program state but AppPath (pictures, style sheet).
QString ForecastConditionsHTML(const QString &Place, const QString &TimeText, const QString &IconPath,
                               const QString &Sky, const QString &Temperature, const QString &DewPoint,
                               const QString &FeelsLike, const QString &Humidity, const QString &WindDirection,
                               const QString &WindSpeed);
