/*
 * Builds the refusal texts of typed figures and computed totals, each named after the field's
 * caption, plus the stock-shortage test and question; a figure that passes gets empty text.
 */
#include "FigureBounds.h"

#include "NumberFormat.h"

#include <cmath>

namespace FigureBounds {

namespace {
// Stored counts carry binary residues far below what a screen can show.
constexpr double kStockResidue = 1e-9;

QString tooLarge(const QString &caption)
{
    return FieldName(caption) + QStringLiteral("数值过大,请检查输入!");
}
} // namespace

QString FieldName(const QString &caption)
{
    QString name = caption.trimmed();
    // Both the ASCII colon and the full-width colon U+FF1A are chopped, repeatedly, so "单价：:"
    // becomes "单价".
    while (name.endsWith(QLatin1Char(':')) || name.endsWith(QChar(0xFF1A)))
        name.chop(1);
    return name;
}

QString TypedRefusal(const QString &caption, double value, Sign sign)
{
    // The negated comparisons also refuse NaN: with Positive, a value of 0 or NaN gives "…必须大于0!",
    // and with Any a NaN fails the size test.
    if (sign == Sign::Positive && !(value > 0))
        return FieldName(caption) + QStringLiteral("必须大于0!");
    if (sign == Sign::NotNegative && !(value >= 0))
        return FieldName(caption) + QStringLiteral("不能小于0!");
    if (!(std::fabs(value) < MaxTyped))
        return tooLarge(caption);
    return {};
}

QString TotalRefusal(const QString &caption, double total)
{
    return std::fabs(total) < MaxTotal ? QString() : tooLarge(caption);
}

bool ExceedsStock(double count, double stock)
{
    // With a stored stock of 4.9999999999, taking 5 is no shortage, since 5 > 5.0000000009 is
    // false.
    return count > stock + kStockResidue;
}

QString StockShortQuestion(double stock)
{
    QString shown = FormatFigure(stock);
    if (shown.isEmpty())
        shown = QStringLiteral("0");
    return QStringLiteral("库存不足：当前库存 %1，确认继续吗？").arg(shown);
}

} // namespace FigureBounds
