#pragma once
// What the options dialog's OK does behind the dialog: the check of the two e-mail boxes and
// the options' effects (the e-mail globals, the profile report, the ticker strip, the save).

#include "player/MainLoopServices.h"

#include <QString>

enum class EmailCheck { Passed, Missing, Invalid };

inline const QString MissingEmailMessage =
    QStringLiteral("ERROR: Missing email address detected. Please verify each address.");
inline const QString InvalidEmailMessage =
    QStringLiteral("ERROR: Invalid email address detected. Please verify each address.");
inline const QString OptionsNotSavedMessage =
    QStringLiteral("ERROR: Your options could not be saved. Please check that your settings folder can be written.");

// Missing when either box is empty; Invalid when they differ (exactly, case included) or the
// address holds a line break or another control character, which could not travel in a mail
// header.
EmailCheck CheckEmailPair(const QString &first, const QString &second);

// OK's effects once the addresses passed, in order: EmailAddress and EmailOption from the
// boxes, the user profile report, the strip shown or hidden by ShowTicker and moved to the
// edge its position boxes name (left edge, width and the recorded work area stay), its
// top-most state from AlwaysOnTop, and the Options key saved. Returns false when the save
// failed. A run-time error ends it where it happens, for the caller.
bool ApplySystemOptions(MainLoopServices &services);
