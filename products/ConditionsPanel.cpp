#include "products/ConditionsPanel.h"

#include "core/ProgramHooks.h"
#include "core/RuntimeError.h"
#include "platform/widgets/HtmlView.h"
#include "products/ConditionsPanelPage.h"

#include <QLabel>

QString CurrentConditionsHTML(const CurrentObservation &Observation)
{
    const CurrentObservation &o = Observation;
    return ConditionsPanelPage(QStringLiteral("Current Conditions Reported At"),
                               QStringLiteral("<b>Current Conditions</b><br>"), o.Icon, o.Desc,
                               {
                                   {QStringLiteral("Temperature"), o.Tf, QStringLiteral(" F")},
                                   {QStringLiteral("Dewpoint"), o.Df, QStringLiteral(" F")},
                                   {QStringLiteral("Feels Like"), o.At, QStringLiteral(" F")},
                                   {QStringLiteral("Humidity"), o.Rh, QStringLiteral(" %")},
                                   {QStringLiteral("Wind"), o.Wd + QLatin1Char(' ') + o.Ws, QStringLiteral(" mph")},
                                   {QStringLiteral("Pressure"), o.Slp, QStringLiteral(" in")},
                                   {QStringLiteral("Visibility"), o.Vi, QStringLiteral(" mi")},
                               });
}

QString CurrentConditionsHTML()
{
    const WeatherState &state = State();
    CheckIndex(state.LocationIndex, LocationSlots, "CurrentObservations");
    return CurrentConditionsHTML(state.CurrentObservations[static_cast<size_t>(state.LocationIndex)]);
}

void CurrentConditions(QLabel &CurrentConditionsCity, HtmlView &WeatherConditionsBanner)
{
    EndsSilently([&] {
        const WeatherState &state = State();
        CheckIndex(state.LocationIndex, LocationSlots, "LocationProfiles");
        // The title is the user's text: shown as it is, never as markup.
        CurrentConditionsCity.setTextFormat(Qt::PlainText);
        CurrentConditionsCity.setText(state.LocationProfiles[static_cast<size_t>(state.LocationIndex)][Profile::Title]);
        WeatherConditionsBanner.SetText(CurrentConditionsHTML());
        if (Hooks().SystemTray)
            Hooks().SystemTray();
    });
}
