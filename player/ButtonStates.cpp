/*
 * Applies a button's three setting texts to the widget, reading the first two as Booleans.
 */
#include "player/ButtonStates.h"

#include "core/Numbers.h"
#include "core/RuntimeError.h"
#include "player/PictureButton.h"

bool BooleanValue(const QString &text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    // Any number but zero counts as true, so "-1" reads as true.
    return ToNumber(text) != 0.0; // raises RuntimeError for any other text
}

void ApplyButtonState(PictureButton &button, const QString &Enabled, const QString &Visible,
                      const QString &Picture)
{
    if (!Enabled.isEmpty())
        button.setEnabled(BooleanValue(Enabled));
    if (!Visible.isEmpty())
        button.setVisible(BooleanValue(Visible));
    // The emptiness test must come first: an empty text then never reaches LoadPicture, and the
    // present picture is not cleared.
    if (!Picture.isEmpty() && !button.LoadPicture(Picture))
        button.ClearPicture();
}
