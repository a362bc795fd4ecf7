#include "core/Numbers.h"

#include "core/RuntimeError.h"

#include <charconv>
#include <cmath>
#include <string>

// Every number here is read and written with std::from_chars and std::to_chars, which use a
// point whatever the user's locale: Qt sets the C library's locale from LANG, and under a
// German one strtod reads "0.04" as 0 and printf writes 40.77 as "40,77".

namespace {

double ParseDecimal(const char *first, const char *last)
{
    if (first != last && *first == '+')
        ++first; // from_chars takes a minus sign only
    double value = 0.0;
    const auto result = std::from_chars(first, last, value);
    // Out of range reads as no number.
    if (result.ec != std::errc() || !std::isfinite(value))
        return 0.0;
    return value;
}

QString Written(double value, std::chars_format format, int precision)
{
    // Fixed notation of the largest double with 15 decimals needs 309 + 1 + 15 characters.
    char buf[400];
    const auto result = std::to_chars(buf, buf + sizeof buf, value, format, precision);
    return result.ec == std::errc() ? QString::fromLatin1(buf, result.ptr - buf) : QString();
}

} // namespace

double NumericValue(const QString &text)
{
    const QByteArray bytes = text.toLatin1();
    const char *p = bytes.constData();
    while (*p == ' ' || *p == '\t')
        ++p;
    // Accept only sign, digits, one point and an exponent: no "inf", "nan" or hexadecimal forms,
    // which are not numbers here.
    const char *q = p;
    if (*q == '+' || *q == '-')
        ++q;
    bool digits = false;
    while (*q >= '0' && *q <= '9') { ++q; digits = true; }
    if (*q == '.') {
        ++q;
        while (*q >= '0' && *q <= '9') { ++q; digits = true; }
    }
    if (!digits)
        return 0.0;
    if (*q == 'e' || *q == 'E') {
        const char *e = q + 1;
        if (*e == '+' || *e == '-')
            ++e;
        if (*e >= '0' && *e <= '9') {
            while (*e >= '0' && *e <= '9')
                ++e;
            q = e;
        }
    }
    return ParseDecimal(p, q);
}

double ToNumber(const QString &text)
{
    bool ok = false;
    // QString::toDouble reads the C locale's form, whatever the user's locale.
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        throw RuntimeError(QStringLiteral("type mismatch: \"%1\" is not a number").arg(text));
    return v;
}

double RoundHalfEven(double value, int decimals)
{
    if (decimals <= 0 || !std::isfinite(value))
        return std::nearbyint(value);
    // The half is judged on the number as it is written, its shortest decimal text, not on the
    // binary value behind it: "33.445" is held as 33.44500000000000028... and "40.135" as
    // 40.13499999999999801..., and both are halves that go to the even digit (33.44, 40.14).
    char buf[400];
    const auto written = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed);
    if (written.ec != std::errc())
        return value;
    std::string digits(buf, written.ptr);
    const size_t point = digits.find('.');
    if (point == std::string::npos || digits.size() - point - 1 <= static_cast<size_t>(decimals))
        return value;
    const size_t cut = point + 1 + static_cast<size_t>(decimals);
    const char first = digits[cut];
    const bool pastHalf = digits.find_first_not_of('0', cut + 1) != std::string::npos;
    digits.erase(cut);
    const char kept = digits.back();
    const bool up = first > '5' || (first == '5' && (pastHalf || (kept - '0') % 2 == 1));
    if (up) {
        // Carry from the last kept digit, over the point, maybe into a new leading digit.
        size_t i = digits.size();
        for (;;) {
            if (i == 0) {
                digits.insert(digits.begin(), '1');
                break;
            }
            --i;
            if (digits[i] == '.')
                continue;
            if (digits[i] != '9') {
                ++digits[i];
                break;
            }
            digits[i] = '0';
        }
    }
    double rounded = 0.0;
    std::from_chars(digits.data(), digits.data() + digits.size(), rounded);
    return std::signbit(value) ? -rounded : rounded;
}

QString NumberText(double value)
{
    if (value == 0.0)
        return QStringLiteral("0");
    QString s = Written(value, std::chars_format::general, 15);
    if (s.contains(QLatin1Char('e'))) {
        // Keep plain notation for display texts.
        s = Written(value, std::chars_format::fixed, 15);
        if (s.contains(QLatin1Char('.'))) {
            while (s.endsWith(QLatin1Char('0')))
                s.chop(1);
            if (s.endsWith(QLatin1Char('.')))
                s.chop(1);
        }
    }
    return s;
}
