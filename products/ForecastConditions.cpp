#include "products/ForecastConditions.h"

#include <QStringList>

QString ForecastConditionsHTML(const QString &Place, const QString &Time, const QString &Icon,
                               const QString &Sky, const QString &Temperature,
                               const QString &DewPoint, const QString &FeelsLike,
                               const QString &Humidity, const QString &WindDirection,
                               const QString &WindSpeed)
{
    QStringList lines;
    for (const QString *value : {&Place, &Time, &Icon, &Sky, &Temperature, &DewPoint, &FeelsLike,
                                 &Humidity, &WindDirection, &WindSpeed})
        lines << value->toHtmlEscaped();
    return QStringLiteral("<html><head><title>Forecast Conditions</title></head><body>")
        + lines.join(QStringLiteral("<br>")) + QStringLiteral("</body></html>");
}
