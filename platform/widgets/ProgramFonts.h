#pragma once
// The windows and the generated pages are laid out for an 8-point Tahoma. Debian's fonts-wine
// ships a font with Tahoma's metrics outside fontconfig's folders; this loads it into the
// application so that "Tahoma" finds it, with DejaVu Sans for the letters it lacks. Where it is
// missing, a condensed sans stands in, which is closer in width than the default sans.

#include <QFont>

// Loads the fonts (once) and makes "Tahoma" 8.25 pt the application's font. Call after the
// QApplication exists.
void LoadProgramFonts();

// The windows' own font, "Tahoma" 8.25 pt, with the fonts loaded first (once): the windows set
// it themselves, so they are laid out for it even where the application's font is another.
QFont ProgramFont();

// True when the Tahoma-metric font itself was found.
bool TahomaLoaded();
