#include "core/Numbers.h"

#include "core/RuntimeError.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

double NumericValue(const QString &text)
{
    const QByteArray bytes = text.toLatin1();
    const char *p = bytes.constData();
    while (*p == ' ' || *p == '\t')
        ++p;
    // Accept only sign, digits, one point and an exponent; strtod alone would also take
    // "inf", "nan" and hexadecimal forms, which are not numbers here.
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
    const double v = std::strtod(std::string(p, q).c_str(), nullptr);
    return std::isfinite(v) ? v : 0.0;
}

double ToNumber(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        throw RuntimeError(QStringLiteral("type mismatch: \"%1\" is not a number").arg(text));
    return v;
}

double RoundHalfEven(double value, int decimals)
{
    if (decimals <= 0)
        return std::nearbyint(value);
    // Go through the decimal text so that 0.125 is seen as the half it is written as.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals + 3, value);
    const double scale = std::pow(10.0, decimals);
    const double scaled = std::strtod(buf, nullptr) * scale;
    const double r = std::nearbyint(scaled);
    // A value like 2.675 is stored as 2.67499999...; treat values within rounding noise of a
    // half as the half they were written as.
    const double diff = scaled - std::floor(scaled);
    if (std::fabs(diff - 0.5) < 1e-9) {
        const double lower = std::floor(scaled);
        const double even = std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
        return even / scale;
    }
    return r / scale;
}

QString NumberText(double value)
{
    if (value == 0.0)
        return QStringLiteral("0");
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", value);
    QString s = QString::fromLatin1(buf);
    if (s.contains(QLatin1Char('e'))) {
        // Keep plain notation for display texts.
        std::snprintf(buf, sizeof buf, "%.15f", value);
        s = QString::fromLatin1(buf);
        if (s.contains(QLatin1Char('.'))) {
            while (s.endsWith(QLatin1Char('0')))
                s.chop(1);
            if (s.endsWith(QLatin1Char('.')))
                s.chop(1);
        }
    }
    return s;
}
