#pragma once
// The three NWS alert kinds (tornado, thunderstorm, flood) and the personal alert: where each
// keeps its text and seconds in the alert state, its button on the main window and the
// button's pictures. A button's picture tells the user what the kind has: "on" an alert,
// "showing" an alert that scrolls now, "disabled" none.

#include "core/SchedulerState.h"

#include <QString>
#include <array>

class MainLoopServices;

enum class AlertKind { Tornado, Thunderstorm, Flood, Personal };

// The NWS kinds in the order the program treats them everywhere.
inline constexpr std::array<AlertKind, 3> NWSAlertKinds{AlertKind::Tornado, AlertKind::Thunderstorm, AlertKind::Flood};

enum class ButtonPicture { On, Showing, Disabled };

// The kind's text and seconds in the alert state (an NWS kind only).
QString &KindAlertText(AlertScrolls &alerts, AlertKind kind);
int &KindAlertSeconds(AlertScrolls &alerts, AlertKind kind);

// The full path of the kind's button picture: "tornados.gif", "tornado.gif", "tornadod.gif" ...
QString KindPicture(AlertKind kind, ButtonPicture picture);

// Calls the kind's button setter with Enabled, an empty Visible (unchanged) and the picture.
void SetKindButton(MainLoopServices &services, AlertKind kind, const QString &Enabled, ButtonPicture picture);

// The on picture with Enabled "True" when the kind has an alert text, else the disabled one
// with "False" (an NWS kind).
void SetKindButtonByText(MainLoopServices &services, AlertKind kind);
