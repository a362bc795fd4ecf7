/*
 * Arranges one hour's forecast texts into a header and five labelled lines, and leaves the page
 * itself to ConditionsPanelPage.
 */
#include "products/ForecastConditions.h"

#include "products/ConditionsPanelPage.h"

QString ForecastConditionsHTML(const QString &Place, const QString &TimeText, const QString &IconPath,
                               const QString &Sky, const QString &Temperature, const QString &DewPoint,
                               const QString &FeelsLike, const QString &Humidity, const QString &WindDirection,
                               const QString &WindSpeed)
{
    // Place and time are escaped here because the header is inserted as HTML. The other texts are
    // passed raw, since the page builder escapes them and a second pass would show entities such
    // as &amp; to the user.
    const QString header = QStringLiteral("<b>Forecast Conditions</b><br>") + Place.toHtmlEscaped()
        + QStringLiteral("<br>") + TimeText.toHtmlEscaped();
    return ConditionsPanelPage(QStringLiteral("Forecast Conditions"), header, IconPath, Sky,
                               {
                                   {QStringLiteral("Temperature"), Temperature, QStringLiteral(" F")},
                                   {QStringLiteral("Dewpoint"), DewPoint, QStringLiteral(" F")},
                                   {QStringLiteral("Feels Like"), FeelsLike, QStringLiteral(" F")},
                                   {QStringLiteral("Humidity"), Humidity, QStringLiteral(" %")},
                                   {QStringLiteral("Wind"), WindDirection + QLatin1Char(' ') + WindSpeed,
                                    QStringLiteral(" mph")},
                               });
}
