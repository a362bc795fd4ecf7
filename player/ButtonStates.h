#pragma once
// The state setters of the picture buttons share one rule: each of the three texts (Enabled,
// Visible, Picture) changes its property unless it is the empty text, in that order, each
// step on its own.

#include <QString>

class PictureButton;

// The Boolean value of a text: "True" or "False" in any case, or a number (0 is false). Any
// other text is a run-time error (RuntimeError).
bool BooleanValue(const QString &text);

// Sets the button's enabled flag, visibility and picture from the three texts. A text that is
// no Boolean is a run-time error; the steps before it stay done. A picture file that cannot be
// read leaves the button without a picture: a missing icon must not end what set it (at
// start-up that would end the program).
void ApplyButtonState(PictureButton &button, const QString &Enabled, const QString &Visible,
                      const QString &Picture);
