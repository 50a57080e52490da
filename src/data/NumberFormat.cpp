/*
 * Rounds money to cents by working on the 15-significant-digit decimal text of a value rather than
 * its binary form, then formats the rounded value three ways: trimmed for entry screens, trimmed
 * with a leading digit for grids, and fixed two decimals for statements. All of these pass NaN and
 * infinities through or turn them into empty text before rounding.
 */
#include "NumberFormat.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {
constexpr int kDigits = 15;

// Cents of |value| (rounded half away from zero), or -1 when the value is
// too large for cents to matter (it is then kept as it is).
std::int64_t absoluteCents(double value)
{
    // The 15 significant digits the program writes a number with; rounding
    // them as decimal text avoids the binary near-misses of x * 100.
    char text[64];
    // Only digits are collected, so the decimal separator of the locale does not matter. Example:
    // 1.005 prints as 1.00500000000000e+00, digits=100500000000000, exponent=0, drop=12;
    // 100500000000000/10^12 is 100, with remainder 5×10^11, which is half of 10^12, so the result
    // is 101 cents.
    std::snprintf(text, sizeof text, "%.*e", kDigits - 1, std::fabs(value));
    std::int64_t digits = 0;
    const char *p = text;
    for (; *p && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9')
            digits = digits * 10 + (*p - '0');
    }
    const int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
    // value = digits * 10^(exponent - 14); cents = value * 100.
    const int drop = (kDigits - 1) - 2 - exponent;
    // drop ≤ 0 means |value| ≥ 10^12, where the 15 digits hold no more than the cents.
    if (drop <= 0)
        return -1;
    // drop > 15 means |value| < 0.001, which is always zero cents.
    if (drop > kDigits)
        return 0;
    std::int64_t scale = 1;
    for (int i = 0; i < drop; ++i)
        scale *= 10;
    std::int64_t cents = digits / scale;
    if ((digits % scale) * 2 >= scale)
        ++cents;
    return cents;
}

QString fixedTwo(double rounded)
{
    return QString::number(rounded, 'f', 2);
}
} // namespace

double RoundCents(double value)
{
    if (!std::isfinite(value))
        return value;
    const std::int64_t cents = absoluteCents(value);
    if (cents < 0)
        return value;
    // Returning literal 0.0 keeps a negative input that rounds to zero from becoming -0.
    if (cents == 0)
        return 0.0;
    const double magnitude = double(cents) / 100.0;
    return value < 0 ? -magnitude : magnitude;
}

bool IsZeroCents(double value)
{
    return std::isfinite(value) && RoundCents(value) == 0.0;
}

QString FormatFigure(double value)
{
    if (!std::isfinite(value))
        return QString();
    const double rounded = RoundCents(value);
    if (rounded == 0.0)
        return QString();
    QString text = fixedTwo(rounded);
    // Example: -0.50 trims to "-0.5", then the zero before the point is removed to give "-.5".
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    if (text.startsWith(QLatin1String("0.")))
        text.remove(0, 1);
    else if (text.startsWith(QLatin1String("-0.")))
        text.remove(1, 1);
    return text;
}

QString FormatGridFigure(double value)
{
    if (!std::isfinite(value))
        return QString();
    // A zero result prints as "0.00" and trims to "0", so grids never show blank figures.
    QString text = fixedTwo(RoundCents(value));
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

QString FormatStatement(double value)
{
    if (!std::isfinite(value))
        return QString();
    return fixedTwo(RoundCents(value));
}

bool IsNumberValue(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
    // Bool counts as a number, so yes/no flags are treated like figures.
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}
