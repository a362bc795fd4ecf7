#pragma once
// The current-conditions panel of the main window: the current location's title above the
// conditions banner and its latest observation in it, then the tray temperature.

#include "core/WeatherState.h"

#include <QString>

class HtmlView;
class QLabel;

// The caption of CurrentConditionsCity becomes the current location's Title (plain text), the
// banner's page the current-conditions panel, and then the tray icons are redrawn (through
// Hooks().SystemTray), even when nothing changed. A run-time error ends it silently.
void CurrentConditions(QLabel &CurrentConditionsCity, HtmlView &WeatherConditionsBanner);

// The whole page of the current-conditions panel of the current location (LocationIndex). A
// LocationIndex outside the table is a run-time error (RuntimeError).
QString CurrentConditionsHTML();

// The same page for one observation: every field shown as received, HTML-escaped; an empty
// field leaves its place empty between its label and unit.
QString CurrentConditionsHTML(const CurrentObservation &Observation);
