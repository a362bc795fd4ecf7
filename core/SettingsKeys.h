#pragma once
// The Settings and Options keys of the settings store: the program-wide settings, the main
// window's place and the options dialog's store. A missing value takes its default.

#include <QString>

// "Software\Quarrow\Skyvane\": every key of the program lies below it.
inline const QString SkyvaneKeyPath = QStringLiteral("Software\\Quarrow\\Skyvane\\");
inline const QString SettingsKeyPath = SkyvaneKeyPath + QStringLiteral("Settings");
inline const QString OptionsKeyPath = SkyvaneKeyPath + QStringLiteral("Options");

// Reads Settings: the main window's place (centred when Top or Left is empty or not a
// number), the server-table address, the location indexes, the model stamps and hour bounds.
void LoadSettingsKey();
// Reads Options into the program-wide values and the options store. A value that the store
// cannot take takes its default; the others are still read.
void LoadOptionsKey();
// Writes Settings. An empty LocationIndexMax stays empty, so the next start still knows that
// no location is set up.
void SaveSettingsKey();
// Writes Options from the options store (LegendFlag from the program-wide value).
void SaveOptionsKey();
