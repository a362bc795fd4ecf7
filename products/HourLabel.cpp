/*
 * Parses the slot's time text and formats its hour in the C locale, whatever the PC's language.
 */
#include "products/HourLabel.h"

#include "core/DateText.h"

#include <QLocale>

QString HourLabelText(const QString &Lt)
{
    const QDateTime reading = ParseDateText(Lt);
    return reading.isValid() ? QLocale::c().toString(reading.time(), QStringLiteral("hh AP")) : QString();
}
