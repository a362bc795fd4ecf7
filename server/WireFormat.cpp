/*
 * Converts between second counts and the date and number texts of the wire. Dates are formatted
 * and parsed as UTC throughout, so the machine's own time zone has no influence and a count
 * already shifted to local time prints as that local time. The parsers return nullopt for text
 * they cannot read. Decimal and Fixed round the same way and differ only in trailing zeros.
 */
#include "server/WireFormat.h"

#include <QDateTime>
#include <QRegularExpression>
#include <cmath>

namespace standin {

QString WireDate(Seconds time)
{
    const QDateTime t = QDateTime::fromSecsSinceEpoch(time, Qt::UTC);
    const QDate d = t.date();
    const QTime c = t.time();
    int hour12 = c.hour() % 12;
    if (hour12 == 0)
        hour12 = 12;
    return QStringLiteral("%1/%2/%3 %4:%5:%6 %7")
        .arg(d.month())
        .arg(d.day())
        .arg(d.year())
        .arg(hour12)
        .arg(c.minute(), 2, 10, QLatin1Char('0'))
        .arg(c.second(), 2, 10, QLatin1Char('0'))
        .arg(c.hour() < 12 ? QLatin1String("AM") : QLatin1String("PM"));
}

std::optional<Seconds> ParseWireDate(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\s*(\d{1,2})/(\d{1,2})/(\d{4})\s+(\d{1,2}):(\d{2}):(\d{2})\s*([AaPp][Mm])\s*$)"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    int hour = m.captured(4).toInt();
    const int minute = m.captured(5).toInt();
    const int second = m.captured(6).toInt();
    const bool pm = m.captured(7).toUpper() == QLatin1String("PM");
    if (hour > 12 || minute > 59 || second > 59)
        return std::nullopt;
    // 12 PM stays 12 and 12 AM becomes 0, while 6 PM becomes 18.
    if (pm && hour < 12)
        hour += 12;
    if (!pm && hour == 12)
        hour = 0;
    const QDate date(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt());
    if (!date.isValid())
        return std::nullopt;
    return QDateTime(date, QTime(hour, minute, second), Qt::UTC).toSecsSinceEpoch();
}

std::optional<Seconds> ParseIsoUtc(const QString &text)
{
    QString t = text.trimmed();
    if (t.endsWith(QLatin1Char('Z'), Qt::CaseInsensitive))
        t.chop(1);
    QDateTime d = QDateTime::fromString(t, Qt::ISODate);
    if (!d.isValid())
        return std::nullopt;
    // Text without a zone parses as local time, so the same date and clock digits are rebuilt as
    // UTC.
    d = QDateTime(d.date(), d.time(), Qt::UTC);
    return d.toSecsSinceEpoch();
}

QString IsoUtc(Seconds time)
{
    return QDateTime::fromSecsSinceEpoch(time, Qt::UTC).toString(Qt::ISODate);
}

Seconds FloorTo(Seconds time, Seconds step)
{
    Seconds r = time % step;
    // The remainder of a negative time is negative: for -1 and step 60 it is -1, raised to 59,
    // which gives -60 rather than 0. The step must be positive.
    if (r < 0)
        r += step;
    return time - r;
}

QString Decimal(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    // Under the default rounding mode ties go to the even neighbour, so 2.5 with no decimals gives
    // 2.
    double rounded = std::nearbyint(value * scale) / scale;
    if (rounded == 0.0)
        rounded = 0.0; // no "-0"
    QString text = QString::number(rounded, 'f', decimals);
    // Without a point the zeros belong to the number: 100 must not shrink to 1.
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text;
}

QString Fixed(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    double rounded = std::nearbyint(value * scale) / scale;
    if (rounded == 0.0)
        rounded = 0.0;
    return QString::number(rounded, 'f', decimals);
}

} // namespace standin
