/*
 * Turns date texts into date values and back. ParseDateText matches the whole text against one
 * pattern, then leaves it to QDate and QTime to refuse readings that fit the pattern but do not
 * exist, and reports failure as an invalid value, which DateValue turns into a RuntimeError. What
 * DateText writes for a four-digit year, ParseDateText reads back to the second.
 */
#include "core/DateText.h"

#include "core/RuntimeError.h"

#include <QRegularExpression>

QDateTime DateValueOf(const QDate &date, const QTime &time)
{
    return QDateTime(date, time, Qt::UTC);
}

QDateTime DateValueOf(const QDateTime &reading)
{
    // Carries over the clock reading, not the instant: 3 PM local time becomes 3 PM in the
    // UTC-labelled value.
    return DateValueOf(reading.date(), reading.time());
}

QDateTime ParseDateText(const QString &text)
{
    static const QRegularExpression form(QStringLiteral(
        R"(^\s*(\d{1,2})/(\d{1,2})/(\d{4}|\d{2})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?\s*([AaPp][Mm])?)?\s*$)"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return {};

    int year = m.captured(3).toInt();
    // A two-digit "99" is thus 2099, not 1999.
    if (m.captured(3).size() == 2)
        year += 2000;
    const QDate date(year, m.captured(1).toInt(), m.captured(2).toInt());
    if (!date.isValid())
        return {};

    if (m.captured(4).isEmpty())
        return DateValueOf(date);

    int hour = m.captured(4).toInt();
    const int minute = m.captured(5).toInt();
    const int second = m.captured(6).isEmpty() ? 0 : m.captured(6).toInt();
    const QString half = m.captured(7).toUpper();
    if (!half.isEmpty()) {
        // Hour 0 with AM or PM is read as 12 (the program's own hourly query says 0:00:00 AM).
        if (hour > 12)
            return {};
        // Makes 12 AM hour 0 and, with the addition below, 12 PM hour 12 and 3 PM hour 15.
        hour %= 12;
        if (half == QLatin1String("PM"))
            hour += 12;
    }
    // Without AM or PM the hour comes here unchecked, so 24:00 is refused by the validity test, as
    // is 10:75.
    const QTime time(hour, minute, second);
    if (!time.isValid())
        return {};
    return DateValueOf(date, time);
}

QDateTime DateValue(const QString &text)
{
    const QDateTime value = ParseDateText(text);
    if (!value.isValid())
        throw RuntimeError(QStringLiteral("type mismatch: \"%1\" is not a date").arg(text));
    return value;
}

QString DateText(const QDateTime &value)
{
    if (!value.isValid())
        return QString();
    const QDate d = value.date();
    const QTime t = value.time();
    QString s = QStringLiteral("%1/%2/%3").arg(d.month()).arg(d.day()).arg(d.year(), 4, 10, QLatin1Char('0'));
    if (t.hour() == 0 && t.minute() == 0 && t.second() == 0)
        return s;
    // Hours 0 and 12 both leave remainder 0 and are written as 12: 0:05 becomes 12:05:00 AM and
    // 13:05 becomes 1:05:00 PM.
    const int hour12 = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    s += QStringLiteral(" %1:%2:%3 %4")
             .arg(hour12)
             .arg(t.minute(), 2, 10, QLatin1Char('0'))
             .arg(t.second(), 2, 10, QLatin1Char('0'))
             .arg(t.hour() < 12 ? QLatin1String("AM") : QLatin1String("PM"));
    return s;
}
