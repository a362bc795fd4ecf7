#pragma once
// The Settings and Options keys of the settings store: the program-wide settings, the main
// window's place and the options dialog's store. A missing value takes its default.

#include "core/OptionsStore.h"

#include <QString>

// "Software\Quarrow\Skyvane\": every key of the program lies below it.
inline const QString SkyvaneKeyPath = QStringLiteral("Software\\Quarrow\\Skyvane\\");
inline const QString SettingsKeyPath = SkyvaneKeyPath + QStringLiteral("Settings");
inline const QString OptionsKeyPath = SkyvaneKeyPath + QStringLiteral("Options");

// Reads Settings: the main window's place (centred when Top or Left is empty or not a
// number), the server-table address, the location indexes, the model stamps and hour bounds.
// A LocationIndexMax that is not empty but cannot be read (out of range) becomes the highest
// slot whose location key holds a zip code, and stays empty when none does.
void LoadSettingsKey();
// Reads Options into the program-wide values and the options store. A value that the store
// cannot take takes its default; the others are still read.
void LoadOptionsKey();
// Writes Settings. An empty LocationIndexMax stays empty, so the next start still knows that
// no location is set up.
void SaveSettingsKey();
// Writes the model-run stamps ModelLocal and ModelServer of Settings, the same values the
// key's save writes.
void SaveModelStamps(const QString &modelLocal, const QString &modelServer);
// Writes Options from the options store (LegendFlag from the program-wide value), all values
// in one write of the store. Returns false when they could not be stored. Inside a larger
// save (a SettingsBatch) the values go to disk with it, and that save reports the outcome.
bool SaveOptionsKey();

// Writes one check box of the options store to its Options value ("0" or "1"), as the ticker
// menu's items do. Returns 0 or the store's status of the failed write.
int SaveOptionsValue(OptionBox box);
